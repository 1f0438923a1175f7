// SPDX-License-Identifier: MIT
// F1, F2 and F3: the help file is looked up in the application folder only,
// the HTML help stands in for it when it cannot be shown, and whatever cannot
// be opened is explained to the user; through the desktop's opener xdg-open,
// here a stand-in that answers as the test asks.
#include "app/help_commands.h"
#include "build_info.h"
#include "support/fake_platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace quimbrell;

namespace {

// The bare file name that Open_help_file hands over. It is relative, so it resolves to the
// application folder only after the command has made that folder the current directory.
const QString help_name = QStringLiteral("Help for Quimbrell.chm");
// The exact text expected for every failed lookup in help_file_lookup. It is compared whole, so
// the wording here and in the command must stay identical.
const QString missing_message = QStringLiteral(
    "Файл справки \"Help for Quimbrell.chm\" в папке с исполняемым файлом не найден. "
    "Для исправления данной ситуации либо переустановите программу, либо найдите "
    "файл \"Help for Quimbrell.chm\" и самостоятельно поместите его в папку с "
    "данной программой.");

// Where help_file_lookup puts the file. Start_directory_only places it in the test's start
// directory but not in the application folder. Folder_of_that_name creates a directory named like
// the help file, which must not count as finding it.
enum class Place { Nowhere, Application_folder, Start_directory_only, Folder_of_that_name };

// Creates any subfolders in name first, writes the four bytes "ITSF" so the file is not empty, and
// closes the file when it goes out of scope. For a bare name, QFileInfo(name).path() is ".", so
// mkpath only checks the folder itself. A failing QVERIFY returns from this helper alone, and the
// calling test goes on.
void Put_file(const QString& folder, const QString& name = help_name) {
    QVERIFY(QDir(folder).mkpath(QFileInfo(name).path()));
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ITSF");
}

// A stand-in for xdg-open, first on the search path: it notes its argument
// and ends with the status its environment names for that kind of target
// ("sleep" keeps it running, as a viewer run in the foreground does).
class Fake_opener {
public:
    // Writes the script, makes it executable for its owner and puts its folder first on PATH. Any
    // xdg-open that Desktop_platform starts then finds this script. All three answers start at
    // exit status 0.
    Fake_opener() {
        const QString script = folder_.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the stand-in opener");
        // The script picks its answer by the argument's suffix: FAKE_CHM for .chm, FAKE_HTML for
        // .html, and FAKE_URL for anything else, which covers addresses. An unset or empty answer
        // exits 0.
        file.write("#!/bin/sh\n"
                   "printf '%s\\n' \"$1\" >>\"$FAKE_OPEN_LOG\"\n"
                   "case \"$1\" in *.chm) answer=$FAKE_CHM;; *.html) answer=$FAKE_HTML;; *) answer=$FAKE_URL;; esac\n"
                   "[ \"$answer\" = sleep ] && exec sleep 6\n"
                   "exit \"${answer:-0}\"\n");
        // The file is closed before its permissions change and before any run, so the whole script
        // is on disk when the platform starts it.
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        // The search path is kept as raw bytes so the destructor can restore it exactly. The
        // environment is process-wide, so the change would otherwise reach later tests.
        saved_path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":" + saved_path_);
        qputenv("FAKE_OPEN_LOG", QFile::encodeName(folder_.filePath(QStringLiteral("log"))));
        Answer("0", "0", "0");
    }
    // Only PATH is put back. Each new Fake_opener sets the FAKE_* variables afresh in its
    // constructor.
    ~Fake_opener() { qputenv("PATH", saved_path_); }
    // Exit statuses for help files, HTML pages and addresses.
    void Answer(const char* chm, const char* html, const char* url) {
        qputenv("FAKE_CHM", chm);
        qputenv("FAKE_HTML", html);
        qputenv("FAKE_URL", url);
    }
    // Takes the opener off the search path altogether.
    void Remove() { QFile::remove(folder_.filePath(QStringLiteral("xdg-open"))); qputenv("PATH", QFile::encodeName(folder_.path())); }
    // Returns each argument the script received, one per line, in the order the runs appended
    // them. If the script never ran, the log does not exist and the list is empty.
    QStringList Opened() const {
        QFile log(folder_.filePath(QStringLiteral("log")));
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    // Holds the script and its log. The folder is deleted after the destructor body has restored
    // PATH, because members are destroyed after it.
    QTemporaryDir folder_;
    QByteArray saved_path_;
};

// The real desktop hand-off, with the application folder and the messages the
// test's own; counts the answers the opener gave.
class Desktop_with_folder : public Desktop_platform {
public:
    // Returned unchanged by Application_folder; the test sets it before it triggers any command.
    QString application_folder;
    QStringList messages;
    // Rises once for each answer the real platform delivers. The test polls it to learn when the
    // asynchronous opener runs have finished.
    int answers = 0;
    QString Application_folder() override { return application_folder; }
    void Show_message(QWidget*, const QString& text) override { messages << text; }
    // The real Desktop_platform still starts xdg-open; only the answer passed to it is wrapped.
    void Open_document(const QString& path, Open_answer answer) override {
        Desktop_platform::Open_document(path, Counted(std::move(answer)));
    }
    void Open_url(const QUrl& address, Open_answer answer) override {
        Desktop_platform::Open_url(address, Counted(std::move(answer)));
    }

private:
    // The wrapper raises the count before calling the caller's answer. It captures this, so it
    // relies on the platform object still existing when the answer comes.
    Open_answer Counted(Open_answer answer) {
        return [this, answer](Open_outcome outcome) {
            ++answers;
            answer(outcome);
        };
    }
};

}  // namespace

// Each *_data slot fills a table, and the test slot of the same name runs once per row, fetching
// that row's columns.
class Help_commands_test : public QObject {
    Q_OBJECT
    QString initial_directory_;

private slots:
    // Saved once, so that cleanup can undo the directory change Open_help_file makes; every test
    // runs in this one process and shares its current directory.
    void initTestCase() { initial_directory_ = QDir::currentPath(); }
    // QtTest calls this after every test function and every data row.
    void cleanup() { QDir::setCurrent(initial_directory_); }

    // Only the row with the file in the application folder expects a document handed over. A copy
    // in the start directory, a folder of that name and no file at all each yield missing_message.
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
        // A directory with the help file's name, so the lookup must check for a file and not
        // merely for an existing path.
        if (place == Place::Folder_of_that_name) QVERIFY(QDir(application.path()).mkdir(help_name));
        // The test starts in a different directory from the application folder, so the
        // start-directory copy could be found only by a lookup relative to where the program was
        // started.
        QVERIFY(QDir::setCurrent(start.path()));

        // Fake_platform records documents, addresses and messages, and starts no program.
        Fake_platform platform;
        platform.application_folder = application.path();
        Open_help_file(platform, nullptr);

        // Whatever the outcome, the application folder stays the current directory.
        QCOMPARE(QDir::current().canonicalPath(), QDir(application.path()).canonicalPath());
        // F1 never falls back to a web address, whatever the lookup found.
        QVERIFY(platform.urls.isEmpty());
        if (opened) {
            // The document is handed over by its bare name, relative to the directory the command
            // has just set.
            QCOMPARE(platform.Documents(), QStringList{help_name});
            QVERIFY(platform.Messages().isEmpty());
            // The name handed over resolves to the file in the application folder.
            QCOMPARE(QFileInfo(platform.Documents().first()).canonicalFilePath(),
                     QFileInfo(QDir(application.path()).filePath(help_name)).canonicalFilePath());
        } else {
            QVERIFY(platform.Documents().isEmpty());
            QCOMPARE(platform.Messages(), QStringList{missing_message});
        }
    }

    // Between the two presses the current directory moves, so the second F1 must set it again
    // rather than rely on the first.
    void help_file_found_again_after_the_directory_moved() {
        // A save dialog may leave the current directory anywhere between two F1.
        QTemporaryDir application, elsewhere;
        Put_file(application.path());
        Fake_platform platform;
        platform.application_folder = application.path();
        Open_help_file(platform, nullptr);
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        Open_help_file(platform, nullptr);
        // Two documents, one for each press; the second lookup found the file after the move.
        QCOMPARE(platform.Documents().size(), 2);
        QVERIFY(platform.Messages().isEmpty());
        QCOMPARE(QDir::current().canonicalPath(), QDir(application.path()).canonicalPath());
    }

    // F2 visits the site and F3 the forum; both expected addresses are the build's
    // QUIMBRELL_SITE_URL and QUIMBRELL_FORUM_URL.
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
        forum ? Visit_forum(platform, nullptr) : Visit_site(platform, nullptr);
        QCOMPARE(platform.urls, QList<QUrl>{QUrl(expected)});
        QVERIFY(platform.Messages().isEmpty());
        QVERIFY(platform.Documents().isEmpty());
        // A malformed build address would give an invalid QUrl, which could still compare equal
        // here, so validity is checked on its own.
        QVERIFY(platform.urls.first().isValid());
    }

    // The help file cannot be shown: the HTML contents page is tried in the
    // browser before the user is told what is missing.
    void help_file_not_opened_data() {
        // Columns: the outcome queued for the CHM hand-off, whether help/index.html exists, the
        // outcome queued for the HTML hand-off, and the documents expected in order.
        QTest::addColumn<Open_outcome>("help");
        QTest::addColumn<bool>("html_present");
        QTest::addColumn<Open_outcome>("html");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("said");  // parts of the one message; none when nothing is said
        // The "@" is replaced by the temporary application folder's path in help_file_not_opened,
        // in both the opened and said lists.
        const QString html = QStringLiteral("@/help/index.html");  // "@" stands for the application folder
        const QString chm_advice = QStringLiteral("Установите программу просмотра файлов CHM, например xchm:\nsudo apt install xchm");
        const QString browser_advice = QStringLiteral("sudo apt install firefox-esr");
        // The CHM has no viewer, but the browser opens the HTML page, so both are handed over and
        // the user is told nothing.
        QTest::newRow("no CHM viewer, a browser") << Open_outcome::No_program << true << Open_outcome::Opened
                                                  << QStringList{help_name, html} << QStringList{};
        // Both hand-offs fail, and one message names each file with the advice that goes with it.
        QTest::newRow("neither CHM viewer nor browser")
            << Open_outcome::No_program << true << Open_outcome::No_program << QStringList{help_name, html}
            << QStringList{"@/" + help_name, chm_advice, html, browser_advice};
        // Without the HTML page only the CHM is tried, and the message carries only the viewer
        // advice.
        QTest::newRow("no CHM viewer, no HTML help") << Open_outcome::No_program << false << Open_outcome::Opened
                                                     << QStringList{help_name} << QStringList{"@/" + help_name, chm_advice};
        // With no opener at all, the HTML page is not tried even though it exists. The advice
        // names xdg-utils instead of a viewer or a browser.
        QTest::newRow("no opener at all") << Open_outcome::No_opener << true << Open_outcome::No_opener
                                          << QStringList{help_name}
                                          << QStringList{"@/" + help_name, "sudo apt install xdg-utils"};
    }

    void help_file_not_opened() {
        QFETCH(Open_outcome, help);
        QFETCH(bool, html_present);
        QFETCH(Open_outcome, html);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, said);
        QTemporaryDir application;
        Put_file(application.path());
        if (html_present) Put_file(application.path(), QStringLiteral("help/index.html"));
        Fake_platform platform;
        platform.application_folder = application.path();
        // Outcomes are consumed in order of the hand-offs, the CHM first and then the HTML page;
        // once they run out, a hand-off counts as opened.
        platform.outcomes = {help, html};
        Open_help_file(platform, nullptr);

        // For the row "no CHM viewer, a browser", {help_name, "@/help/index.html"} becomes the
        // bare CHM name and the HTML page's full path. The CHM goes over relative, the HTML page
        // absolute.
        for (QString& path : opened) path.replace(QStringLiteral("@"), application.path());
        QCOMPARE(platform.Documents(), opened);
        if (said.isEmpty()) {
            QVERIFY(platform.Messages().isEmpty());
            return;
        }
        // Exactly one message, even when both files failed; both explanations are parts of it.
        QCOMPARE(platform.Messages().size(), 1);
        for (QString part : said) {
            part.replace(QStringLiteral("@"), application.path());
            // On failure, QVERIFY2 prints the whole message.
            QVERIFY2(platform.Messages().first().contains(part), qPrintable(platform.Messages().first()));
        }
        // When the HTML page was never tried, because it is absent or there is no opener, the
        // message must not mention HTML.
        if (!html_present || help == Open_outcome::No_opener)
            QVERIFY(!platform.Messages().first().contains(QStringLiteral("HTML")));
    }

    void address_not_opened_data() {
        QTest::addColumn<bool>("forum");
        QTest::addColumn<Open_outcome>("outcome");
        QTest::addColumn<QString>("advice");
        // No browser gives the firefox-esr advice for either address; no opener gives the
        // xdg-utils advice instead.
        QTest::newRow("F2, no browser") << false << Open_outcome::No_program << "sudo apt install firefox-esr";
        QTest::newRow("F3, no browser") << true << Open_outcome::No_program << "sudo apt install firefox-esr";
        QTest::newRow("F2, no opener") << false << Open_outcome::No_opener << "sudo apt install xdg-utils";
    }

    void address_not_opened() {
        QFETCH(bool, forum);
        QFETCH(Open_outcome, outcome);
        QFETCH(QString, advice);
        Fake_platform platform;
        platform.outcomes = {outcome};
        forum ? Visit_forum(platform, nullptr) : Visit_site(platform, nullptr);
        // Site_address and Forum_address are expected to equal the addresses that Visit_site and
        // Visit_forum hand over.
        const QUrl address = forum ? Forum_address() : Site_address();
        QCOMPARE(platform.urls, QList<QUrl>{address});
        QCOMPARE(platform.Messages().size(), 1);
        // The message contains the address in its plain toString form.
        QVERIFY(platform.Messages().first().contains(address.toString()));
        QVERIFY(platform.Messages().first().contains(advice));
    }

    // The desktop platform judges by the opener's exit status, when it comes;
    // a relative file goes to the opener as a full path, an address as it is.
    void desktop_opener_outcome_data() {
        QTest::addColumn<QString>("answer");  // the stand-in's exit status, "sleep", or "missing"
        QTest::addColumn<Open_outcome>("outcome");
        QTest::newRow("opened") << "0" << Open_outcome::Opened;
        QTest::newRow("no program for it") << "3" << Open_outcome::No_program;
        QTest::newRow("action failed") << "4" << Open_outcome::No_program;
        // The script sleeps six seconds, past this platform's limit of 1000, and a run still going
        // at the limit counts as opened.
        QTest::newRow("still running at the limit: a viewer in the foreground") << "sleep" << Open_outcome::Opened;
        QTest::newRow("no xdg-open") << "missing" << Open_outcome::No_opener;
    }

    void desktop_opener_outcome() {
        QFETCH(QString, answer);
        QFETCH(Open_outcome, outcome);
        Fake_opener opener;
        const QByteArray status = answer.toLatin1();
        opener.Answer(status, status, status);
        // Remove comes after Answer, so "missing" only sits unused in the environment; no script
        // is left to read it.
        if (answer == QLatin1String("missing")) opener.Remove();
        QTemporaryDir folder;
        Put_file(folder.path());
        // The relative help_name resolves against this folder, and the log must show it as the
        // full path.
        QVERIFY(QDir::setCurrent(folder.path()));
        // 1000 is the limit referred to by the 1100 ms wait at the end of the test.
        Desktop_platform platform(1000);
        QList<Open_outcome> answers;
        // Both hand-offs start before either answer arrives. The callbacks append to a local list
        // by reference, which outlives them because the test waits below.
        platform.Open_document(help_name, [&](Open_outcome given) { answers << given; });
        platform.Open_url(Forum_address(), [&](Open_outcome given) { answers << given; });
        // QTRY keeps the event loop running for up to 20 s so the answers can arrive. Both are the
        // same outcome because all three statuses were set alike.
        QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<Open_outcome>{outcome, outcome}), 20000);
        if (answer != QLatin1String("missing")) {  // the two openers ran side by side
            QStringList opened = opener.Opened();
            // Sorted because the two runs race and may append to the log in either order.
            opened.sort();
            QCOMPARE(opened, (QStringList{QDir(folder.path()).filePath(help_name),
                                          Forum_address().toString(QUrl::FullyEncoded)}));
        }
        // Waiting past the limit would show a second answer for the same hand-off, one from the
        // process ending and one from the limit, as a third entry.
        QTest::qWait(1100);  // past the limit: each answer was given once
        QCOMPARE(answers.size(), 2);
    }

    // The platform is destroyed while its opener still runs, and the callback must not fire
    // afterwards.
    void no_answer_once_the_platform_is_gone() {
        Fake_opener opener;
        opener.Answer("3", "3", "3");
        bool answered = false;
        {
            Desktop_platform platform(500);
            platform.Open_url(Site_address(), [&](Open_outcome) { answered = true; });
        }
        // The script itself outlives the platform and still logs the address.
        QTRY_COMPARE(opener.Opened().size(), 1);
        QTest::qWait(1000);  // the opener has ended, and the limit passed
        QVERIFY(!answered);
    }

    // End to end through the desktop platform: what the user sees on a
    // system without a CHM viewer.
    void without_a_chm_viewer_data() {
        QTest::addColumn<bool>("browser");
        QTest::newRow("with a browser") << true;
        QTest::newRow("no browser either") << false;
    }

    // Uses the real Desktop_platform with the fake xdg-open script, so outcomes come from actual
    // exit statuses.
    void without_a_chm_viewer() {
        QFETCH(bool, browser);
        Fake_opener opener;
        // The CHM always exits 3 (no program). The HTML page and addresses exit 0 with a browser
        // and 3 without.
        opener.Answer("3", browser ? "0" : "3", browser ? "0" : "3");
        QTemporaryDir application;
        Put_file(application.path());
        Put_file(application.path(), QStringLiteral("help/index.html"));
        Desktop_with_folder platform;
        platform.application_folder = application.path();

        Open_help_file(platform, nullptr);  // F1
        const QString chm = QDir(application.path()).filePath(help_name);
        const QString html = QDir(application.path()).filePath(QStringLiteral("help/index.html"));
        // Two answers: the CHM, then the HTML page, which is tried only after the CHM's answer.
        QTRY_COMPARE_WITH_TIMEOUT(platform.answers, 2, 20000);
        // The order is fixed because the HTML run starts only after the CHM has been answered.
        QCOMPARE(opener.Opened(), (QStringList{chm, html}));
        QCOMPARE(platform.messages.size(), browser ? 0 : 1);

        Visit_site(platform, nullptr);  // F2
        QTRY_COMPARE_WITH_TIMEOUT(platform.answers, 3, 20000);
        // F2 adds a second message only when there is no browser; the first message stays the F1
        // one about the CHM.
        QCOMPARE(platform.messages.size(), browser ? 0 : 2);
        if (!browser) {
            QVERIFY(platform.messages[0].contains(chm));
            QVERIFY(platform.messages[1].contains(Site_address().toString()));
        }
    }

    // The forum address must have the path /userforum/ and exactly one query item, a non-empty
    // owner.
    void forum_address_has_its_fixed_shape() {
        const QUrl forum = Forum_address();
        QCOMPARE(forum.path(), QStringLiteral("/userforum/"));
        const QUrlQuery query(forum);
        QCOMPARE(query.queryItems().size(), 1);
        QVERIFY(query.hasQueryItem(QStringLiteral("owner")));
        QVERIFY(!query.queryItemValue(QStringLiteral("owner")).isEmpty());
    }
};

// Creates a QCoreApplication without any GUI, which the nullptr parent widgets allow.
QTEST_GUILESS_MAIN(Help_commands_test)
#include "help_commands_test.moc"
