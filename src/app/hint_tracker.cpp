// SPDX-License-Identifier: MIT
#include "app/hint_tracker.h"

#include "analysis_window/analysis_window_interface.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWindow>

namespace quimbrell {

QString Hint_of(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->statusTip().isEmpty()) return w->statusTip();
    }
    return {};
}

Hint_tracker::Hint_tracker(QStatusBar* status_bar) : QObject(status_bar), status_bar_(status_bar) {
    qApp->installEventFilter(this);
}

Hint_tracker::~Hint_tracker() { qApp->removeEventFilter(this); }

bool Hint_tracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::StatusTip: {
        // Menu items announce their hints this way; controls' own announcements
        // on entering and leaving are replaced by the pointer rule.
        const bool from_menu_bar = qobject_cast<QMenuBar*>(watched)
            && (QApplication::activePopupWidget() || static_cast<QWidget*>(watched)->hasFocus());
        if (qobject_cast<QMenu*>(watched) || from_menu_bar) Show(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    case QEvent::MouseMove:
        if (watched->isWindowType()) {
            pointer_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            pointer_inside_ = true;
            Schedule_update();
        }
        break;
    case QEvent::Enter:
        pointer_ = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        pointer_inside_ = true;
        Schedule_update();
        break;
    case QEvent::Leave:
        if (watched->isWindowType()) pointer_inside_ = false;
        Schedule_update();
        break;
    case QEvent::Show:
        // A menu opened from its item (by a click, say) highlights none of its
        // own items yet: the item it opened from is the highlighted one.
        if (const auto* menu = qobject_cast<QMenu*>(watched);
            menu && !menu->activeAction() && !menu->menuAction()->associatedObjects().isEmpty())
            Show(menu->menuAction()->statusTip());
        break;
    case QEvent::Hide:
        if (qobject_cast<QMenu*>(watched)) Schedule_update();
        break;
    default:
        break;
    }
    return false;
}

void Hint_tracker::Schedule_update() {
    if (update_pending_) return;
    update_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        update_pending_ = false;
        Update_from_pointer();
    });
}

void Hint_tracker::Update_from_pointer() {
    if (QApplication::activePopupWidget()) return;  // a menu is open: its items speak
    const QWidget* under = pointer_inside_ ? QApplication::widgetAt(pointer_) : nullptr;
    // A window with a status bar of its own shows its hints there.
    if (under && under->window() != status_bar_->window() && under->window()->property(Own_hints_property).toBool())
        under = nullptr;
    Show(Hint_of(under));
}

void Hint_tracker::Show(const QString& hint) {
    if (!status_bar_ || status_bar_->currentMessage() == hint) return;
    if (hint.isEmpty())
        status_bar_->clearMessage();
    else
        status_bar_->showMessage(hint);
}

}  // namespace quimbrell
