// SPDX-License-Identifier: MIT
// What the input fields add to a plain line edit: they hold only characters
// that the report's code page can write, and they leave the menu's shortcut
// keys (Del among them) to the menu.
#pragma once

#include <QList>
#include <QObject>
#include <QValidator>

class QAction;

namespace quimbrell {

// Removes every character that Windows-1251 cannot hold, from typed and
// pasted text alike, and accepts what remains.
class Windows_1251_validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// Watches input fields: a key press that is one of the actions' shortcuts is
// not claimed by the field, so the action runs and the field sees no key.
class Menu_shortcut_filter : public QObject {
    Q_OBJECT
public:
    Menu_shortcut_filter(QList<QAction*> actions, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QAction*> actions_;
};

}  // namespace quimbrell
