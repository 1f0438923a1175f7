// SPDX-License-Identifier: MIT
// The analysis window's first opening and its repaint after a Calculate,
// run exactly as the program runs: the main window comes up, the three-link
// example is calculated, then F7's command opens the window (loading its
// library) and Calculate is repeated with the window open. Prints
//   first_open_ms <F7 to the end of the window's first paint>
//   reanalysis_ms <Calculate to the end of the window's repaint> cpu <this thread's processor time in it>
// (one line per Calculate).
// Built into the program's folder, where the window's library lies.
#include "app/application_shell.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace {

constexpr int Repaints = 40;

double Milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A number as text whatever the locale ("12.345"): the program runs in the user's.
std::string Text(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr);
}

// Processor time of this thread: what the work costs whatever else the machine runs.
double Thread_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Calls back once the widget has painted next and the paint is flushed.
class Next_paint : public QObject {
public:
    explicit Next_paint(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    void Then(std::function<void()> action) { action_ = std::move(action); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && action_) QTimer::singleShot(0, this, std::exchange(action_, nullptr));
        return false;
    }

private:
    std::function<void()> action_;
};

class Run : public QObject {
public:
    explicit Run(QWidget& main) : QObject(&main), main_(main), main_paint_(new Next_paint(main)) {
        main_paint_->Then([this] { Open_analysis(); });
    }

private:
    void Trigger(const char* name) { main_.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    void Set_example(const QString& ripple_out) {
        const QString separator = QLocale().decimalPoint();
        const QStringList texts{"7", ripple_out, "50", "3", "100", "2", "3"};
        for (int n = 1; n <= 7; ++n)
            main_.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))
                ->setText(QString(texts[n - 1]).replace(u'.', separator));
    }

    void Open_analysis() {
        Set_example(QStringLiteral("0.04"));
        Trigger("Menu_Calculate");
        const auto start = std::chrono::steady_clock::now();
        Trigger("Menu_Filter_analysis");
        QWidget* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("Filter_analysis")) window = widget;
        if (!window) qFatal("the analysis window did not open");
        // The plot is the heaviest part of the window to paint. (Found by its
        // name: this program must not load Qt Charts before the window does.)
        plot_ = window->findChild<QAbstractScrollArea*>(QStringLiteral("Response_chart"))->viewport();
        plot_paint_ = new Next_paint(*plot_);
        plot_paint_->Then([this, start] {
            std::printf("first_open_ms %s\n", Text(Milliseconds_since(start)).c_str());
            Repaint_after_calculate();
        });
    }

    void Repaint_after_calculate() {
        if (repaints_ == Repaints) {
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        // Every other target, so that each Calculate changes what is shown.
        Set_example(repaints_ % 2 ? QStringLiteral("0.04") : QStringLiteral("0.05"));
        const auto start = std::chrono::steady_clock::now();
        const double cpu_start = Thread_milliseconds();
        Trigger("Menu_Calculate");
        plot_paint_->Then([this, start, cpu_start] {
            std::printf("reanalysis_ms %s cpu %s\n", Text(Milliseconds_since(start)).c_str(),
                        Text(Thread_milliseconds() - cpu_start).c_str());
            ++repaints_;
            Repaint_after_calculate();
        });
    }

    QWidget& main_;
    Next_paint* main_paint_;
    QWidget* plot_ = nullptr;
    Next_paint* plot_paint_ = nullptr;
    int repaints_ = 0;
};

}  // namespace

int main(int, char** argv) {
    return quimbrell::Run_application(argv[0], [](QWidget& window) { new Run(window); });
}
