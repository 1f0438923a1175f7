// SPDX-License-Identifier: MIT
#include "app/edit_fields.h"

#include "core/report.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace quimbrell {

QValidator::State Windows_1251_validator::validate(QString& input, int& position) const {
    QString kept;
    kept.reserve(input.size());
    int kept_position = position;
    for (qsizetype i = 0; i < input.size();) {
        const bool pair = input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t code_point = pair ? QChar::surrogateToUcs4(input[i], input[i + 1]) : input[i].unicode();
        // A lone surrogate is no character at all and goes too.
        if (!QChar::isSurrogate(code_point) && Windows_1251_holds(code_point))
            kept.append(QStringView(input).mid(i, length));
        else if (i < position)
            kept_position -= static_cast<int>(std::min<qsizetype>(length, position - i));
        i += length;
    }
    input = kept;
    position = kept_position;
    return Acceptable;
}

Menu_shortcut_filter::Menu_shortcut_filter(QList<QAction*> actions, QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

bool Menu_shortcut_filter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    // The keypad's Del is Del, as the menu sees it.
    const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
    const QKeySequence pressed(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    for (const QAction* action : actions_) {
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            event->ignore();  // not the field's: the shortcut goes to the menu
            return true;
        }
    }
    return false;
}

}  // namespace quimbrell
