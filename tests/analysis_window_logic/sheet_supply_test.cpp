// SPDX-License-Identifier: MIT
// The design sheet's supply run: quimbrell-calc's arguments from a design's
// settings, as the calculator takes them (one diode, only the options that
// --supply knows, the texts after "--").
#include "analysis_window/sheet_supply.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

namespace quimbrell::analysis_window {
namespace {

// The separator and the seven field texts are fixed, so between cases only the settings differ.
Sheet_request Request(Setting_pairs supply, Setting_pairs analysis) {
    Sheet_request r;
    r.decimal_separator = QStringLiteral(",");
    r.field_texts = {QStringLiteral("7"), QStringLiteral("0,04"), QStringLiteral("50"), QStringLiteral("3"),
                     QStringLiteral("50"), QStringLiteral("2"), QStringLiteral("-5")};
    r.supply_settings = std::move(supply);
    r.analysis_settings = std::move(analysis);
    return r;
}

// What follows the fixed start and comes before the fixed end.
QStringList Options_given(const QStringList& arguments) {
    // The fixed start is the separator and --supply. The fixed end is json output with waveforms,
    // 8000 points at most, progress, then "--" and the seven field texts in order.
    const QStringList start = {"--decimal-separator", ",", "--supply"};
    const QStringList end = {"--format", "json", "--waveforms", "--max-points", "8000", "--progress", "--",
                             "7", "0,04", "50", "3", "50", "2", "-5"};
    EXPECT_EQ(arguments.mid(0, start.size()), start);
    EXPECT_EQ(arguments.mid(arguments.size() - end.size()), end);
    // Returns what lies between the two fixed parts. With the 3-item start and 14-item end, 21
    // arguments leave the 4 in the middle.
    return arguments.mid(start.size(), arguments.size() - start.size() - end.size());
}

// The expected options follow the calculator's order, not the settings' order: the first case
// gives diode first, yet --diode comes last. diode-model replaces diode, empty or unknown settings
// are dropped, and of the analysis settings the tolerances are dropped.
TEST(Sheet_supply_arguments, Take_the_design_s_options_as_the_calculator_does) {
    const struct {
        const char* name;
        Setting_pairs supply, analysis;
        QStringList options;
    } cases[] = {
        {"the tab's settings, in the options' order",
         {{"diode", "schottky"}, {"rectifier", "centre-tap"}, {"secondary-voltage", "auto"},
          {"reservoir-capacitance", "0,000047"}},
         {},
         {"--rectifier", "centre-tap", "--secondary-voltage", "auto", "--reservoir-capacitance", "0,000047",
          "--diode", "schottky"}},
        {"a model is the diode, whatever 'diode' says",
         {{"diode", "silicon"}, {"diode-model", "IS=1e-9 N=1.8"}},
         {},
         {"--diode-model", "IS=1e-9 N=1.8"}},
        {"empty texts and unknown keys are not options",
         {{"rectifier", "bridge"}, {"mains-frequency", ""}, {"colour", "red"}},
         {},
         {"--rectifier", "bridge"}},
        {"the analysis options that --supply takes, not the tolerances",
         {{"rectifier", "bridge"}},
         {{"series", "E12"}, {"choke-resistance", "0,5"}, {"esr", "0,01"}, {"capacitor-tolerance", "-20:20"},
          {"inductor-tolerance", "-10:10"}, {"variant", "standard"}},
         {"--rectifier", "bridge", "--series", "E12", "--choke-resistance", "0,5", "--esr", "0,01", "--variant",
          "standard"}},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches the case name to any failure inside the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Options_given(Sheet_supply_arguments(Request(c.supply, c.analysis))), c.options);
    }
}

}  // namespace
}  // namespace quimbrell::analysis_window
