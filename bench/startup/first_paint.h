// SPDX-License-Identifier: MIT
// Start-up measurement marks, printed as "name nanoseconds" lines on the
// monotonic clock: "main" when main() starts, "window" when the window is
// built, "paint" when it has painted for the first time; the program ends
// after the last.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

inline void Print_mark(const char* name) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s %lld\n", name, static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
}

class First_paint_probe : public QObject {
public:
    explicit First_paint_probe(QWidget& window) : QObject(&window) {
        Print_mark("window");
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Reported once the paint and its flush to the screen are done.
            QTimer::singleShot(0, [] {
                Print_mark("paint");
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};
