// SPDX-License-Identifier: MIT
// The analysis of a designed filter: does the real ladder meet the ripple
// target, what corrects it, which standard parts to buy, what they must
// stand, how to damp its resonances and how many links suit best.
//
// Beside the calculation, never instead of it: the seven results stay the
// method's answer. Everything here is pure and free of window code.
#pragma once

#include "analysis/ladder.h"
#include "analysis/peaks.h"
#include "analysis/series.h"
#include "core/calculation.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quimbrell::analysis {

inline constexpr std::string_view Link_count_message =
    "Анализ возможен только для целого числа звеньев от 1 до 50.";
inline constexpr std::string_view Parasitic_resistance_message =
    "Сопротивление обмотки дросселя и ESR конденсатора должны быть неотрицательными конечными числами.";

inline constexpr int Largest_link_count = 50;
inline constexpr int Table_link_counts = 8;  // the link-count table covers 1..8

// A part's tolerance in percent of its value: from `low` to `high`.
struct Tolerance_range {
    double low_pct = 0;
    double high_pct = 0;
};

struct Options {
    double choke_resistance = 0;  // Ohm per choke
    double esr = 0;               // Ohm per capacitor
    Series series = Series::E12;
    Tolerance_range capacitor_tolerance{-20, 20};
    Tolerance_range inductor_tolerance{-10, 10};
};

// The largest ripple at m·f with every capacitor ×capacitance_factor and
// every choke ×inductance_factor, over the tolerance grid (Worst_case in tolerance.h).
struct Worst_case {
    double ripple_out_v = 0;
    double capacitance_factor = 1;
    double inductance_factor = 1;
    bool meets_target = false;
};

// The design as the calculation stores it, and the frequency it targets.
struct Design {
    int links = 0;
    double inductance_h = 0;
    double capacitance_f = 0;
    double load_resistance_ohm = 0;
    double resonant_frequency_hz = 0;
    double ripple_frequency_hz = 0;  // m × f: the frequency q = (m·Ω)²·L·C − 1 is made for
    bool resonance_warning = false;
};

struct Check {
    double ripple_out_v = 0;  // A_in·|H(f_r)|
    double attenuation = 0;   // 1 / |H(f_r)|
    bool meets_target = false;
};

// The reading that takes the entered frequency as the ripple's own.
struct Entered_frequency_check {
    double frequency_hz = 0;
    double ripple_out_v = 0;
};

struct Correction {
    double factor = 1;  // every capacitor k·C
    double capacitance_f = 0;
    double ripple_out_v = 0;
    Worst_case worst;  // over the tolerances
};

// The smallest series values ≥ L and ≥ the corrected C (≥ C without a
// correction), stepped up the series until the worst case over the
// tolerances meets the target: for each inductance step (0…6) the
// capacitance steps 0…6, the first pair that does it. When none does, the
// unstepped values.
struct Standard_values {
    Series series = Series::E12;
    double inductance_h = 0;
    double capacitance_f = 0;
    double ripple_out_v = 0;
    bool meets_target = false;
    int inductance_steps = 0;
    int capacitance_steps = 0;
    Worst_case worst;
};

// Of the corrected design (the design itself when there is no correction),
// link by link from the source side.
enum class Rating_basis { Steady, Power_on };

struct Stress {
    double capacitor_voltage_peak_v = 0;            // DC plus ripple amplitude, largest over the capacitors
    std::vector<double> capacitor_ripple_current_a_rms;
    std::vector<double> choke_current_peak_a;       // DC plus ripple amplitude
    double switch_on_peak_v = 0;  // the highest capacitor voltage after U is switched on (no ripple)
    // The smallest rating ≥ 1.1 (mains +10 %) × the larger of the steady and
    // the switch-on peak, and which of the two decided it; none above 1000 V.
    std::optional<double> capacitor_rating_v;
    Rating_basis capacitor_rating_basis = Rating_basis::Steady;
    double no_load_voltage_v = 0;  // the peak of the m-pulse waveform whose mean is U
    std::optional<double> capacitor_rating_no_load_v;  // ≥ 1.1 × that, without a bleeder
    // The largest load resistance at which the design's L keeps the choke
    // current continuous, and its power at U; none for one phase.
    std::optional<double> bleeder_resistance_ohm;
    std::optional<double> bleeder_power_w;
};

// The best damping resistance for one ratio Cd / C.
struct Damping_option {
    double capacitance_ratio = 0;
    double resistance_ohm = 0;
    double peak_gain_db = 0;
};

// The damping with parts one can buy: Rd the nearest E24 value, Cd the next
// value of the series up, checked again.
struct Damping_parts {
    double resistance_ohm = 0;
    double capacitance_f = 0;
    double peak_gain_db = 0;
    double resistor_power_w = 0;
};

// A series Rd–Cd branch across every capacitor of the corrected design.
struct Damping {
    double resistance_ohm = 0;
    double capacitance_f = 0;  // ratio × the corrected C: 4, or the smallest within 1 dB of 4
    double peak_gain_db = 0;
    double peak_frequency_hz = 0;
    double ripple_out_v = 0;
    double resistor_power_w = 0;  // of the hottest damping resistor, at the ripple
    std::vector<Damping_option> options;  // Cd / C = 1, 2, 4
    Damping_parts standard;
};

enum class Warning_code {
    Capacitance_impractical,  // a capacitor over 100 000 µF
    Current_impractical,      // a ripple current or choke peak over 10 × the load current
    Rating_needs_stack,       // a rating over 450 V
    Ringing,                  // the highest peak over +6 dB
    Mains_resonance,          // m ≥ 3, a peak within ±20 % of f or 2·f
    Single_phase_half_wave,   // m = 1
    No_load_rise,             // choke input: the output rises at light load
};

// A warning with the figure that raised it (F, A, V, dB, Hz, –, V by code).
struct Warning {
    Warning_code code = Warning_code::No_load_rise;
    double value = 0;
};

// One row of the link-count table: the same inputs with another number of links.
struct Table_row {
    int links = 0;
    std::optional<std::string_view> fault;  // the calculation's message; nothing else is set then
    double inductance_h = 0;
    double capacitance_f = 0;
    bool resonance_warning = false;
    double ripple_out_v = 0;
    std::optional<double> corrected_factor;
    std::optional<double> corrected_capacitance_f;
    std::optional<double> stored_energy_j;  // links × (½·L·I² + ½·C_corrected·U²)
    // The worst case over the tolerances of the corrected row's standard
    // values, stepped up the series as for the analysis' standard values.
    std::optional<double> worst_ripple_out_v;
    bool meets_target_worst_case = false;
    std::vector<Warning_code> warnings;
};

struct Analysis {
    Filter_design filter;  // the calculation behind it, with its results
    Options options;
    Design design;
    Check check;
    std::optional<Entered_frequency_check> check_at_entered_frequency;  // none when m = 1
    double range_from_hz = 0;  // the response range: f0 / 100 ...
    double range_to_hz = 0;    // ... to 100 × f_r
    std::vector<Peak> peaks;   // local maxima above 0 dB, ascending in frequency
    Peak highest;              // the highest |H| over the range
    std::optional<Correction> corrected;  // none when no factor up to 1000 does it
    Standard_values standard;
    Stress stress;
    Damping damping;
    Worst_case worst;          // of the design over the tolerances
    double load_current_a = 0;  // U / (R + n·R_L): the DC current that flows
    double output_dc_v = 0;     // U·R / (R + n·R_L)
    double choke_loss_w = 0;    // per choke: I²·R_L
    std::vector<Warning> warnings;
    std::vector<Table_row> links_table;  // 1..8 links
    // Of the rows whose standard values meet the target in the worst case
    // after correction and that warn of nothing but the no-load rise and the
    // ringing the damping cures (nor the calculation of a resonance), the
    // fewest links whose stored energy is within 25 % of the least among them.
    std::optional<int> recommended_links;
};

std::string_view Rating_basis_name(Rating_basis basis);  // "steady", "switch_on"
std::string_view Warning_code_name(Warning_code code);  // "capacitance_impractical", ...
// The English text of a warning, with its figure.
std::string Warning_text(const Warning& warning);

using Analysis_outcome = std::variant<Analysis, Message>;

// Reads the seven texts by the rules and messages of Calculate and analyses
// the design. A message: any reading message, the link-count message (the
// ladder needs a whole number of links from 1 to 50), the parasitic
// resistance message, or the calculation fault. The resonance warning does
// not stop the analysis: it is design.resonance_warning.
Analysis_outcome Analyse(const Input_texts& texts, Decimal_separator separator, const Options& options = {});

// The four circuits the analysis speaks of.
enum class Variant { Design, Corrected, Standard, Damped };
std::string_view Variant_name(Variant variant);  // "design", "corrected", "standard", "damped"
std::optional<Variant> Variant_named(std::string_view name);

// The circuit of a variant; nothing for Corrected when there is no correction.
std::optional<Ladder> Variant_ladder(const Analysis& analysis, Variant variant);

struct Response_point {
    double frequency_hz = 0;
    double gain_db = 0;
    double phase_deg = 0;  // of V_out / V_source, in (−180, 180]
};

// `points` log-spaced points over the response range (both ends included;
// one point: the lower end); empty when the variant has no circuit.
std::vector<Response_point> Response_curve(const Analysis& analysis, Variant variant, int points = 400);

}  // namespace quimbrell::analysis
