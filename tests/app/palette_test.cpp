// SPDX-License-Identifier: MIT
// Light and dark palettes (a dark desktop theme): the schematic and the About
// dialog stay readable, and keep their classic look in a light palette.
#include "palette_test.h"

#include "app/Unit_About_program.h"
#include "app/Unit_Quimbrell.h"
#include "app/shape_widgets.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A dark theme's colours, as a dark desktop theme hands them to Qt.
QPalette Dark_palette() {
    QPalette dark;
    const QColor ground(46, 46, 46), text(238, 238, 236);
    for (const auto role : {QPalette::Window, QPalette::Button}) dark.setColor(role, ground);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) dark.setColor(role, text);
    dark.setColor(QPalette::Link, QColor(120, 174, 237));
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    return dark;
}

bool Close_to(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24
           && std::abs(a.blue() - b.blue()) <= 24;
}

}  // namespace

void Palette_test::init() { saved_ = QApplication::palette(); }

void Palette_test::cleanup() { QApplication::setPalette(saved_); }

void Palette_test::schematic_reads_on_its_panel_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void Palette_test::schematic_reads_on_its_panel() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(Dark_palette());
    const QPalette palette = QApplication::palette();
    Fake_platform platform;
    TQuimbrell window(platform);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* panel = window.findChild<quimbrell::Rounded_shape*>(QStringLiteral("Quimbrell_Shape4"));
    QCOMPARE(panel->Fill(), palette.color(QPalette::Button));
    // The lines and lettering are in the text colour (black in a light
    // palette), none of them in black on a dark panel.
    const QImage schematic = window.findChild<QWidget*>(QStringLiteral("Quimbrell_Image1"))->grab().toImage();
    int in_text_colour = 0, black = 0;
    for (int y = 0; y < schematic.height(); ++y)
        for (int x = 0; x < schematic.width(); ++x) {
            const QColor pixel = schematic.pixelColor(x, y);
            in_text_colour += Close_to(pixel, palette.color(QPalette::WindowText));
            black += Close_to(pixel, Qt::black);
        }
    QVERIFY2(in_text_colour > 1000, qPrintable(QString::number(in_text_colour)));
    if (dark) QCOMPARE(black, 0);
    if (!dark) QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
}

void Palette_test::about_dialog_follows_the_palette_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("link");
    QTest::addColumn<QColor>("clock");
    QTest::newRow("light palette: white, blue link, navy clock")
        << false << QColor(Qt::white) << QColor(0, 0, 255) << QColor(0, 0, 128);
    const QPalette dark = Dark_palette();
    QTest::newRow("dark palette: its own ground and colours")
        << true << dark.color(QPalette::Base) << dark.color(QPalette::Link) << dark.color(QPalette::Text);
}

void Palette_test::about_dialog_follows_the_palette() {
    QFETCH(bool, dark);
    QFETCH(QColor, ground);
    QFETCH(QColor, link);
    QFETCH(QColor, clock);
    if (dark) QApplication::setPalette(Dark_palette());
    Fake_platform platform;
    TAbout_program dialog(platform);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.palette().color(QPalette::Window), ground);
    QCOMPARE(dialog.About_program_StaticText2->palette().color(QPalette::WindowText), link);
    QCOMPARE(dialog.About_program_StaticText1->palette().color(QPalette::WindowText), clock);
    // The arrowheads lie on the dialog's ground, with no white square around them.
    const QImage arrow = dialog.About_program_Image1->grab().toImage();
    for (const QPoint corner : {QPoint(1, 1), QPoint(arrow.width() - 2, arrow.height() - 2)})
        QCOMPARE(arrow.pixelColor(corner), ground);
    // The texts of the memos read on their ground.
    const QPalette memo = dialog.About_program_Memo1->palette();
    QCOMPARE(memo.color(QPalette::Text).lightness() > 128, dark);
    QCOMPARE(memo.color(QPalette::Base).lightness() > 128, !dark);
}
