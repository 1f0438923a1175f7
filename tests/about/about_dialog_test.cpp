// SPDX-License-Identifier: MIT
// The About dialog: its texts, layout, clock, link and the pictures that close it.
#include "app/Unit_About_program.h"
#include "app/Unit_Quimbrell.h"
#include "app/help_commands.h"
#include "support/fake_platform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Splitting at every '\n' keeps empty lines as empty elements, so the line counts below include
// the blank separator lines.
QStringList Lines(const QPlainTextEdit* memo) { return memo->toPlainText().split(u'\n'); }

// Runs the dialog modally, as the main window does, and calls the action
// once the modal loop is running; gives back the dialog's result.
int Exec_with(TAbout_program& dialog, const std::function<void()>& action) {
    // The zero-delay timer can only fire once exec() has started its modal loop, so the action
    // runs inside it. Using the dialog as the context drops the action if the dialog is gone
    // first. exec() returns only after something inside the action closes the dialog.
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

// Clicks with no modifiers at the centre of the widget's own rectangle, in local coordinates.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// Delivers every event posted so far and every event those post in turn:
// a marker posted at low priority arrives only after all events of normal
// priority, including the ones posted while it waits. No time has to pass.
void Deliver_posted_events() {
    // The marker lives on this function's stack and reacts only to the User event. Every other
    // event goes to the base class.
    class Marker : public QObject {
    public:
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            arrived = true;
            return true;
        }
        bool arrived = false;
    } marker;
    // The loop spins without waiting on a timer and ends as soon as the marker's event has been
    // handled.
    QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority);
    while (!marker.arrived) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

// One Fake_platform is shared by all test functions. cleanup runs after each one and clears its
// records, so counts such as Messages().size() == 1 refer to a single test.
class About_dialog_test : public QObject {
    Q_OBJECT
    Fake_platform platform_;

private slots:
    void cleanup() { platform_.Clear_records(); }

    void description_text_line_for_line() {
        TAbout_program dialog(platform_);
        const QStringList lines = Lines(dialog.About_program_Memo1);
        QCOMPARE(lines.size(), 9);
        const QStringList fixed = {
            " О программе.",
            " Перед Вами русская версия программы «Quimbrell 5.0.0.0», позволяющая рассчитывать ",
            "Г-образные сглаживающие фильтры на реактивных элементах, предназначенные для ",
            " ",
            " ",
            "",
        };
        QCOMPARE(lines.mid(0, 6), fixed);
        // The makers' sentence opens with a blank on line 7 and ends with a full stop on line 8.
        QVERIFY(lines[6].startsWith(u' '));
        QVERIFY(lines[6].contains(QStringLiteral("разработчики проекта")));
        QVERIFY(lines[7].endsWith(u'.'));
        // This line is built from Site_address, so a new address changes both the expected text
        // and the dialog's text.
        QCOMPARE(lines[8], QStringLiteral(" Web site: ") + quimbrell::Site_address().toString());
    }

    // This compares all sixteen lines exactly, including the empty line between the two groups.
    // Each line's leading and trailing blanks count.
    void requirements_text_line_for_line() {
        TAbout_program dialog(platform_);
        const QStringList expected = {
            " Системные требования.",
            " Рекомендуемые требования к оборудованию.",
            " Компьютер с процессором семейств Intel® Pentium® / Celeron® или совместимым с ними ",
            "процессором, тактовая частота которого составляет не менее 200 МГц, или более мощным.",
            " Оперативная память: 32 Мбайт.",
            " Свободное место на диске: 2 Мбайт.",
            " Видеоплата и монитор с разрешением не менее 800 x 600 точек.",
            " Клавиатура, мышь или другое указательное устройство.",
            "",
            " Рекомендуемые требования к системному программному обеспечению.",
            " Операционная система Microsoft Windows© 98 Second Edition, Microsoft Windows© Millennium, ",
            "Windows© 2000 Professional, Windows© XP Home Edition, Windows© XP Professional, Windows© ",
            "2003 Server, Windows© Vista Starter, Windows© Vista Home Basic, Windows© Vista Home Premium, ",
            "Windows© Vista Business, Windows© Vista Enterprise, Windows© Vista Ultimate.",
            " Так как программа имеет русскоязычный интерфейс, операционная система должна ",
            "обеспечивать необходимую языковую поддержку.",
        };
        QCOMPARE(Lines(dialog.About_program_Memo2), expected);
    }

    void window_properties() {
        QWidget owner;
        TAbout_program dialog(platform_, &owner);
        QCOMPARE(dialog.objectName(), QStringLiteral("About_program"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(dialog.statusTip(), QStringLiteral("О программе"));
        QVERIFY(dialog.isModal());
        // Fixed client area, no maximise button.
        QCOMPARE(dialog.size(), QSize(536, 341));
        QCOMPARE(dialog.minimumSize(), QSize(536, 341));
        QCOMPARE(dialog.maximumSize(), QSize(536, 341));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(dialog.autoFillBackground());
        const QList<QSize> icon_sizes = dialog.windowIcon().availableSizes();
        QVERIFY2(icon_sizes.contains(QSize(16, 16)), "the dialog's 16x16 icon is missing");
        // Centred on the desktop.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // (within the width of the window frame, which is not known before showing)
        const QPoint offset = dialog.geometry().center() - dialog.screen()->availableGeometry().center();
        const int frame = dialog.frameGeometry().width() - dialog.width() + dialog.frameGeometry().height() -
                          dialog.height();
        QVERIFY2(offset.manhattanLength() <= frame + 2,
                 qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
    }

    // In each row, an empty hint means the control has neither a status tip nor a tool tip. A
    // cursor of -1 means the cursor shape is not checked.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("cursor");
        QTest::newRow("right arrowhead") << "About_program_Image1" << QRect(136, 280, 49, 49)
                                         << "Закрыть окно" << int(Qt::PointingHandCursor);
        QTest::newRow("left arrowhead") << "About_program_Image2" << QRect(352, 280, 49, 49)
                                        << "Закрыть окно" << int(Qt::PointingHandCursor);
        QTest::newRow("description") << "About_program_Memo1" << QRect(8, 8, 521, 97) << "" << -1;
        QTest::newRow("requirements") << "About_program_Memo2" << QRect(8, 112, 521, 129) << "" << -1;
        QTest::newRow("site link") << "About_program_StaticText2" << QRect(144, 245, 249, 23)
                                   << "Посетить сайт автора" << int(Qt::PointingHandCursor);
        QTest::newRow("clock") << "About_program_StaticText1" << QRect(192, 288, 153, 35) << "Системное время"
                               << int(Qt::CrossCursor);
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, hint);
        QFETCH(int, cursor);
        TAbout_program dialog(platform_);
        auto* control = dialog.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), &dialog);
        // Geometry is compared in the parent's coordinates, so each control must be a direct child
        // of the dialog, as the line before requires.
        QCOMPARE(control->geometry(), geometry);
        // The status bar shows statusTip; where a control has none, the dialog's own.
        QCOMPARE(control->statusTip(), hint);
        QCOMPARE(control->toolTip(), hint);
        if (cursor >= 0) QCOMPARE(int(control->cursor().shape()), cursor);
    }

    void pictures_are_drawn_centred() {
        TAbout_program dialog(platform_);
        for (QLabel* picture : {dialog.About_program_Image1, dialog.About_program_Image2}) {
            QVERIFY2(!picture->pixmap().isNull(), qPrintable(picture->objectName()));
            // Each 43×43 picture is centred in a 49×49 label, leaving 3 px on every side. The
            // device-independent size keeps this check independent of the screen's scale factor.
            QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(43, 43));
            QCOMPARE(picture->alignment(), Qt::AlignCenter);
        }
    }

    void link_and_clock_fonts() {
        TAbout_program dialog(platform_);
        const QLabel* link = dialog.About_program_StaticText2;
        const QLabel* clock = dialog.About_program_StaticText1;
        QCOMPARE(link->text(), quimbrell::Site_address().toString());
        QCOMPARE(link->font().pixelSize(), 16);
        QVERIFY(link->font().bold() && link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(clock->font().pixelSize(), 27);
        QVERIFY(!clock->font().bold());
        QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        // A Times-like face with Cyrillic letters is really found, not a fallback.
        const QStringList serif = {"Times New Roman", "Liberation Serif"};
        // QFontInfo reports the family actually resolved, not the one requested, so a fallback
        // face would fail this check.
        QVERIFY2(serif.contains(QFontInfo(link->font()).family()), qPrintable(QFontInfo(link->font()).family()));
        QVERIFY(QFontMetrics(clock->font()).inFontUcs4(U'В'));
        // The site address fits the link's width.
        QVERIFY(QFontMetrics(link->font()).horizontalAdvance(link->text()) <= link->width());
    }

    void clock_shows_time_after_a_tick() {
        // The two times cover a one-digit and a two-digit hour, so the label shows the platform's
        // text as given.
        for (const QString& time : {QStringLiteral("9:05:07"), QStringLiteral("23:59:59")}) {
            // Every opening is a fresh dialog whose clock starts again at "Время".
            platform_.time_text = time;
            TAbout_program dialog(platform_);
            QCOMPARE(dialog.About_program_StaticText1->text(), QStringLiteral("Время"));
            QCOMPARE(dialog.About_program_Timer1->interval(), 1000);
            QVERIFY(dialog.About_program_Timer1->isActive());
            // With a 1000 ms interval, the first tick should arrive well within the 5 s timeout.
            QTRY_COMPARE_WITH_TIMEOUT(dialog.About_program_StaticText1->text(), time, 5000);
            // and it follows the clock.
            platform_.time_text = QStringLiteral("0:00:00");
            QTRY_COMPARE_WITH_TIMEOUT(dialog.About_program_StaticText1->text(), QStringLiteral("0:00:00"), 5000);
        }
    }

    void each_picture_closes_the_modal_dialog_data() {
        QTest::addColumn<QString>("picture");
        QTest::newRow("right arrowhead") << "About_program_Image1";
        QTest::newRow("left arrowhead") << "About_program_Image2";
    }

    void each_picture_closes_the_modal_dialog() {
        QFETCH(QString, picture);
        QWidget owner;
        // The owner is shown so that the dialog opens modally over a visible window. The modal
        // state is then checked from inside the running exec loop.
        owner.show();
        TAbout_program dialog(platform_, &owner);
        bool was_modal = false;
        const int result = Exec_with(dialog, [&] {
            was_modal = QApplication::activeModalWidget() == &dialog &&
                        dialog.windowModality() == Qt::ApplicationModal;
            Click(dialog.findChild<QWidget*>(picture));
        });
        QVERIFY(was_modal);
        // Closing by a picture counts as a rejection and opens no link.
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(platform_.urls.isEmpty());
    }

    void link_opens_the_site_and_the_dialog_stays() {
        TAbout_program dialog(platform_);
        bool still_open = false;
        Exec_with(dialog, [&] {
            Click(dialog.About_program_StaticText2);
            // whatever the click set off has run by now, a close included
            Deliver_posted_events();
            still_open = dialog.isVisible();
            // This ends exec(); without a closing click, the test would never return.
            Click(dialog.About_program_Image1);
        });
        QVERIFY(still_open);
        QCOMPARE(platform_.urls, QList<QUrl>{quimbrell::Site_address()});
        QVERIFY(platform_.Messages().isEmpty() && platform_.Errors().isEmpty());
    }

    void link_without_a_browser_says_so_and_the_dialog_stays() {
        // The fake's next attempt to open a link reports that no program was found.
        platform_.outcomes = {quimbrell::Open_outcome::No_program};
        TAbout_program dialog(platform_);
        bool still_open = false;
        Exec_with(dialog, [&] {
            Click(dialog.About_program_StaticText2);
            still_open = dialog.isVisible();
            Click(dialog.About_program_Image2);
        });
        QVERIFY(still_open);
        // Exactly one message is expected, naming both the address and the install command.
        QCOMPARE(platform_.Messages().size(), 1);
        QVERIFY(platform_.Messages().first().contains(quimbrell::Site_address().toString()));
        QVERIFY(platform_.Messages().first().contains(QStringLiteral("sudo apt install firefox-esr")));
    }

    // While the dialog is open the main window's shortcuts do nothing; once
    // it is closed they work again.
    void main_window_shortcuts_do_nothing_while_open() {
        TQuimbrell window(platform_);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList triggered;
        // Every action's trigger records its object name, so any shortcut that fired while the
        // dialog was open would show up in the list.
        for (QAction* action : window.findChildren<QAction*>())
            connect(action, &QAction::triggered, &window, [&triggered, action] { triggered << action->objectName(); });

        QPointer<QWidget> about;
        QString about_name;
        QStringList other_windows;
        bool open_after_keys = false, about_active = false;
        // Presses the main window's shortcuts at it while the dialog is open, then closes the dialog.
        const auto press_shortcuts = [&] {
            // This requires the dialog to be both the active window and the application's active
            // modal widget.
            about_active = QTest::qWaitForWindowActive(about) && QApplication::activeModalWidget() == about;
            // The list includes Ctrl+F1, the key that opened the dialog. A second About window
            // caused by it would be caught by the watcher and reported.
            const std::pair<int, Qt::KeyboardModifiers> keys[] = {
                {Qt::Key_F9, {}}, {Qt::Key_F7, {}}, {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_Q, Qt::ControlModifier},
                {Qt::Key_Delete, {}}, {Qt::Key_F4, {}}, {Qt::Key_F5, {}}, {Qt::Key_F6, {}}, {Qt::Key_F1, {}},
                {Qt::Key_F2, {}}, {Qt::Key_F3, {}}, {Qt::Key_F1, Qt::ControlModifier}};
            // Key clicks are delivered at once; what they post runs here.
            for (const auto& [key, modifiers] : keys)
                QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key), modifiers);
            Deliver_posted_events();
            open_after_keys = about->isVisible();
            // Rejecting ends the modal loop that the main window's command started, which lets
            // keyClick at the bottom return.
            qobject_cast<QDialog*>(about)->reject();
        };
        // The first About window to show up is the dialog under test; any other
        // one (a second About) is noted and closed.
        QTimer watch;
        // Every 20 ms the watcher scans the visible top-level windows other than the main window
        // and the one already noted. Only the first one found is handed to press_shortcuts, with
        // that window as the timer's context.
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* shown : QApplication::topLevelWidgets()) {
                if (!shown->isVisible() || shown == about || shown == &window) continue;
                if (about_name.isEmpty()) {
                    about = shown;
                    about_name = shown->objectName();
                    QTimer::singleShot(0, about, press_shortcuts);
                } else if (auto* dialog = qobject_cast<QDialog*>(shown)) {
                    other_windows << dialog->objectName();
                    dialog->reject();
                }
            }
        });
        watch.start(20);
        // This call returns only after the dialog's modal loop has ended inside the command. The
        // checks below therefore run after the dialog has closed.
        QTest::keyClick(window.windowHandle(), Qt::Key_F1, Qt::ControlModifier);

        QCOMPARE(about_name, QStringLiteral("About_program"));
        QVERIFY(about_active);
        // The QPointer becomes null once the dialog object is deleted, so this proves the command
        // did not keep it alive.
        QVERIFY2(about.isNull(), "the dialog outlived its command");
        QVERIFY(open_after_keys);
        // Only the action that opened the dialog fired; none of the twelve keys pressed while it
        // was open did.
        QCOMPARE(triggered, QStringList{QStringLiteral("Menu_About_the_program")});
        QVERIFY2(other_windows.isEmpty(), qPrintable(other_windows.join(u',')));
        QVERIFY(platform_.Confirmations().isEmpty());
        QVERIFY(platform_.save_requests.empty());
        QVERIFY(platform_.Messages().isEmpty() && platform_.Errors().isEmpty());
        QVERIFY(platform_.Documents().isEmpty());
        QVERIFY(platform_.urls.isEmpty());

        // The same keys reach the window again once the dialog is gone.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A single confirmation shows that a main-window shortcut is handled again once the dialog
        // has closed.
        QTest::keyClick(window.windowHandle(), Qt::Key_F4);
        QCOMPARE(platform_.Confirmations().size(), 1);
    }

    void memos_are_read_only_but_copyable() {
        TAbout_program dialog(platform_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPlainTextEdit* memo = dialog.About_program_Memo1;
        // Showing the dialog gives focus to the first memo.
        QCOMPARE(QApplication::focusWidget(), memo);
        const QString before = memo->toPlainText();
        QTest::keyClicks(memo, QStringLiteral("xyz"));
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClick(memo, Qt::Key_Backspace);
        // Typing, Delete and Backspace leave the text as it was, so the memo is read-only.
        QCOMPARE(memo->toPlainText(), before);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        // Select all followed by copy puts the whole text on the clipboard.
        QCOMPARE(QApplication::clipboard()->text(), before);
        // Tab moves between the two memos.
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.About_program_Memo2);
        QTest::keyClick(dialog.About_program_Memo2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), memo);
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The included .moc file is required because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(About_dialog_test)
#include "about_dialog_test.moc"
