// SPDX-License-Identifier: MIT
// The main window's fixture with its program folder holding (or lacking) the
// analysis window's library, and ways to the analysis window and its parts.
#pragma once

#include "support/window_fixture.h"

#include <QApplication>
#include <QRegularExpression>

struct Analysis_fixture : Window_fixture {
    // Where the window's library is looked for: beside the program, as built.
    void Open(const QString& program_folder = QStringLiteral(QUIMBRELL_PROGRAM_FOLDER)) {
        Window_fixture::Open();
        platform->application_folder = program_folder;
    }
    void Activate_main() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void Calculate() { Action(QStringLiteral("Menu_Calculate"))->trigger(); }
    // F7 at the main window, as the user presses it.
    void Press_F7() { QTest::keyClick(window.get(), Qt::Key_F7); }

    static QList<QWidget*> Analysis_windows() {
        QList<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("Filter_analysis")) found << widget;
        return found;
    }
    static QWidget* Analysis_window() { return Analysis_windows().value(0); }
    template <typename T = QWidget>
    static T* In_analysis(const QString& name) {
        QWidget* analysis = Analysis_window();
        T* found = analysis ? analysis->findChild<T*>(name) : nullptr;
        if (!found) qWarning("no %s in the analysis window", qPrintable(name));
        return found;
    }
};

// The text with each decimal comma (between two digits) written with the
// expected separator; the commas of the sentence stay.
inline QString With_decimal_separator(QString text) {
    static const QRegularExpression decimal_comma(QStringLiteral("(?<=\\d),(?=\\d)"));
    return text.replace(decimal_comma, Expected_separator());
}
