// A main window whose program folder holds (or lacks) the analysis window's
// library, with a recording platform that answers save dialogs from a queue
// and a watch that fails the test on any unexpected modal window.
#pragma once

#include "Unit_Quimbrell.h"
#include "modal_watch.h"
#include "platform.h"
#include "recording_platform.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <deque>
#include <memory>

class Analysis_test_platform : public Recording_platform {
public:
    QString program_folder = QStringLiteral(QUIMBRELL_PROGRAM_FOLDER);  // where the library is looked for
    std::deque<QString> save_paths;                                       // answers of the next save dialogs
    QList<quimbrell::Save_dialog_request> save_requests;

    QString Application_folder() override { return program_folder; }
    std::optional<QString> Choose_save_path(QWidget* owner, const quimbrell::Save_dialog_request& request) override {
        Recording_platform::Choose_save_path(owner, request);
        save_requests << request;
        if (save_paths.empty()) return std::nullopt;
        QString path = save_paths.front();
        save_paths.pop_front();
        return path;
    }
};

struct Analysis_fixture {
    std::unique_ptr<Analysis_test_platform> platform;
    std::unique_ptr<TQuimbrell> window;
    std::unique_ptr<Modal_watch> modals;

    void Open() {
        platform = std::make_unique<Analysis_test_platform>();
        modals = std::make_unique<Modal_watch>();
        window = std::make_unique<TQuimbrell>(*platform);
        window->show();
        Activate_main();
    }
    void Close() {
        window.reset();
        modals.reset();
        platform.reset();
    }
    void Activate_main() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QAction* Action(const QString& name) const { return window->findChild<QAction*>(name); }
    QLineEdit* Edit(int n) const { return window->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }
    void Load(const QString& preset) {
        platform->answers.push_back(true);
        Action(preset)->trigger();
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

// The decimal separator the test run expects from its locale.
inline QString Expected_separator() {
    const QString given = qEnvironmentVariable("QUIMBRELL_EXPECTED_SEPARATOR");
    return given.isEmpty() ? QStringLiteral(".") : given;
}

// The text with each decimal comma (between two digits) written with the expected separator.
inline QString With_separator(QString text) {
    static const QRegularExpression decimal_comma(QStringLiteral("(?<=\\d),(?=\\d)"));
    return text.replace(decimal_comma, Expected_separator());
}
