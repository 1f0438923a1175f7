// SPDX-License-Identifier: MIT
#include "application_shell.h"

#include "Unit_Quimbrell.h"
#include "build_info.h"
#include "desktop_platform.h"
#include "menu_bar_style.h"

#include <QClipboard>
#include <QFont>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace quimbrell {

QString Error_display_text(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

QString Failure_message(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
    }
    return {};
}

void Show_failure(Dialogs& dialogs, std::exception_ptr failure) {
    dialogs.Show_error(QApplication::activeWindow(), Error_display_text(Failure_message(failure)));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (dialogs_) Show_failure(*dialogs_, std::current_exception());
        return false;
    }
}

void Set_up_application(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Quimbrell"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMBRELL_VERSION));
    // Ties the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.example.quimbrell"));
    QApplication::setStyle(new Menu_bar_style(QStyleFactory::create(QStringLiteral("Windows"))));

    // An Arial-metric face at the 11-pixel character height of the classic 8-point dialog font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

namespace {

// Ends the process with status 0 at once, once the main window is gone:
// every save is complete by then, and tearing down the application object and
// the libraries behind it (platform theme, accessibility and input method
// connections, the display connection) kept the process alive well after its
// window had closed, the longer the more desktop services it had talked to. Only while the program owns the
// clipboard does it return, to the normal teardown, which hands the copied
// text to the desktop's clipboard manager.
void End_without_teardown() {
    if (QGuiApplication::clipboard()->ownsClipboard()) return;
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int Run_application(const char* program_path, const std::function<void(QWidget&)>& before_show) {
    // The command line is not read: Qt sees the program's path only.
    int argc = 1;
    char* argv[] = {const_cast<char*>(program_path), nullptr};
    Application application(argc, argv);
    Desktop_platform platform;
    application.Set_platform(&platform);
    try {
        Set_up_application(application);
        TQuimbrell window(platform);
        if (before_show) before_show(window);
        window.show();
        Application::exec();
    } catch (...) {
        Show_failure(platform, std::current_exception());
    }
    End_without_teardown();
    return 0;
}

}  // namespace quimbrell
