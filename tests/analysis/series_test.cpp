// SPDX-License-Identifier: MIT
// Standard series values and capacitor voltage ratings.
#include "analysis/series.h"
#include "analysis/stress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quimbrell::analysis {
namespace {

struct Snap_case {
    double value;
    Series series;
    double expected;  // written as the decimal it stands for
};

class Standard_values : public testing::TestWithParam<Snap_case> {};

TEST_P(Standard_values, SnapUpToTheSeries) {
    const auto& c = GetParam();
    EXPECT_EQ(c.expected, Standard_value(c.value, c.series)) << c.value << " in " << Series_name(c.series);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Standard_values,
    testing::Values(
        // A series value stays, also at the decade edges, where a floating
        // logarithm of 0.001 or 1000 may land on either side of the integer.
        Snap_case{1e-3, Series::E12, 1e-3}, Snap_case{1000, Series::E6, 1000}, Snap_case{0.1, Series::E24, 0.1},
        Snap_case{1e-5, Series::E6, 1e-5}, Snap_case{4.7e-6, Series::E12, 4.7e-6}, Snap_case{560e-6, Series::E12, 560e-6},
        Snap_case{0.33, Series::E6, 0.33}, Snap_case{9.1, Series::E24, 9.1}, Snap_case{1e-12, Series::E12, 1e-12},
        // Just above a series value: the next one, across a decade edge too.
        Snap_case{std::nextafter(1e-3, 1.0), Series::E12, 1.2e-3}, Snap_case{std::nextafter(4.7e-6, 1.0), Series::E6, 6.8e-6},
        Snap_case{std::nextafter(4.7e-6, 1.0), Series::E12, 5.6e-6}, Snap_case{std::nextafter(4.7e-6, 1.0), Series::E24, 5.1e-6},
        Snap_case{std::nextafter(68.0, 100.0), Series::E6, 100}, Snap_case{std::nextafter(91.0, 100.0), Series::E24, 100},
        Snap_case{8.3, Series::E12, 10}, Snap_case{9.2, Series::E24, 10}, Snap_case{0.0994, Series::E6, 0.1},
        // Just below one: that one.
        Snap_case{std::nextafter(1e-3, 0.0), Series::E6, 1e-3}, Snap_case{std::nextafter(10.0, 0.0), Series::E12, 10},
        // The single-precision value nearest to 0.01 H lies below 0.01: 0.01 H.
        Snap_case{static_cast<double>(0.01f), Series::E12, 0.01},
        Snap_case{0.0088419411, Series::E12, 0.01}, Snap_case{0.0088419411, Series::E24, 0.0091},
        Snap_case{529.37e-6, Series::E12, 560e-6}, Snap_case{529.37e-6, Series::E6, 680e-6},
        Snap_case{1.234e5, Series::E24, 1.3e5}));

// Every entry of every series, in every decade a filter part may need: the
// entry stays, and a value just above the entry before it snaps to it. The
// series are written out here as IEC 60063 states them, and each value is
// read from its decimal text, so a wrong or missing entry in the program's
// table fails its own row.
struct Series_statement {
    Series series;
    const char* entries;  // one decade, as printed in the standard
};

const Series_statement Written_series[] = {
    {Series::E6, "1.0 1.5 2.2 3.3 4.7 6.8"},
    {Series::E12, "1.0 1.2 1.5 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2"},
    {Series::E24, "1.0 1.1 1.2 1.3 1.5 1.6 1.8 2.0 2.2 2.4 2.7 3.0 3.3 3.6 3.9 4.3 4.7 5.1 5.6 6.2 6.8 7.5 8.2 9.1"},
};

TEST(Standard_series, EveryEntryInEveryDecade) {
    for (const auto& [series, entries] : Written_series) {
        std::istringstream words(entries);
        const std::vector<std::string> decade{std::istream_iterator<std::string>(words), {}};
        double previous = 0;
        for (int exponent = -9; exponent <= 3; ++exponent)
            for (const std::string& entry : decade) {
                const double value = std::stod(entry + "e" + std::to_string(exponent));
                SCOPED_TRACE(testing::Message() << Series_name(series) << " " << entry << "e" << exponent);
                EXPECT_EQ(value, Standard_value(value, series));
                if (previous > 0) {
                    EXPECT_EQ(value, Standard_value(std::nextafter(previous, HUGE_VAL), series));
                }
                EXPECT_EQ(value, Standard_value(std::nextafter(value, 0.0), series));
                previous = value;
            }
    }
}

TEST(Series_names, ReadBack) {
    for (Series s : {Series::E6, Series::E12, Series::E24}) EXPECT_EQ(s, Series_named(Series_name(s)));
    EXPECT_FALSE(Series_named("E48"));
    EXPECT_FALSE(Series_named("e12"));
}

// The usual aluminium electrolytic voltage ratings, written out: every one
// is its own rating, and a hair above the one before it is it too.
TEST(Capacitor_ratings, EveryRatingOfTheList) {
    const double ratings[] = {6.3, 10, 16, 25, 35, 50, 63, 80, 100, 160, 200, 250, 315, 350, 400, 450, 500, 630, 800, 1000};
    double previous = 0;
    for (const double rating : ratings) {
        EXPECT_EQ(rating, Capacitor_rating(rating));
        EXPECT_EQ(rating, Capacitor_rating(std::nextafter(previous, HUGE_VAL))) << "just above " << previous;
        previous = rating;
    }
    EXPECT_FALSE(Capacitor_rating(std::nextafter(1000.0, HUGE_VAL)));
}

TEST(Capacitor_ratings, SmallestRatingNotBelowTheVoltage) {
    const std::pair<double, std::optional<double>> cases[] = {
        {0, 6.3}, {6.3, 6.3}, {6.31, 10}, {61.6, 63}, {63, 63}, {315.5, 350}, {999.9, 1000}, {1000, 1000},
        {1000.01, std::nullopt}};
    for (const auto& [voltage, rating] : cases) EXPECT_EQ(rating, Capacitor_rating(voltage)) << voltage;
}

}  // namespace
}  // namespace quimbrell::analysis
