// SPDX-License-Identifier: MIT
// The quimbrell command: --help and --version are answered without a display,
// any other command line opens the window, and without a display the program
// ends with one line and status 1 instead of Qt's abort.
#include "build_info.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Finished {
    int status = -1;
    QString out, err;
};

// Runs quimbrell with no display in its environment, or with the one given,
// and Qt's platform plugin where one is named.
Finished Run_quimbrell(const QStringList& arguments, const QString& display = {}, const QString& platform = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUIMBRELL_EXECUTABLE), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Finished finished;
    if (process.exitStatus() == QProcess::NormalExit) finished.status = process.exitCode();
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

}  // namespace

class Command_line_test : public QObject {
    Q_OBJECT

private slots:
    void information_options_need_no_display_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("first_line");
        const QString version = QStringLiteral("quimbrell " QUIMBRELL_VERSION);
        const QString usage = QStringLiteral("Usage: quimbrell [FILE.quimbrell]");
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << usage;
        QTest::newRow("the first of the two wins") << QStringList{"--version", "--help"} << version;
        QTest::newRow("other arguments are ignored") << QStringList{"file.txt", "-x", "--help"} << usage;
    }

    void information_options_need_no_display() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, first_line);
        const Finished run = Run_quimbrell(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0), first_line);
        QVERIFY(run.out.endsWith(QLatin1Char('\n')));
        QCOMPARE(run.err, QString());
    }

    void without_a_display_one_line_and_status_1_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("line");
        const QString unset = QStringLiteral(
            "quimbrell: cannot open the window: no graphical display (DISPLAY is not set)\n");
        QTest::newRow("no display set") << QStringList{} << QString() << QString() << unset;
        QTest::newRow("unknown arguments still open the window")
            << QStringList{"--bogus", "x"} << QString() << QString() << unset;
        QTest::newRow("a display that is not there")
            << QStringList{} << QStringLiteral(":9731") << QString()
            << QStringLiteral("quimbrell: cannot open the window: the display \":9731\" cannot be reached\n");
        QTest::newRow("no such platform plugin: Qt's reason")
            << QStringList{} << QStringLiteral(":9731") << QStringLiteral("nosuch")
            << QStringLiteral("quimbrell: cannot open the window: This application failed to start because no Qt "
                              "platform plugin could be initialized. Reinstalling the application may fix this "
                              "problem.\n");
    }

    void without_a_display_one_line_and_status_1() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QString, line);
        const Finished run = Run_quimbrell(arguments, display, platform);
        QCOMPARE(run.status, 1);  // not Qt's abort (134)
        QCOMPARE(run.err, line);
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(Command_line_test)
#include "command_line_test.moc"
