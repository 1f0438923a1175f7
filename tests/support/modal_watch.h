// SPDX-License-Identifier: MIT
// Watches for modal windows while a test runs: each one that opens is
// recorded by its object name and closed, so that no test hangs on a box
// and each test can say which boxes it expected.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class Modal_watch {
public:
    Modal_watch() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
        timer_.start();
    }
    // Runs the action on the next modal window instead of just closing it.
    void On_next(std::function<void(QWidget*)> action) { next_ = std::move(action); }
    QStringList seen;

private:
    void Check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) last_ = nullptr;
        if (!modal || modal == last_) return;
        last_ = modal;
        seen << modal->objectName();
        if (next_) {
            auto action = std::move(next_);
            next_ = nullptr;
            action(modal);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
    QTimer timer_;
    QPointer<QWidget> last_;  // forgets a destroyed box, whose address the next one may reuse
    std::function<void(QWidget*)> next_;
};
