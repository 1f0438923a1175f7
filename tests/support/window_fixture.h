// SPDX-License-Identifier: MIT
// A fresh main window for every test, shown and active, with a recording
// platform and a watch for unexpected modal windows.
#pragma once

#include "app/Unit_Quimbrell.h"
#include "support/fake_platform.h"
#include "support/modal_watch.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

#include <memory>

struct Window_fixture {
    std::unique_ptr<Fake_platform> platform;
    std::unique_ptr<TQuimbrell> window;
    std::unique_ptr<Modal_watch> modals;

    void Open() {
        platform = std::make_unique<Fake_platform>();
        modals = std::make_unique<Modal_watch>();
        window = std::make_unique<TQuimbrell>(*platform);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void Close() {
        window.reset();
        modals.reset();
        platform.reset();
    }
    // Closes the window after a test; any modal window the test did not
    // answer fails it.
    void Close_checked() {
        const QStringList seen = modals->seen;
        Close();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char(','))));
    }

    template <typename T = QWidget>
    T* Find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (!found) qWarning("no child named %s", qPrintable(name));
        return found;
    }
    QLineEdit* Edit(int n) const { return Find<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    QLabel* Value(int n) const { return Find<QLabel>(QStringLiteral("Label%1").arg(n)); }
    QAction* Action(const QString& name) const { return Find<QAction>(name); }
    QStatusBar* Status_bar() const { return Find<QStatusBar>(QStringLiteral("Quimbrell_StatusBar1")); }

    QStringList Edit_texts() const {
        QStringList texts;
        for (int n = 1; n <= 7; ++n) texts << Edit(n)->text();
        return texts;
    }
    QStringList Value_texts() const {
        QStringList texts;
        for (int n = 1; n <= 7; ++n) texts << Value(n)->text();
        return texts;
    }
    // True when all seven values and the frame are shown, false when all are hidden.
    std::optional<bool> Results_visible() const {
        const bool frame = Find(QStringLiteral("Quimbrell_Shape1"))->isVisible();
        for (int n = 1; n <= 7; ++n)
            if (Value(n)->isVisible() != frame) return std::nullopt;
        return frame;
    }
    void Load(const QString& preset) {
        platform->answers.push_back(true);
        Action(preset)->trigger();
    }
};

// The decimal separator the test run expects from its locale.
inline QString Expected_separator() {
    const QString given = qEnvironmentVariable("QUIMBRELL_EXPECTED_SEPARATOR");
    return given.isEmpty() ? QStringLiteral(".") : given;
}

// The text with "," replaced by the expected separator.
inline QString With_separator(QString text) { return text.replace(QLatin1Char(','), Expected_separator()); }
