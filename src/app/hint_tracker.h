// SPDX-License-Identifier: MIT
// The application-wide hint: the status bar of the main window shows the
// hint of the control under the pointer (or of its nearest enclosing control
// that has one, up to its window), in every window of the application but
// one that shows hints in a status bar of its own (Own_hints_property), and
// the hint of a highlighted menu item. A control's hint is its statusTip.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

namespace quimbrell {

// The hint of the control: its own, or its nearest ancestor's within its
// window; empty for no control.
QString Hint_of(const QWidget* control);

class Hint_tracker : public QObject {
    Q_OBJECT
public:
    // Starts watching the whole application for the status bar.
    explicit Hint_tracker(QStatusBar* status_bar);
    ~Hint_tracker() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule_update();
    void Update_from_pointer();
    void Show(const QString& hint);

    QPointer<QStatusBar> status_bar_;
    QPoint pointer_;
    bool pointer_inside_ = false;
    bool update_pending_ = false;
};

}  // namespace quimbrell
