// SPDX-License-Identifier: MIT
// The verdict at the top of the analysis window: a sign that reads without
// colour (a tick, a cross, an exclamation mark) on a tinted band, and the
// verdict's paragraphs beside it.
#pragma once

#include "analysis_window/verdict_texts.h"

#include <QFrame>

class QLabel;

namespace quimbrell::analysis_window {

class Verdict_sign;

class Verdict_area : public QFrame {
    Q_OBJECT
public:
    explicit Verdict_area(QWidget* parent = nullptr);
    void Show(const Verdict& verdict);

private:
    Verdict_sign* sign_;
    QLabel* text_;
    QWidget* warnings_;  // a row per warning: its icon and its text, a link to its help section
};

}  // namespace quimbrell::analysis_window
