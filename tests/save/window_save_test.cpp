// SPDX-License-Identifier: MIT
// Save from the main window: the texts the window holds after an example,
// a calculation and an edit reach the file as they stand.
#include "app/Unit_Quimbrell.h"
#include "expected_report.h"
#include "file_helpers.h"
#include "support/fake_platform.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace save_tests {
namespace {

// The window is built on platform, so platform must be declared first. Each test gets its own
// temporary folder for the saved files.
class Window_save_test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Fake_platform platform;
    TQuimbrell window{platform};

    // SetUp fails if the window never becomes active, so no test sends its key presses to an
    // inactive window.
    void SetUp() override {
        platform.decimal_separator = QStringLiteral(".");
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        EXPECT_TRUE(platform.unanswered.isEmpty()) << platform.unanswered.join('\n').toStdString();
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window, static_cast<Qt::Key>(key), modifiers);
    }
    // F4 loads the example only after a confirmation. One yes is scripted, and the assert checks
    // that it was consumed.
    void Load_one_link_example() {
        platform.answers.push_back(true);
        Press(Qt::Key_F4);
        ASSERT_TRUE(platform.answers.empty()) << "F4 asked no confirmation";
    }
    // Queues the dialog's answer, presses Ctrl+S, then returns whatever Read_file finds at that
    // path.
    std::optional<std::string> Save_with_ctrl_s(const QString& name) {
        platform.save_paths.push_back(dir.filePath(name));
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(platform.save_paths.empty()) << "Ctrl+S opened no save dialog";
        return Read_file(dir.filePath(name));
    }
};

TEST_F(Window_save_test, ReportAfterExampleAndCalculateHoldsInputsAndResults) {
    Load_one_link_example();
    Press(Qt::Key_F9);
    EXPECT_EQ(Save_with_ctrl_s("calculated.txt"), Expected_report(One_link_inputs(), One_link_labels()));
    EXPECT_TRUE(platform.Messages().isEmpty()) << platform.Messages().join('\n').toStdString();
    EXPECT_EQ(platform.save_requests.back().offered_path, "Save Quimbrell");
}

// After a calculation, appending "0" to Edit3 gives the text in inputs[2] below. The expected
// results then fall back to the all-zero texts.
TEST_F(Window_save_test, ReportAfterAnEditHasZeroForEveryResult) {
    Load_one_link_example();
    Press(Qt::Key_F9);
    auto* edit3 = window.findChild<QLineEdit*>("Edit3");
    ASSERT_NE(edit3, nullptr);
    edit3->setFocus();
    edit3->setCursorPosition(edit3->text().size());
    // The cursor was moved to the end first, so the typed "0" is appended rather than inserted.
    QTest::keyClicks(edit3, "0");

    Texts inputs = One_link_inputs();
    inputs[2] = "270";
    EXPECT_EQ(Save_with_ctrl_s("edited.txt"), Expected_report(inputs, All_zero()));
}

// With no example and no calculation, both the fields and the results hold the all-zero texts.
TEST_F(Window_save_test, ReportBeforeAnyCalculationHasZeroResults) {
    EXPECT_EQ(Save_with_ctrl_s("fresh.txt"), Expected_report(All_zero(), All_zero()));
}

}  // namespace
}  // namespace save_tests
