// SPDX-License-Identifier: MIT
#include "analysis/netlist.h"

#include "analysis/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace quimbrell::analysis {

namespace {

// As printf's "%.4g" in the C locale, whatever the program's locale (a
// window program runs in the user's, where it may write "0,008842").
std::string Brief(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    return std::string(buffer, result.ptr);
}

// A value the design holds in single precision as the shortest text that
// reads back to that float ("2133.3333", not the double's "2133.333251953125");
// any other value as the shortest text of its double.
std::string Value(double value, float held, Netlist_values values) {
    if (values == Netlist_values::Exact || value != static_cast<double>(held)) return Shortest_text(value);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, held);
    return std::string(buffer, result.ptr);
}
std::string Value(float held, Netlist_values values) { return Value(held, held, values); }

std::string Node(int link, int links) { return link == 0 ? "in" : link == links ? "out" : "n" + std::to_string(link); }

void Line(std::string& out, const Netlist_element& e) { out += e.name + " " + e.node_plus + " " + e.node_minus + " " + e.value + "\n"; }

void Line(std::string& out, std::initializer_list<std::string> fields) {
    std::string separator;
    for (const std::string& field : fields) {
        out += separator + field;
        separator = " ";
    }
    out += '\n';
}

}  // namespace

std::vector<Netlist_element> Ladder_elements(const Ladder& ladder, const std::string& inductance,
                                             const std::string& capacitance) {
    const auto number = Shortest_text;
    std::vector<Netlist_element> elements;
    for (int link = 1; link <= ladder.links; ++link) {
        const std::string index = std::to_string(link), from = Node(link - 1, ladder.links),
                          node = Node(link, ladder.links);
        if (ladder.choke_resistance > 0) {
            elements.push_back({"L" + index, from, "l" + index, inductance});
            elements.push_back({"RL" + index, "l" + index, node, number(ladder.choke_resistance)});
        } else {
            elements.push_back({"L" + index, from, node, inductance});
        }
        if (ladder.esr > 0) {
            elements.push_back({"C" + index, node, "c" + index, capacitance});
            elements.push_back({"RESR" + index, "c" + index, "0", number(ladder.esr)});
        } else {
            elements.push_back({"C" + index, node, "0", capacitance});
        }
        if (ladder.Damped()) {
            elements.push_back({"RD" + index, node, "d" + index, number(ladder.damping_resistance)});
            elements.push_back({"CD" + index, "d" + index, "0", number(ladder.damping_capacitance)});
        }
    }
    return elements;
}

std::optional<std::string> Netlist(const Analysis& analysis, Variant variant, Netlist_values values) {
    const auto circuit = Variant_ladder(analysis, variant);
    if (!circuit) return std::nullopt;
    const Ladder& ladder = *circuit;
    const Input_set& in = analysis.filter.Inputs;
    const double ripple_frequency = analysis.design.ripple_frequency_hz;
    const auto number = Shortest_text;
    const Filter_design& design = analysis.filter;
    const std::string inductance = Value(ladder.inductance, design.Inductance, values),
                      capacitance = Value(ladder.capacitance, design.Capacitance, values);

    std::string out;
    out += "* Quimbrell LC smoothing filter, " + std::string(Variant_name(variant)) + " variant\n";
    out += "* " + std::to_string(ladder.links) + (ladder.links == 1 ? " link" : " links") + ": choke " +
           Brief(ladder.inductance) + " H";
    if (ladder.choke_resistance > 0) out += " (" + Brief(ladder.choke_resistance) + " Ohm)";
    out += ", capacitor " + Brief(ladder.capacitance) + " F";
    if (ladder.esr > 0) out += " (ESR " + Brief(ladder.esr) + " Ohm)";
    out += " per link\n";
    if (ladder.Damped())
        out += "* damping: " + Brief(ladder.damping_resistance) + " Ohm in series with " +
               Brief(ladder.damping_capacitance) + " F across each capacitor\n";
    out += "* source " + Brief(in.Dc_voltage) + " V DC with a ripple of " + Brief(in.Ripple_in) + " V at " +
           Brief(ripple_frequency) + " Hz (" + Brief(in.Phase_count) + " x " + Brief(in.Ripple_frequency) +
           " Hz); load " + Brief(ladder.load_resistance) + " Ohm\n";
    out += "* target: at most " + Brief(in.Ripple_out) + " V of ripple at the output (node out)\n";

    Line(out, {"V1", "in", "0", "DC", Value(in.Dc_voltage, values), "AC", "1",
               "SIN(" + Value(in.Dc_voltage, values) + " " + Value(in.Ripple_in, values) + " " +
                   number(ripple_frequency) + ")"});
    for (const Netlist_element& element : Ladder_elements(ladder, inductance, capacitance)) Line(out, element);
    Line(out, {"Rload", "out", "0", Value(ladder.load_resistance, design.Load_resistance, values)});

    // The transient run: long enough for the ripple to settle (twenty ripple
    // periods, twenty periods of the lowest resonance, ten decay times of the
    // slowest-dying peak, whichever is longest), a hundred steps per ripple period.
    const double lowest_resonance = std::sin(std::numbers::pi / (2 * (2 * ladder.links + 1))) /
                                    (std::numbers::pi * std::sqrt(ladder.inductance * ladder.capacitance));
    double stop = 20 / std::min(ripple_frequency, lowest_resonance);
    for (const Peak& peak : Find_peaks(ladder, analysis.range_from_hz, analysis.range_to_hz).peaks)
        stop = std::max(stop, 10 * Decay_time(ladder, peak));
    const double step = 1 / (100 * ripple_frequency);
    // With the .print lines a batch run (ngspice -b) prints what it simulated;
    // ngspice then keeps only what they name unless told to keep everything.
    // "all" alone beside .print lines makes ngspice warn that it cannot parse
    // the printed node; naming that node too keeps everything without a warning.
    out += ".save all v(out)\n";
    Line(out, {".ac", "dec", "100", number(analysis.range_from_hz), number(analysis.range_to_hz)});
    out += ".print ac vdb(out) vp(out)\n";
    Line(out, {".tran", number(step), number(stop), "0", number(step)});
    out += ".print tran v(out)\n";
    out += ".end\n";
    return out;
}

}  // namespace quimbrell::analysis
