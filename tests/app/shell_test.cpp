// SPDX-License-Identifier: MIT
// The application object and the three boxes.
#include "shell_test.h"

#include "app/application_shell.h"
#include "app/message_boxes.h"
#include "support/fake_platform.h"
#include "support/modal_watch.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// An object whose next event fails, with a standard failure or something else.
class Failing_object : public QObject {
public:
    explicit Failing_object(QString message) : message_(std::move(message)) {}
    // Throws on every event it receives and never handles one. The sentinel text makes it throw an
    // int; any other text makes it throw a std::runtime_error carrying that text. The test then
    // sees how a failure that escapes the event loop is reported.
    bool event(QEvent*) override {
        if (message_ == QLatin1String("<not a standard failure>")) throw 42;
        throw std::runtime_error(message_.toStdString());
    }

private:
    QString message_;
};

// Collects only the visible buttons, so any buttons a message box keeps hidden do not count
// towards the list the tests compare.
QStringList Button_texts(QWidget* box) {
    QStringList texts;
    for (const QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible()) texts << b->text();
    return texts;
}

}  // namespace

// A text already ending in punctuation, a closing bracket, a blank or a hyphen is left as it is.
// One ending in a digit or in a Latin or Cyrillic letter gets a full stop appended. The empty text
// stays empty rather than becoming a lone full stop.
void Shell_test::error_display_text_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("full stop") << "Сбой." << "Сбой.";
    QTest::newRow("exclamation") << "Сбой!" << "Сбой!";
    QTest::newRow("bracket") << "Сбой (код 5)" << "Сбой (код 5)";
    QTest::newRow("blank") << "Сбой " << "Сбой ";
    QTest::newRow("hyphen") << "Сбой -" << "Сбой -";
    // '/' (0x2F) sits next to '.' (0x2E), yet it still gets a full stop: only the characters in
    // the rows above are kept as an ending.
    QTest::newRow("slash, just above the full stop") << "a/b/" << "a/b/.";
    QTest::newRow("digit") << "Ошибка 5" << "Ошибка 5.";
    QTest::newRow("Latin letter") << "Access violation" << "Access violation.";
    QTest::newRow("Cyrillic letter") << "Деление на ноль" << "Деление на ноль.";
}

void Shell_test::error_display_text() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(quimbrell::Error_display_text(message), shown);
}

void Shell_test::failures_escaping_an_event_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("standard, ends in a letter") << "Нет памяти" << "Нет памяти.";
    QTest::newRow("standard, ends in a full stop") << "Нет памяти." << "Нет памяти.";
    // A thrown value that is no std::exception carries no text, so the error shown is empty.
    QTest::newRow("not a standard failure") << "<not a standard failure>" << "";
}

// Sends two events to an object that throws from each one. The application must report the failure
// through its platform's error channel both times, with the event loop still running after the
// first. Run_guarded must then report a direct call's failure the same way.
void Shell_test::failures_escaping_an_event() {
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    auto* application = qobject_cast<quimbrell::Application*>(QCoreApplication::instance());
    QVERIFY(application);
    Fake_platform platform;
    // The fake platform records error texts instead of showing them. It is unset again before the
    // local object goes out of scope.
    application->Set_platform(&platform);
    Failing_object failing(failure);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);  // caught for this one event
    QCoreApplication::sendEvent(&failing, &event);  // and the next is handled the same way
    application->Set_platform(nullptr);
    QCOMPARE(platform.Errors(), QStringList({shown, shown}));

    Fake_platform guarded;
    // Outside the event loop, Run_guarded must turn the same failure into the same text, once.
    quimbrell::Run_guarded(guarded, [&] { failing.event(&event); });
    QCOMPARE(guarded.Errors(), QStringList({shown}));
}

void Shell_test::information_box_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("Enter, short text") << int(Qt::Key_Return) << "Готово";
    // Forty repeats make a text far wider than the screen. The check below needs the label wrapped
    // to at most half the available screen width.
    QTest::newRow("Esc, long text") << int(Qt::Key_Escape) << QString("Очень длинное сообщение ").repeated(40);
}

// The watch callback runs while the box is open. It reads the box's title, buttons, label width
// and position, then closes the box with the row's key so that Show_information_box can return.
void Shell_test::information_box() {
    QFETCH(int, key);
    QFETCH(QString, text);
    Modal_watch watch;
    QString title;
    QStringList buttons;
    int label_width = 0;
    QPoint centre_offset;
    watch.On_next([&](QWidget* box) {
        title = box->windowTitle();
        buttons = Button_texts(box);
        label_width = box->findChild<QLabel*>()->width();
        centre_offset = box->geometry().center() - box->screen()->availableGeometry().center();
        QTest::keyClick(box, Qt::Key(key));
    });
    quimbrell::Show_information_box(nullptr, text);  // returns once the key closed it
    // Exactly one box must have opened, and the watch records it as Information_message.
    QCOMPARE(watch.seen, QStringList({"Information_message"}));
    QCOMPARE(title, QStringLiteral("Quimbrell"));
    QCOMPARE(buttons, QStringList({"OK"}));
    QVERIFY(label_width <= QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
    // An offset of two pixels or less each way counts as centred on the screen's available area,
    // which allows for rounding when the size is halved.
    QVERIFY(qAbs(centre_offset.x()) <= 2 && qAbs(centre_offset.y()) <= 2);
}

void Shell_test::confirmation_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    // Enter presses the default button, which must be Да. Esc must answer Нет, so a dismissed
    // question is never taken as consent.
    QTest::newRow("Enter takes the default Да") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc is Нет") << int(Qt::Key_Escape) << false;
}

void Shell_test::confirmation() {
    QFETCH(int, key);
    QFETCH(bool, answer);
    Modal_watch watch;
    QString title;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    watch.On_next([&](QWidget* box) {
        auto* message_box = qobject_cast<QMessageBox*>(box);
        title = box->windowTitle();
        buttons = Button_texts(box);
        icon = message_box->icon();
        QCOMPARE(message_box->defaultButton()->text(), QStringLiteral("Да"));
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(quimbrell::Ask_yes_no(nullptr, QStringLiteral("Продолжить?")), answer);
    QCOMPARE(title, QStringLiteral("Внимание!"));
    QCOMPARE(icon, QMessageBox::Question);
    // The buttons are sorted so the check does not depend on the order the style lays them out in.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Да", "Нет"}));
}

void Shell_test::error_box_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void Shell_test::error_box() {
    QFETCH(int, key);
    Modal_watch watch;
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    watch.On_next([&](QWidget* box) {
        auto* message_box = qobject_cast<QMessageBox*>(box);
        title = box->windowTitle();
        text = message_box->text();
        icon = message_box->icon();
        buttons = Button_texts(box);
        QTest::keyClick(box, Qt::Key(key));
    });
    // The text holds markup-like characters and already ends in a full stop. The box must show it
    // exactly as given, with nothing added.
    quimbrell::Show_error_box(nullptr, QStringLiteral("Сбой <b>."));  // returns once the key closed it
    QCOMPARE(watch.seen, QStringList({"Error_display"}));
    QCOMPARE(title, QStringLiteral("Quimbrell"));
    QCOMPARE(text, QStringLiteral("Сбой <b>."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QStringList({"OK"}));
}

void Shell_test::boxes_give_the_focus_back_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("information message") << "information";
    QTest::newRow("confirmation") << "confirmation";
    QTest::newRow("error display") << "error";
}

// Opens the same box four times over a window whose second field holds the focus. After each box
// closes, the window must be active again and the focus back on that same field.
void Shell_test::boxes_give_the_focus_back() {
    QFETCH(QString, box);
    QWidget window;
    window.setGeometry(100, 100, 200, 80);
    // This first line edit is there so that focus merely landing on the window's first field fails
    // the check.
    new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    // From here on, the watch closes every box as it opens, so each call below returns by itself.
    Modal_watch watch;  // closes each box as it opens
    for (int round = 0; round < 4; ++round) {  // the same box, again and again
        if (box == QLatin1String("information")) quimbrell::Show_information_box(&window, QStringLiteral("Готово"));
        if (box == QLatin1String("confirmation")) quimbrell::Ask_yes_no(&window, QStringLiteral("Продолжить?"));
        if (box == QLatin1String("error")) quimbrell::Show_error_box(&window, QStringLiteral("Сбой."));
        // QTRY_COMPARE polls because the window may be reactivated only after further events once
        // the box has closed.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), second);
    }
    QCOMPARE(watch.seen.size(), 4);
}

void Shell_test::time_format_without_zone_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kept");
    // The zone letter t is dropped together with its neighbouring blank, whether it comes last or
    // first. Text inside quotes is literal and kept, so in HH'h't only the final unquoted t goes.
    // A format with no t is returned as it is.
    QTest::newRow("Russian") << "H:mm:ss t" << "H:mm:ss";
    QTest::newRow("English") << "h:mm:ss AP t" << "h:mm:ss AP";
    QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
    QTest::newRow("quoted t kept") << "HH'h't" << "HH'h'";
    QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
}

void Shell_test::time_format_without_zone() {
    QFETCH(QString, format);
    QFETCH(QString, kept);
    QCOMPARE(quimbrell::Time_format_without_zone(format), kept);
}

// Checks the desktop platform against the real system. The separator must equal
// QUIMBRELL_EXPECTED_SEPARATOR, or '.' when that is unset, and the application folder must hold
// this test binary. File_exists must resolve relative names against the current directory set
// through the platform.
void Shell_test::desktop_platform_basics() {
    quimbrell::Desktop_platform platform;
    QCOMPARE(platform.Decimal_separator(), qEnvironmentVariable("QUIMBRELL_EXPECTED_SEPARATOR", "."));
    QVERIFY(QFileInfo(platform.Application_folder() + "/quimbrell_app_tests").isFile());
    QVERIFY(!platform.Long_time_text().isEmpty());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString before = platform.Current_directory();
    platform.Set_current_directory(folder.path());
    QCOMPARE(QDir(platform.Current_directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    // A folder bearing the help file's name must not count as the file.
    QDir(folder.path()).mkdir(QStringLiteral("Help for Quimbrell.chm"));
    QVERIFY(!platform.File_exists(QStringLiteral("Help for Quimbrell.chm")));  // a folder is no file
    QFile file(folder.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(platform.File_exists(QStringLiteral("a.txt")));  // relative to the current directory
    QVERIFY(!platform.File_exists(QStringLiteral("b.txt")));
    // /dev/full is a character device, not a regular file, yet File_exists must report it present.
    QVERIFY(platform.File_exists(QStringLiteral("/dev/full")));  // a device is there: overwriting it asks first
    // Restores the working directory before the temporary folder is removed, so the process is not
    // left inside a deleted folder.
    platform.Set_current_directory(before);
}
