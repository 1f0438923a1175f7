// SPDX-License-Identifier: MIT
// The design files in the window: opening, the modified mark, the save
// question, the recent designs and a dropped file.
#include "design_test.h"

#include "support/window_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// folder is a new temporary directory for each test: init creates it and cleanup resets it, which
// removes it together with the files the test wrote.
Window_fixture f;
std::unique_ptr<QTemporaryDir> folder;

// The full path of name inside the current test's folder; it is valid only between init and
// cleanup.
QString Path(const QString& name) { return folder->filePath(name); }

// The three-link example as a user of a Russian window saves it, with a key
// of a later version.
QByteArray Design_text(const QString& links = QStringLiteral("3")) {
    // %1 is the seventh field, the link count: "3" gives the three-link design, and any other
    // argument changes only that field.
    return QStringLiteral(R"({"format": "quimbrell-design", "version": 1,
  "fields": ["7", "0,0227", "50", "3", "50", "2", "%1"], "decimal_separator": ",",
  "analysis": {"series": "E24"}, "later": {"kept": [1, 2]}})")
        .arg(links)
        .toUtf8();
}

// Writes the bytes into the test's folder and returns the full path, ready to be passed to Open.
QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

QByteArray Read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The link count a design file holds.
QString Links_in(const QString& path) {
    // Element 6 of the fields array is the seventh field; a file that is not valid JSON gives an
    // empty string.
    return QJsonDocument::fromJson(Read(path)).object().value(QStringLiteral("fields")).toArray().at(6).toString();
}

// Queues the path as the next answer of the open dialog, then triggers the open command, which
// uses that answer.
void Open(const QString& path) {
    f.platform->open_paths.push_back(path);
    f.Action(QStringLiteral("Menu_Open_design"))->trigger();
}

// Three_links are the field texts Design_text() holds, and Three_link_values are the results they
// give; both are written with a comma and converted before comparing.
const QStringList Three_links = {"7", "0,0227", "50", "3", "50", "2", "3"};
const QStringList Three_link_values = {"1,039", "308,37", "1111,0", "17,7", "36", "16,7", "6,76"};

QStringList With_separator(const QStringList& texts) {
    QStringList converted;
    for (const QString& text : texts) converted << ::With_separator(text);
    return converted;
}

}  // namespace

void Design_test::initTestCase() {
    // The recent designs go to a settings file of the test's own.
    QStandardPaths::setTestModeEnabled(true);
}

// Turns test mode off again once the last test has run.
void Design_test::cleanupTestCase() { QStandardPaths::setTestModeEnabled(false); }

void Design_test::init() {
    // Each test starts with an empty recent list, which recent_designs needs for its exact five
    // entries.
    QSettings(QStringLiteral("Quimbrell"), QStringLiteral("Quimbrell")).remove(QStringLiteral("recent_designs"));
    folder = std::make_unique<QTemporaryDir>();
    f.Open();
}

void Design_test::cleanup() {
    f.Close_checked();
    // A null platform passes; otherwise its unanswered list must be empty, so no test can leave a
    // queued reply unused.
    QVERIFY2(f.platform == nullptr || f.platform->unanswered.isEmpty(), "");
    folder.reset();
}

void Design_test::opening_types_the_fields_and_calculates() {
    const QString path = Write(QStringLiteral("three.quimbrell"), Design_text());
    Open(path);
    QCOMPARE(f.Edit_texts(), With_separator(Three_links));
    QCOMPARE(f.Results_visible(), std::optional<bool>(true));
    QCOMPARE(f.Value_texts(), With_separator(Three_link_values));
    // The title is the file name with Qt's [*] placeholder for the modified mark, followed by the
    // program's caption; a freshly opened file is unmodified.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("three.quimbrell[*] — Расчёт сглаживающего фильтра"));
    QVERIFY(!f.window->isWindowModified());
    QCOMPARE(f.platform->Messages(), QStringList());

    // The same results as typing the texts.
    const QStringList shown = f.Value_texts();
    f.Load(QStringLiteral("Menu_Three_cascades"));
    for (int n = 1; n <= 7; ++n) f.Edit(n)->setText(With_separator(Three_links[n - 1]));
    QCOMPARE(f.Results_visible(), std::optional<bool>(false));  // typing hid them
    f.Action(QStringLiteral("Menu_Calculate"))->trigger();
    // The calculation of the typed texts reproduces the values that opening the file showed.
    QCOMPARE(f.Value_texts(), shown);
}

void Design_test::a_bad_file_changes_nothing() {
    f.Load(QStringLiteral("Menu_One_cascade"));
    f.Action(QStringLiteral("Menu_Calculate"))->trigger();
    // Snapshot of the one-link calculation: every bad file must leave the fields, values,
    // visibility and title as they are.
    const QStringList fields = f.Edit_texts(), values = f.Value_texts();
    const QString title = f.window->windowTitle();
    // Three unreadable files: the first 60 bytes of a design, a version 99 file, and a fields
    // array holding numbers instead of texts; each message must contain the fragment in says.
    const struct {
        QString name;
        QByteArray bytes;
        QString says;
    } bad[] = {
        {QStringLiteral("truncated.quimbrell"), Design_text().left(60), QStringLiteral("повреждён")},
        {QStringLiteral("newer.quimbrell"), QByteArray(R"({"format": "quimbrell-design", "version": 99})"),
         QStringLiteral("более новой версией")},
        {QStringLiteral("types.quimbrell"),
         QByteArray(R"({"format": "quimbrell-design", "version": 1, "fields": [1, 2, 3, 4, 5, 6, 7]})"),
         QStringLiteral("«fields[0]»")},
    };
    for (const auto& file : bad) {
        // Clearing the log before each file makes Messages() hold only this file's message.
        f.platform->log.clear();
        Open(Write(file.name, file.bytes));
        QCOMPARE(f.platform->Messages().size(), 1);
        QVERIFY2(f.platform->Messages().front().contains(file.says), qPrintable(f.platform->Messages().front()));
        QCOMPARE(f.Edit_texts(), fields);
        QCOMPARE(f.Value_texts(), values);
        QCOMPARE(f.Results_visible(), std::optional<bool>(true));
        QCOMPARE(f.window->windowTitle(), title);
    }
    f.platform->log.clear();
    // Opening the folder itself instead of a file also gives a message, which names it as a
    // folder.
    Open(folder->path());
    QVERIFY(f.platform->Messages().value(0).contains(QStringLiteral("папка")));
}

void Design_test::the_title_marks_changes() {
    Open(Write(QStringLiteral("three.quimbrell"), Design_text()));
    // Changing the link count from the file's "3" to "2" sets the modified mark.
    f.Edit(7)->setText(QStringLiteral("2"));
    QVERIFY(f.window->isWindowModified());
    f.Edit(7)->setText(QStringLiteral("3"));
    QVERIFY(!f.window->isWindowModified());  // as in the file again
}

// answer is the Save_choice, as int, for the save question; opened says whether the second file
// replaced the first; links_in_first is the first file's link count afterwards, "2" only when
// saving wrote the edit.
void Design_test::save_question_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");  // the second file replaced the first
    QTest::addColumn<QString>("links_in_first");
    QTest::newRow("Да") << int(quimbrell::Save_choice::Save) << true << "2";
    QTest::newRow("Нет") << int(quimbrell::Save_choice::Discard) << true << "3";
    QTest::newRow("Отмена") << int(quimbrell::Save_choice::Cancel) << false << "3";
}

void Design_test::save_question() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QString, links_in_first);
    // The second file holds one link, so Edit7 reading "1" afterwards shows that it was opened.
    const QString first = Write(QStringLiteral("first.quimbrell"), Design_text());
    const QString second = Write(QStringLiteral("second.quimbrell"), Design_text(QStringLiteral("1")));
    Open(first);
    f.Edit(7)->setText(QStringLiteral("2"));
    f.platform->log.clear();
    // The save reply is queued; the second path is queued only when the open dialog is expected,
    // because Cancel stops before the dialog.
    f.platform->save_choices.push_back(quimbrell::Save_choice(answer));
    if (opened) f.platform->open_paths.push_back(second);
    f.Action(QStringLiteral("Menu_Open_design"))->trigger();

    QCOMPARE(f.platform->Save_questions(), QStringList(QStringLiteral("Сохранить изменения в расчёте «first.quimbrell»?")));
    // The log holds "open dialog" only when the question was not cancelled.
    QCOMPARE(f.platform->log.contains(QStringLiteral("open dialog")), opened);
    QCOMPARE(f.Edit(7)->text(), opened ? QStringLiteral("1") : QStringLiteral("2"));
    QVERIFY(f.window->windowTitle().startsWith(opened ? QStringLiteral("second") : QStringLiteral("first")));
    QCOMPARE(Links_in(first), links_in_first);

    // Closing the window asks the same way: Отмена keeps it open.
    if (!opened) {
        f.platform->save_choices.push_back(quimbrell::Save_choice::Cancel);
        // close returns false because the queued Cancel refuses it, and the window stays visible.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
    }
}

// With no file opened, the edit raises no save question on close and the title carries no file
// name.
void Design_test::no_file_no_question() {
    f.Load(QStringLiteral("Menu_One_cascade"));
    f.Edit(1)->setText(QStringLiteral("6"));
    QVERIFY(f.window->close());
    QCOMPARE(f.platform->Save_questions(), QStringList());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Расчёт сглаживающего фильтра"));
}

void Design_test::saving_keeps_unknown_keys() {
    const QString path = Write(QStringLiteral("three.quimbrell"), Design_text());
    Open(path);
    f.Edit(7)->setText(QStringLiteral("2"));
    // The queued save path makes the save dialog answer with copy.quimbrell, a new file in the
    // test's folder.
    const QString copy = Path(QStringLiteral("copy.quimbrell"));
    f.platform->save_paths.push_back(copy);
    f.Action(QStringLiteral("Menu_Save_design"))->trigger();
    QVERIFY(!f.window->isWindowModified());
    QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("copy.quimbrell")));
    const QByteArray bytes = Read(copy);
    // The key later, unknown to this program, is written back with its nested array; the pattern
    // also fixes the two-space indentation of the output.
    QVERIFY2(bytes.contains("\"later\": {\n    \"kept\": [\n      1,\n      2\n    ]\n  }"), bytes.constData());
    QVERIFY2(bytes.contains("\"series\": \"E24\""), bytes.constData());
    // The saved file names the writing program with a version beginning with 5.
    QVERIFY2(bytes.contains("\"written_by\": \"quimbrell 5."), bytes.constData());

    // Saving over an existing file asks first; "Нет" leaves it.
    f.Edit(7)->setText(QStringLiteral("1"));
    f.platform->save_paths.push_back(path);
    // The queued false answers the overwrite confirmation, so the file keeps its Design_text()
    // bytes and the window stays modified.
    f.platform->answers.push_back(false);
    f.Action(QStringLiteral("Menu_Save_design"))->trigger();
    QCOMPARE(f.platform->Confirmations().size(), 1);
    QCOMPARE(Read(path), Design_text());
    QVERIFY(f.window->isWindowModified());
}

// Six files are opened in turn and prepended, so paths[0] is d6; the menu lists only the five
// newest, numbered with & accelerators, and d1 drops off.
void Design_test::recent_designs() {
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths.prepend(Write(QStringLiteral("d%1.quimbrell").arg(i), Design_text()));
        Open(paths.front());
    }
    auto* menu = f.Find<QMenu>(QStringLiteral("Menu_Recent_designs"));
    // The test emits aboutToShow on the Calculation menu before reading the submenu, and again
    // after opening d4, so the entries are read as that menu shows them.
    emit f.Find<QMenu>(QStringLiteral("Menu_Calculation"))->aboutToShow();
    QStringList shown;
    for (const QAction* item : menu->actions()) shown << item->text();
    QCOMPARE(shown, QStringList({"&1 d6.quimbrell", "&2 d5.quimbrell", "&3 d4.quimbrell", "&4 d3.quimbrell",
                                 "&5 d2.quimbrell"}));
    // paths[4] is d2, the fifth entry, whose status tip is its absolute path.
    QCOMPARE(menu->actions().value(4)->statusTip(), QFileInfo(paths[4]).absoluteFilePath());
    // Triggering the third entry opens d4, which then moves to the top of the list.
    menu->actions().value(2)->trigger();
    QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("d4.quimbrell")));
    emit f.Find<QMenu>(QStringLiteral("Menu_Calculation"))->aboutToShow();
    QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("&1 d4.quimbrell"));
}

// The same design file is dropped on Edit2 and then on GroupBox2. On the second round a file is
// already open and Load has modified it, so a Discard is queued for the save question.
void Design_test::dropped_file_opens() {
    int dropped = 0;
    for (QWidget* target : {static_cast<QWidget*>(f.Edit(2)), f.Find(QStringLiteral("Quimbrell_GroupBox2"))}) {
        const QString name = QStringLiteral("dropped%1.quimbrell").arg(++dropped);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Write(name, Design_text()))});
        f.Load(QStringLiteral("Menu_One_cascade"));
        if (dropped > 1) f.platform->save_choices.push_back(quimbrell::Save_choice::Discard);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The accepted enter event shows that the target takes the file's URL.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The title is polled until it shows the dropped file's name.
        QTRY_VERIFY(f.window->windowTitle().startsWith(name));
        QCOMPARE(f.Edit_texts(), With_separator(Three_links));  // not the path typed into the field
    }
}
