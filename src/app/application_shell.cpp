// SPDX-License-Identifier: MIT
#include "app/application_shell.h"

#include "app/Unit_Quimbrell.h"
#include "app/desktop_platform.h"
#include "app/menu_bar_style.h"
#include "build_info.h"

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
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
    "Usage: quimbrell [FILE.quimbrell]\n"
    "       quimbrell --sheet FILE.quimbrell OUT.pdf\n"
    "       quimbrell --help | --version\n"
    "\n"
    "Opens the window of Quimbrell, the calculator for L-section LC smoothing\n"
    "filters (its interface is in Russian), with the design file when one is\n"
    "given. Other arguments are ignored.\n"
    "\n"
    "  --sheet    write the design sheet of the file as a PDF and exit, without\n"
    "             a window or a display (status 2: a bad design file, 3: the\n"
    "             PDF cannot be written)\n"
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

std::optional<QString> Design_argument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) != 0 && argv[i][0] != '\0') return QFile::decodeName(argv[i]);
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

namespace {

// The platform of a command that shows no window: what would be a box is a
// line on standard error, every question is declined.
class Console_platform final : public Desktop_platform {
public:
    void Show_message(QWidget*, const QString& text) override { Print(text); }
    void Show_error(QWidget*, const QString& text) override { Print(text); }
    bool Confirm(QWidget*, const QString&) override { return false; }
    Save_choice Ask_to_save(QWidget*, const QString&) override { return Save_choice::Discard; }
    std::optional<QString> Choose_save_path(QWidget*, const Save_dialog_request&) override { return std::nullopt; }
    std::optional<QString> Choose_open_path(QWidget*, const Save_dialog_request&) override { return std::nullopt; }

private:
    static void Print(const QString& text) {
        std::fprintf(stderr, "quimbrell: %s\n", text.toLocal8Bit().constData());
    }
};

}  // namespace

int Run_sheet_command(const char* program_path, int argc, const char* const* argv) {
    if (argc != 4) {
        std::fputs("quimbrell: --sheet needs a design file and the PDF to write: "
                   "quimbrell --sheet FILE.quimbrell OUT.pdf\n",
                   stderr);
        return 2;
    }
    // No display: nothing is shown, everything is drawn into the PDF. The
    // offscreen platform's notes on what it cannot do are no news here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    int qt_argc = 1;
    char* qt_argv[] = {const_cast<char*>(program_path), nullptr};
    std::thread font_configuration(FcInit);
    Application application(qt_argc, qt_argv);
    font_configuration.join();
    Set_up_application(application);
    Console_platform platform;
    application.Set_platform(&platform);
    int status = 3;
    try {
        TQuimbrell window(platform);
        status = window.Write_design_sheet(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    } catch (...) {
        Show_failure(platform, std::current_exception());
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

int Run_application(const char* program_path, const std::function<void(QWidget&)>& before_show,
                    const std::optional<QString>& design) {
    // Relative to where the program was started: the help command may move the current directory.
    const std::optional<QString> design_path =
        design ? std::optional<QString>(QFileInfo(*design).absoluteFilePath()) : std::nullopt;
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
        if (design_path)
            QTimer::singleShot(0, &window, [&] { Run_guarded(platform, [&] { window.Open_design(*design_path); }); });
        Application::exec();
    } catch (...) {
        Show_failure(platform, std::current_exception());
    }
    End_without_teardown();
    return 0;
}

}  // namespace quimbrell
