// SPDX-License-Identifier: MIT
// The three boxes every command speaks through: the information message,
// the yes/no confirmation and the error display.
#pragma once

#include <QString>

class QWidget;

namespace quimbrell {

// Caption "Quimbrell", no icon, one "OK" pressed by Enter and by Esc; the text
// wraps at half the screen's width; centred on the screen.
void Show_information_box(QWidget* parent, const QString& text);

// Caption "Внимание!", question icon, "Да" (the default) and "Нет"; true for "Да".
bool Ask_yes_no(QWidget* parent, const QString& text);

// Caption "Внимание!", question icon, "Да" (the default), "Нет" and "Отмена"
// (Esc); 0, 1 and 2 for them.
int Ask_yes_no_cancel(QWidget* parent, const QString& text);

// Caption "Quimbrell", stop icon, one OK; the text as given.
void Show_error_box(QWidget* parent, const QString& text);

}  // namespace quimbrell
