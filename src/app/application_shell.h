// SPDX-License-Identifier: MIT
// The application object: its title, look and language, the per-event catch
// of failures that escape a handler, and the start-up sequence.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace quimbrell {

class Dialogs;

// The text the error display shows for a failure's message: a full stop is
// appended when the last character's code is above that of ".".
QString Error_display_text(const QString& message);

// The message text of the failure being handled ("" when it carries none).
QString Failure_message(std::exception_ptr failure);

// Shows the failure being handled with the error display, owned by the active window.
void Show_failure(Dialogs& dialogs, std::exception_ptr failure);

// Runs the handler; a failure that escapes it goes to the error display.
template <typename Handler>
void Run_guarded(Dialogs& dialogs, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        Show_failure(dialogs, std::current_exception());
    }
}

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    // The dialogs whose error display shows failures escaping an event.
    void Set_platform(Dialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Dialogs* dialogs_ = nullptr;
};

// Title "Quimbrell", the classic style, the window font and Qt's own texts in Russian.
void Set_up_application(QApplication& application);

// Answers --help and --version (the first of them given) on standard output
// before anything needs a display, and gives the exit status; nothing for any
// other command line, whose arguments are ignored.
std::optional<int> Answer_information_options(int argc, const char* const* argv);

// quimbrell --sheet DESIGN PDF: the design sheet written without a window
// or a display (Qt's offscreen platform); messages go to standard error.
// The exit status: 0, 2 for a usage or design file failure, 3 when the sheet
// cannot be made or written.
int Run_sheet_command(const char* program_path, int argc, const char* const* argv);

// The design file the command line names (its first argument that is no
// option), or nothing.
std::optional<QString> Design_argument(int argc, const char* const* argv);

// Starts the program: the application object, the main window, the event
// loop. Returns 0 on every path; without a display to open the window on it
// prints one line on standard error and ends the process with status 1. The hook, when given, sees the main window
// before it is shown (used by the start-up benchmark). A design file given
// is opened once the window is shown.
int Run_application(const char* program_path, const std::function<void(QWidget&)>& before_show = {},
                    const std::optional<QString>& design = std::nullopt);

}  // namespace quimbrell
