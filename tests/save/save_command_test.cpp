// SPDX-License-Identifier: MIT
// The Save command with a scripted dialog and confirmations and real files.
#include "app/save_command.h"
#include "expected_report.h"
#include "file_helpers.h"
#include "support/fake_platform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace save_tests {
namespace {

using quimbrell::Save_command;

// Converts the seven UTF-8 texts into the QString array that Save_command::Run takes. The count of
// 7 is fixed here, and every test passes exactly seven inputs and seven labels.
std::array<QString, 7> Q(const Texts& texts) {
    std::array<QString, 7> out;
    for (std::size_t i = 0; i < 7; ++i) out[i] = QString::fromStdString(texts[i]);
    return out;
}

// This text is compared whole against what the platform recorded for a file that cannot be
// created, so any change of wording in the command must also be made here.
const QString create_failed =
    "Невозможно создать файл. Возможно, Вы пытаетесь перезаписать файл, защищённый от записи.";
// The text expected for a failed write. In FailuresShowTheirMessage the "/dev/full" case produces
// it.
const QString write_failed =
    "Невозможно записать содержимое файла. Возможно, Вы пытаетесь записать файл на полностью заполненный "
    "носитель информации.";
// Differs from every report, so the tests can tell a kept file from a replaced one by its bytes.
const std::string old_content = "an earlier report\r\n";

// Each test gets a fresh temporary folder and a fresh fake platform. The command is built on that
// platform, so platform must stay declared before command.
class Save_command_test : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Fake_platform platform;
    Save_command command{platform};

    // Fixes the separator the fake platform reports, so the expected reports below are built for
    // '.'.
    void SetUp() override { platform.decimal_separator = QStringLiteral("."); }
    void TearDown() override {
        // After each test, anything left in the fake platform's unanswered list fails the test,
        // and those entries are printed one per line.
        EXPECT_TRUE(platform.unanswered.isEmpty()) << platform.unanswered.join('\n').toStdString();
    }

    QString In_dir(const QString& name) const { return dir.filePath(name); }
    // One run of the command with the dialog answering `path` (nothing: cancel).
    void Save(std::optional<QString> path, const Texts& inputs = One_link_inputs(),
              const Texts& labels = One_link_labels()) {
        // Scripts exactly one dialog answer per run; std::nullopt stands for pressing Cancel.
        platform.save_paths.push_back(std::move(path));
        command.Run(nullptr, Q(inputs), Q(labels));
        // Both queues must be empty afterwards. A leftover path means the dialog never opened, and
        // a leftover answer means a scripted confirmation was never asked.
        EXPECT_TRUE(platform.save_paths.empty());
        EXPECT_TRUE(platform.answers.empty()) << "a scripted confirmation was not asked";
    }
};

// Checks each field of the single dialog request exactly, including the offered path, which has no
// suffix.
TEST_F(Save_command_test, DialogIsAskedForATextFileNamedSaveQuimbrell) {
    Save(std::nullopt);
    ASSERT_EQ(platform.save_requests.size(), 1u);
    const auto& request = platform.save_requests[0];
    EXPECT_EQ(request.title, "Сохранение исходных данных и результатов расчёта");
    EXPECT_EQ(request.filters, (QStringList{"Текстовые документы (*.txt)", "Все файлы (*)"}));
    EXPECT_EQ(request.default_suffix, "txt");
    EXPECT_EQ(request.offered_path, "Save Quimbrell");
}

// Cancel must leave no trace: no question, no message, no file. It must also leave the offered
// path at its default.
TEST_F(Save_command_test, CancelWritesAndShowsNothing) {
    Save(std::nullopt);
    EXPECT_TRUE(platform.Confirmations().isEmpty());
    EXPECT_TRUE(platform.Messages().isEmpty());
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
    EXPECT_EQ(command.Offered_path(), "Save Quimbrell");
}

TEST_F(Save_command_test, NewFileGetsTheReportSilently) {
    // The path does not exist yet, so no overwrite question is scripted; an unexpected question
    // would surface in TearDown.
    Save(In_dir("Save Quimbrell.txt"));
    EXPECT_EQ(Read_file(In_dir("Save Quimbrell.txt")), Expected_report(One_link_inputs(), One_link_labels()));
    EXPECT_TRUE(platform.Confirmations().isEmpty());
    EXPECT_TRUE(platform.Messages().isEmpty());
    EXPECT_TRUE(platform.Errors().isEmpty());
}

// With all fields and results at their all-zero texts, the file's size and layout are checked
// apart from the expected-report builder.
TEST_F(Save_command_test, AllZeroReportIs1028BytesIn24Lines) {
    Save(In_dir("zero.txt"), All_zero(), All_zero());
    const auto bytes = Read_file(In_dir("zero.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, Expected_report(All_zero(), All_zero()));
    EXPECT_EQ(bytes->size(), 1028u);
    EXPECT_EQ(Report_line(*bytes, 5), "");
    EXPECT_EQ(Report_line(*bytes, 15), "");
    EXPECT_EQ(Report_line(*bytes, 24), std::string(65, '-'));
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
}

// The texts go into the file exactly as the window holds them: nothing is
// checked, trimmed or interpreted.
TEST_F(Save_command_test, TextsAreWrittenExactlyAsTheyStand) {
    // Each case pairs a set of inputs with a set of labels, and both are written verbatim.
    const struct {
        const char* what;
        Texts inputs;
        Texts labels;
    } cases[] = {
        {"blanks and separators", {" 5", "0,1 ", "  27  ", "5.3", "8 000", "2", "1"}, One_link_labels()},
        {"percent signs and format directives", {"5%", "%s%n%d", "%%", "%1", "\\n", "2", "1"}, One_link_labels()},
        {"letters and rejected numbers", {"abc", "-0.1", "1e99", "пять", "Ё ё", "7", "0"}, One_link_labels()},
        {"empty fields", {"", "", "", "", "", "", ""}, All_zero()},
        {"fixed result texts", One_link_inputs(),
         {"менее 0,005", "50.00", "менее 0,000001", "0.0338", "2240", "5.0943", "50.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case description becomes the file name, so no two runs hit the same file and no
        // overwrite question is asked.
        const QString path = In_dir(QString("%1.txt").arg(c.what));
        Save(path, c.inputs, c.labels);
        EXPECT_EQ(Read_file(path), Expected_report(c.inputs, c.labels));
    }
    EXPECT_TRUE(platform.Messages().isEmpty());
}

// Two lines spelled out byte by byte, independent of the expected-file builder.
TEST_F(Save_command_test, EmptyFieldGivesTwoBlanksBeforeTheUnit) {
    // Only the fourth and sixth inputs (indices 3 and 5) are emptied, and the defaults from
    // One_link_labels are kept.
    Texts inputs = One_link_inputs();
    inputs[3] = "";
    inputs[5] = "";
    Save(In_dir("empty.txt"), inputs);
    const auto bytes = Read_file(In_dir("empty.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Report_line(*bytes, 10), "\xD2\xEE\xEA \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE8:  \xC0");
    EXPECT_EQ(Report_line(*bytes, 12), To_1251("Число фаз источника питания фильтра:") + " ");
}

TEST_F(Save_command_test, OverwriteAnsweredNoLeavesTheFileByteForByte) {
    const QString path = In_dir("old.txt");
    ASSERT_TRUE(Put_file(path, old_content));
    // One scripted "no" for the overwrite question; Save checks that it was consumed.
    platform.answers = {false};
    Save(path);
    // The question holds the full path, then a space, then "?".
    EXPECT_EQ(platform.Confirmations(), QStringList{"Перезаписать существующий файл " + path + " ?"});
    EXPECT_EQ(Read_file(path), old_content);
    EXPECT_EQ(Entries(dir.path()), QStringList{"old.txt"});
    EXPECT_TRUE(platform.Messages().isEmpty());
}

TEST_F(Save_command_test, OverwriteAnsweredYesReplacesTheFile) {
    const QString path = In_dir("old.txt");
    ASSERT_TRUE(Put_file(path, old_content));
    platform.answers = {true};
    Save(path);
    EXPECT_EQ(platform.Confirmations().size(), 1);
    EXPECT_EQ(Read_file(path), Expected_report(One_link_inputs(), One_link_labels()));
    EXPECT_TRUE(platform.Messages().isEmpty());
}

// Four dialog runs: the offered path follows the last chosen path, even when the overwrite was
// declined, and a cancel does not reset it.
TEST_F(Save_command_test, LastChosenPathIsOfferedAgainAlsoAfterNo) {
    const QString first = In_dir("first.txt");
    const QString second = In_dir("second.txt");
    ASSERT_TRUE(Put_file(second, old_content));

    Save(first);
    platform.answers = {false};
    // The declined overwrite still makes second the path offered next time.
    Save(second);  // answered "Нет"
    Save(std::nullopt);
    Save(std::nullopt);

    ASSERT_EQ(platform.save_requests.size(), 4u);
    EXPECT_EQ(platform.save_requests[0].offered_path, "Save Quimbrell");
    EXPECT_EQ(platform.save_requests[1].offered_path, first);
    EXPECT_EQ(platform.save_requests[2].offered_path, second);
    EXPECT_EQ(platform.save_requests[3].offered_path, second);  // a cancel keeps it
}

TEST_F(Save_command_test, FailuresShowTheirMessage) {
    ASSERT_TRUE(Put_file(In_dir("plain.txt"), old_content));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Each case names a path, whether an overwrite question comes first, and the one message
    // expected.
    const struct {
        const char* what;
        QString path;
        bool asks;  // an existing file: the confirmation comes first
        QString message;
    } cases[] = {
        {"a folder that does not exist", In_dir("missing/report.txt"), false, create_failed},
        {"a path through a regular file", In_dir("plain.txt/report.txt"), false, create_failed},
        {"a folder counts as no file", In_dir("folder"), false, create_failed},
        {"a full medium", "/dev/full", true, write_failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Records are cleared per case, so the counts below cover only this run.
        platform.Clear_records();
        // Only the "/dev/full" case asks. It exists and is no folder, so the question comes before
        // the write.
        if (c.asks) platform.answers = {true};
        Save(c.path);
        EXPECT_EQ(platform.Confirmations().size(), c.asks ? 1 : 0);
        EXPECT_EQ(platform.Messages(), QStringList{c.message});
    }
    // After all four failures, the plain file keeps its bytes and the folder still holds just its
    // two entries.
    EXPECT_EQ(Read_file(In_dir("plain.txt")), old_content);
    EXPECT_EQ(Entries(dir.path()), (QStringList{"folder", "plain.txt"}));
}

}  // namespace
}  // namespace save_tests
