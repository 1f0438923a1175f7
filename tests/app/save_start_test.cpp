// SPDX-License-Identifier: MIT
// Where the save dialog starts: in the user's documents folder (home when
// there is none) until a path was chosen, never in the folder that the help
// command leaves current.
#include "save_start_test.h"

#include "app/Unit_Quimbrell.h"
#include "app/desktop_platform.h"
#include "app/save_command.h"
#include "support/fake_platform.h"
#include "support/modal_watch.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

// The user's folders as the session describes them: user-dirs.dirs in the
// configuration folder names the documents folder.
void Describe_documents(const QString& home, const QString& line) {
    QDir(home).mkpath(QStringLiteral(".config"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(line.toUtf8() + '\n');
}

}  // namespace

void Save_start_test::init() {
    saved_home_ = qgetenv("HOME");
    saved_config_ = qgetenv("XDG_CONFIG_HOME");
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("HOME", QFile::encodeName(home_->path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void Save_start_test::cleanup() {
    qputenv("HOME", saved_home_);
    if (saved_config_.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved_config_);
    home_.reset();
}

void Save_start_test::start_folder_data() {
    QTest::addColumn<QString>("user_dirs");   // the documents line of user-dirs.dirs, if any
    QTest::addColumn<QString>("make");        // folder created below home
    QTest::addColumn<QString>("expected");    // below home; "" for home itself
    QTest::newRow("named documents folder") << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"" << "Документы" << "Документы";
    QTest::newRow("named but missing") << "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"" << "" << "";
    QTest::newRow("the usual Documents") << "" << "Documents" << "Documents";
    QTest::newRow("no documents folder at all") << "" << "" << "";
}

void Save_start_test::start_folder() {
    QFETCH(QString, user_dirs);
    QFETCH(QString, make);
    QFETCH(QString, expected);
    const QString home = home_->path();
    if (!user_dirs.isEmpty()) Describe_documents(home, user_dirs);
    if (!make.isEmpty()) QVERIFY(QDir(home).mkdir(make));
    QCOMPARE(QDir(quimbrell::Save_start_folder()).canonicalPath(),
             QDir(expected.isEmpty() ? home : home + QLatin1Char('/') + expected).canonicalPath());
}

void Save_start_test::bare_name_after_help_lands_in_documents() {
    const QString documents = home_->path() + QStringLiteral("/Документы");
    Describe_documents(home_->path(), QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/Документы\""));
    QVERIFY(QDir().mkpath(documents));
    QTemporaryDir program;
    QFile help(program.filePath(QStringLiteral("Help for Quimbrell.chm")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    const QString start_directory = QDir::currentPath();

    Fake_platform platform;  // the real save dialog and files; the help "opens" in a folder of the test's choice
    platform.application_folder = program.path();
    platform.real_save_dialog = true;
    TQuimbrell window(platform);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction*>(QStringLiteral("Menu_File_of_the_information"))->trigger();
    QCOMPARE(QDir::current().canonicalPath(), QDir(program.path()).canonicalPath());

    // A bare name typed into the real dialog, as a user would after F1.
    QString started_in;
    Modal_watch modals;
    modals.On_next([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        started_in = dialog->directory().canonicalPath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->selectAll();
        name->insert(QStringLiteral("отчёт"));  // QTest types ASCII only
        QTest::keyClick(name, Qt::Key_Return);
    });
    window.findChild<QAction*>(QStringLiteral("Menu_Save"))->trigger();
    QDir::setCurrent(start_directory);

    QCOMPARE(modals.seen, QStringList{QStringLiteral("SaveDialog1")});
    QCOMPARE(started_in, QDir(documents).canonicalPath());
    QVERIFY(QFileInfo(documents + QStringLiteral("/отчёт.txt")).isFile());
    QCOMPARE(QDir(program.path()).entryList(QDir::Files), QStringList{QStringLiteral("Help for Quimbrell.chm")});
    QCOMPARE(platform.Documents(), QStringList{QStringLiteral("Help for Quimbrell.chm")});
    QVERIFY(platform.Messages().isEmpty());
}
