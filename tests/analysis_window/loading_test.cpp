// SPDX-License-Identifier: MIT
// Opening the analysis window: its library and Qt Charts come into the
// process only with the first F7, F7 again brings back the one window, and a
// library that cannot be loaded gives a message while the main window goes on.
//
// This program links no Qt Charts itself, so that it can see what F7 maps.
#include "analysis_fixture.h"
#include "app/application_shell.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace {

Analysis_fixture f;

// True when a file whose name contains the text is mapped into this process.
bool Mapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) qFatal("cannot read /proc/self/maps");
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

const QString Charts = QStringLiteral("libQt6Charts.so");
const QString Library = QStringLiteral("quimbrell-analysis-window");

}  // namespace

class Loading_test : public QObject {
    Q_OBJECT
private slots:
    void init() { f.Open(); }
    void cleanup() {
        f.Close_checked();
    }

    // First of all: nothing of the window is in the process before F7.
    void nothing_is_mapped_before_the_first_opening() {
        QVERIFY(!Mapped(Charts));
        QVERIFY(!Mapped(Library));
        f.Load(QStringLiteral("Menu_Three_cascades"));
        f.Calculate();
        QVERIFY2(!Mapped(Charts) && !Mapped(Library), "a calculation alone must not load the window");
        f.Press_F7();
        QVERIFY(Mapped(Charts));
        QVERIFY(Mapped(Library));
        QVERIFY(f.Analysis_window());
    }

    void f7_opens_one_window_and_brings_it_back() {
        f.Press_F7();
        QWidget* analysis = f.Analysis_window();
        QVERIFY(analysis);
        QVERIFY(QTest::qWaitForWindowActive(analysis));
        QCOMPARE(analysis->windowTitle(), QStringLiteral("Анализ фильтра — Quimbrell"));
        QVERIFY(!analysis->isModal());
        QVERIFY(f.window->isEnabled());  // the main window goes on working beside it

        // Pressed again while it is open, behind the main window, and after it was closed.
        f.Activate_main();
        f.Press_F7();
        QVERIFY(QTest::qWaitForWindowActive(analysis));
        analysis->close();
        QVERIFY(!analysis->isVisible());
        f.Activate_main();
        f.Press_F7();
        QVERIFY(QTest::qWaitForWindowActive(analysis));
        QCOMPARE(f.Analysis_windows(), QList<QWidget*>({analysis}));

        // F7 from an input field reaches the menu, not the field.
        f.Activate_main();
        f.Edit(2)->setFocus();
        QTest::keyClick(f.Edit(2), Qt::Key_F7);
        QVERIFY(QTest::qWaitForWindowActive(analysis));
        QCOMPARE(f.Analysis_windows().size(), 1);
        QVERIFY(f.platform->Messages().isEmpty());
    }

    // Closing the main window ends the program also while the analysis window is open.
    void the_analysis_window_does_not_keep_the_program_running() {
        f.Press_F7();
        QWidget* analysis = f.Analysis_window();
        QVERIFY(analysis);
        QVERIFY(!analysis->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(f.window->testAttribute(Qt::WA_QuitOnClose));
    }

    void a_library_that_cannot_be_loaded_data() {
        QTest::addColumn<QByteArray>("content");  // of the library file; none: no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("файл не найден. Установите программу заново.");
        QTest::newRow("not a library") << QByteArray("not a shared object\n") << QString();
    }

    void a_library_that_cannot_be_loaded() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("quimbrell-analysis-window.so"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        f.platform->application_folder = folder.path();

        f.Press_F7();
        const QString expected_start =
            QStringLiteral("Окно анализа фильтра не открыто: не удалось загрузить библиотеку \"%1\". Причина: ")
                .arg(path);
        QCOMPARE(f.platform->Messages().size(), 1);
        const QString message = f.platform->Messages().front();
        QVERIFY2(message.startsWith(expected_start), qPrintable(message));
        if (!reason.isEmpty())
            QCOMPARE(message.mid(expected_start.size()), reason);
        else
            QVERIFY(message.size() > expected_start.size() + 2);  // the loader's own reason follows
        QVERIFY(f.Analysis_windows().isEmpty() || !f.Analysis_window()->isVisible());

        // The main window goes on: a calculation shows its results, and F7 asks again.
        f.platform->log.clear();
        f.Load(QStringLiteral("Menu_One_cascade"));
        f.Calculate();
        QVERIFY(f.window->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
        QCOMPARE(f.platform->Messages(), QStringList());
        f.Press_F7();
        QCOMPARE(f.platform->Messages().size(), 1);
    }
};

int main(int argc, char** argv) {
    quimbrell::Application application(argc, argv);
    quimbrell::Set_up_application(application);
    Loading_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "loading_test.moc"
