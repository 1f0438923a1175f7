// SPDX-License-Identifier: MIT
// F1, F2 and F3: the help file is looked up in the application folder only, and
// the addresses go to the desktop without a word to the user.
#include "build_info.h"
#include "help_commands.h"
#include "fake_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace quimbrell;

namespace {

const QString help_name = QStringLiteral("Help for Quimbrell.chm");
const QString missing_message = QStringLiteral(
    "Файл справки \"Help for Quimbrell.chm\" в папке с исполняемым файлом не найден. "
    "Для исправления данной ситуации либо переустановите программу, либо найдите "
    "файл \"Help for Quimbrell.chm\" и самостоятельно поместите его в папку с "
    "данной программой.");

enum class Place { Nowhere, Application_folder, Start_directory_only, Folder_of_that_name };

void Put_file(const QString& folder) {
    QFile file(QDir(folder).filePath(help_name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ITSF");
}

}  // namespace

class Help_commands_test : public QObject {
    Q_OBJECT
    QString initial_directory_;

private slots:
    void initTestCase() { initial_directory_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(initial_directory_); }

    void help_file_lookup_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("opened");
        QTest::newRow("in the application folder, started elsewhere") << Place::Application_folder << true;
        QTest::newRow("only in the start directory") << Place::Start_directory_only << false;
        QTest::newRow("a folder bears its name") << Place::Folder_of_that_name << false;
        QTest::newRow("nowhere") << Place::Nowhere << false;
    }

    void help_file_lookup() {
        QFETCH(Place, place);
        QFETCH(bool, opened);
        QTemporaryDir application, start;
        QVERIFY(application.isValid() && start.isValid());
        if (place == Place::Application_folder) Put_file(application.path());
        if (place == Place::Start_directory_only) Put_file(start.path());
        if (place == Place::Folder_of_that_name) QVERIFY(QDir(application.path()).mkdir(help_name));
        QVERIFY(QDir::setCurrent(start.path()));

        Fake_platform platform;
        platform.application_folder = application.path();
        Open_help_file(platform, nullptr);

        // Whatever the outcome, the application folder stays the current directory.
        QCOMPARE(QDir::current().canonicalPath(), QDir(application.path()).canonicalPath());
        QVERIFY(platform.urls.isEmpty());
        if (opened) {
            QCOMPARE(platform.Documents(), QStringList{help_name});
            QVERIFY(platform.Messages().isEmpty() && platform.Errors().isEmpty());
            // The name handed over resolves to the file in the application folder.
            QCOMPARE(QFileInfo(platform.Documents().first()).canonicalFilePath(),
                     QFileInfo(QDir(application.path()).filePath(help_name)).canonicalFilePath());
        } else {
            QVERIFY(platform.Documents().isEmpty());
            QCOMPARE(platform.Messages(), QStringList{missing_message});
        }
    }

    void help_file_found_again_after_the_directory_moved() {
        // A save dialog may leave the current directory anywhere between two F1.
        QTemporaryDir application, elsewhere;
        Put_file(application.path());
        Fake_platform platform;
        platform.application_folder = application.path();
        Open_help_file(platform, nullptr);
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        Open_help_file(platform, nullptr);
        QCOMPARE(platform.Documents().size(), 2);
        QVERIFY(platform.Messages().isEmpty() && platform.Errors().isEmpty());
        QCOMPARE(QDir::current().canonicalPath(), QDir(application.path()).canonicalPath());
    }

    void addresses_go_to_the_desktop_data() {
        QTest::addColumn<bool>("forum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("F2, site") << false << QStringLiteral(QUIMBRELL_SITE_URL);
        QTest::newRow("F3, forum") << true << QStringLiteral(QUIMBRELL_FORUM_URL);
    }

    void addresses_go_to_the_desktop() {
        QFETCH(bool, forum);
        QFETCH(QString, expected);
        Fake_platform platform;
        forum ? Visit_forum(platform) : Visit_site(platform);
        QCOMPARE(platform.urls, QList<QUrl>{QUrl(expected)});
        QVERIFY(platform.Messages().isEmpty() && platform.Errors().isEmpty());
        QVERIFY(platform.Documents().isEmpty());
        QVERIFY(platform.urls.first().isValid());
    }

    void forum_address_has_its_fixed_shape() {
        const QUrl forum = Forum_address();
        QCOMPARE(forum.path(), QStringLiteral("/userforum/"));
        const QUrlQuery query(forum);
        QCOMPARE(query.queryItems().size(), 1);
        QVERIFY(query.hasQueryItem(QStringLiteral("owner")));
        QVERIFY(!query.queryItemValue(QStringLiteral("owner")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(Help_commands_test)
#include "help_commands_test.moc"
