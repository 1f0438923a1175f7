// SPDX-License-Identifier: MIT
// The pieces a long mode of quimbrell-calc writes its answer with: a stop
// signal at any point of a streamed file ends the process at once and
// leaves the folder as it was; the thinning keeps every peak it watches.
#include "cli/output_stream.h"
#include "cli/stop_signals.h"
#include "cli/waveform_output.h"
#include "support/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

namespace quimbrell::test {
namespace {

using cli::File_output;
using cli::Point_selection;
using cli::Stop_on_signals;
using testing_support::Read_file;
using testing_support::Temporary_folder;
using testing_support::Write_file;

// Far more than one piece of the stream, so that part of it is on the medium.
const std::string Line(1000, 'x');
constexpr int Lines = 500;

struct Stop_case {
    const char* name;
    int signal;
    bool existing;  // an old file at the path, replaced (--force) at the end
};
void PrintTo(const Stop_case& c, std::ostream* os) { *os << c.name; }

class Stop_while_writing : public testing::TestWithParam<Stop_case> {};

// The signal comes from the writing loop itself, halfway through the
// content: the process ends with 128 + the signal, and the folder holds
// what it held before: the old file untouched, or nothing.
TEST_P(Stop_while_writing, EndsAtOnceAndLeavesTheFolderAsItWas) {
    const Stop_case& c = GetParam();
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    if (c.existing) Write_file(path, "old");
    EXPECT_EXIT(
        {
            const Stop_on_signals stop;
            File_output file(path, true, "CSV file");
            if (!file.Opened()) std::_Exit(1);
            for (int i = 0; i < Lines; ++i) {
                if (i == Lines / 2) std::raise(c.signal);
                file.Put(Line);
            }
            std::_Exit(file.Finish() ? 0 : 1);
        },
        testing::ExitedWithCode(128 + c.signal), "");
    EXPECT_EQ(std::vector<std::string>(c.existing ? 1 : 0, "w.csv"), folder.Names());
    if (c.existing) {
        EXPECT_EQ("old", Read_file(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, Stop_while_writing,
                         testing::Values(Stop_case{"SIGINT_new_file", SIGINT, false},
                                         Stop_case{"SIGTERM_replacing", SIGTERM, true},
                                         Stop_case{"SIGHUP_replacing", SIGHUP, true},
                                         Stop_case{"SIGQUIT_new_file", SIGQUIT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the content is complete and durable, a stop no longer undoes it: the
// file takes its name and the process ends as it would have.
TEST(Stop_while_publishing, IsHeldBackAndTheFileIsWhole) {
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    Write_file(path, "old");
    EXPECT_EXIT(
        {
            const Stop_on_signals stop;
            File_output file(path, true, "CSV file");
            file.Put("time_s\n0\n");
            Stop_on_signals::Hold_from_now_on();  // as File_output::Finish does before publishing
            std::raise(SIGTERM);
            std::_Exit(file.Finish() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ("time_s\n0\n", Read_file(path));
    EXPECT_EQ(std::vector<std::string>{"w.csv"}, folder.Names());
}

// Without the stop, the same stream is the whole content.
TEST(File_output, WritesEveryPieceInOrder) {
    Temporary_folder folder;
    const std::string path = folder / "w.csv";
    File_output file(path, false, "CSV file");
    ASSERT_TRUE(file.Opened());
    std::string expected;
    for (int i = 0; i < Lines; ++i) {
        file.Put(std::to_string(i) + Line);
        expected += std::to_string(i) + Line;
    }
    file.Put_number(0.1);
    file.Put_number(NAN, true);
    ASSERT_TRUE(file.Finish());
    EXPECT_EQ(expected + "0.1null", Read_file(path));
}

// A curve with a sharp peak and a sharp dip at odd places, and a second
// curve with its own.
struct Curves {
    std::vector<double> a, b;
    explicit Curves(std::size_t n) : a(n), b(n) {
        for (std::size_t i = 0; i < n; ++i) {
            a[i] = std::sin(0.001 * static_cast<double>(i));
            b[i] = std::cos(0.0003 * static_cast<double>(i));
        }
        a[n / 3 + 7] = 5;
        a[2 * n / 3 + 1] = -5;
        b[n - 2] = 9;
    }
};

TEST(Point_selection, ThinsToTheLimitKeepingEveryWatchedPeak) {
    struct Case {
        std::size_t count, max_points;
    };
    for (const Case c : {Case{400'000, 8000}, Case{123'457, 100}, Case{5000, 4999}, Case{5000, 5000}, Case{30, 100}}) {
        SCOPED_TRACE(std::to_string(c.count) + " points, at most " + std::to_string(c.max_points));
        const Curves curves(c.count);
        const Point_selection kept = Point_selection::Thinned(c.count, {&curves.a, &curves.b}, c.max_points);
        ASSERT_LE(kept.Size(), std::max(c.max_points, c.count <= c.max_points ? c.count : 0));
        EXPECT_EQ(0u, kept[0]);
        EXPECT_EQ(c.count - 1, kept[kept.Size() - 1]);
        std::vector<bool> present(c.count);
        for (std::size_t k = 0; k < kept.Size(); ++k) {
            if (k) {
                ASSERT_LT(kept[k - 1], kept[k]);
            }
            present[kept[k]] = true;
        }
        EXPECT_TRUE(present[c.count / 3 + 7]);
        EXPECT_TRUE(present[2 * c.count / 3 + 1]);
        EXPECT_TRUE(present[c.count - 2]);
        if (c.count <= c.max_points) {
            EXPECT_EQ(c.count, kept.Size());
        } else {
            EXPECT_GT(kept.Size(), c.max_points / 2);  // the limit is used, not wasted
        }
    }
}

}  // namespace
}  // namespace quimbrell::test
