// SPDX-License-Identifier: MIT
// The analysis of a designed filter: does the real ladder meet the ripple
// target, what corrects it, which standard parts to buy, what they must
// stand, how to damp its resonances and how many links suit best.
//
// Beside the calculation, never instead of it: the seven results stay the
// method's answer. Everything here is pure and free of window code.
#pragma once

#include "calculation.h"
#include "ladder.h"
#include "peaks.h"
#include "series.h"

#include <optional>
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

struct Options {
    double choke_resistance = 0;  // Ohm per choke
    double esr = 0;               // Ohm per capacitor
    Series series = Series::E12;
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
};

struct Standard_values {
    Series series = Series::E12;
    double inductance_h = 0;   // the smallest series value ≥ L
    double capacitance_f = 0;  // the smallest series value ≥ the corrected C (≥ C without a correction)
    double ripple_out_v = 0;
    bool meets_target = false;
};

// Of the corrected design (the design itself when there is no correction),
// link by link from the source side.
struct Stress {
    double capacitor_voltage_peak_v = 0;            // DC plus ripple amplitude, largest over the capacitors
    std::optional<double> capacitor_rating_v;       // the smallest rating ≥ 1.2 × that; none above 1000 V
    std::vector<double> capacitor_ripple_current_a_rms;
    std::vector<double> choke_current_peak_a;       // DC plus ripple amplitude
};

// A series Rd–Cd branch across every capacitor of the corrected design.
struct Damping {
    double resistance_ohm = 0;
    double capacitance_f = 0;  // 4 × the corrected C
    double peak_gain_db = 0;
    double peak_frequency_hz = 0;
    double ripple_out_v = 0;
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
    std::vector<Table_row> links_table;  // 1..8 links
    std::optional<int> recommended_links;
};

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
