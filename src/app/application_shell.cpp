// SPDX-License-Identifier: MIT
#include "app/application_shell.h"

#include "app/Unit_Quimbrell.h"
#include "app/desktop_platform.h"
#include "app/menu_bar_style.h"
#include "build_info.h"

#include <QByteArray>
#include <QClipboard>
#include <QFont>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace quimbrell {

namespace {

const char Usage_text[] =
    "Usage: quimbrell [--help | --version]\n"
    "\n"
    "Opens the window of Quimbrell, the calculator for L-section LC smoothing\n"
    "filters (its interface is in Russian). Other arguments are ignored.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "quimbrell-calc runs the same calculation from a terminal.\n";

// The one line shown when the window cannot be opened: for want of a display,
// or else for the reason Qt gives first (a missing platform plugin, say).
QByteArray Cannot_open_text(bool display_unreachable, const QString& reason) {
    const QByteArray x11 = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray start = "quimbrell: cannot open the window: ";
    if (x11.isEmpty() && wayland.isEmpty()) return start + "no graphical display (DISPLAY is not set)\n";
    if (display_unreachable)
        return start + "the display \"" + (x11.isEmpty() ? wayland : x11) + "\" cannot be reached\n";
    return start + reason.section(QLatin1Char('\n'), 0, 0).trimmed().toLocal8Bit() + '\n';
}

// While the application object connects to the display, Qt's messages are
// held back. If it cannot connect, Qt would print its advice and abort; the
// program prints one line and ends with status 1 instead. Otherwise the held
// messages are passed on as they came.
class Display_connection_watch {
public:
    Display_connection_watch() { previous_ = qInstallMessageHandler(&Hold); }
    ~Display_connection_watch() {
        qInstallMessageHandler(previous_);
        const std::lock_guard lock(mutex_);
        for (const Held& message : held_) {
            const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
            switch (message.type) {
                case QtDebugMsg: logger.debug("%s", message.text.constData()); break;
                case QtInfoMsg: logger.info("%s", message.text.constData()); break;
                case QtWarningMsg: logger.warning("%s", message.text.constData()); break;
                default: logger.critical("%s", message.text.constData()); break;
            }
        }
        held_.clear();
    }
    Display_connection_watch(const Display_connection_watch&) = delete;
    Display_connection_watch& operator=(const Display_connection_watch&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QByteArray text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const std::lock_guard lock(mutex_);
        if (type == QtFatalMsg) {
            bool unreachable = false;
            for (const Held& message : held_) unreachable |= message.text.contains("could not connect to display");
            std::fputs(Cannot_open_text(unreachable, text).constData(), stderr);
            std::_Exit(1);
        }
        held_.push_back({type, QByteArray(context.category ? context.category : "default"), text.toUtf8()});
    }

    QtMessageHandler previous_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::vector<Held> held_;
};

}  // namespace

std::optional<int> Answer_information_options(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage_text, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quimbrell %s\n", QUIMBRELL_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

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
    // The menu bar stays in the window, whose layout counts on it; asking the
    // desktop for a global menu bar would also cost a D-Bus round trip (or a
    // failed bus launch) before the first paint.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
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
// window had closed, the longer the more desktop services it had talked to.
// Only while the program owns the clipboard does it return, to the normal
// teardown, which hands the copied text to the desktop's clipboard manager.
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
    // Reading the font configuration is most of what the first text costs:
    // fontconfig does it in a thread of its own while the application object
    // connects to the display.
    std::thread font_configuration(FcInit);
    std::optional<Display_connection_watch> watch(std::in_place);
    Application application(argc, argv);
    watch.reset();
    font_configuration.join();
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
