// SPDX-License-Identifier: MIT
#include "simulation/supply_deck.h"

#include "analysis/number_format.h"

#include <algorithm>
#include <cctype>
#include <numbers>

namespace quimbrell::simulation {

namespace {

using supply::Rectifier_type;
using analysis::Shortest_text;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Names the filter does not use.
class Fresh_names {
public:
    explicit Fresh_names(std::vector<std::string> used) : used_(std::move(used)) {}
    std::string operator()(const std::string& base) {
        std::string word = base;
        for (int k = 1; std::find(used_.begin(), used_.end(), Lower(word)) != used_.end(); ++k)
            word = base + "_" + std::to_string(k);
        used_.push_back(Lower(word));
        return word;
    }

private:
    std::vector<std::string> used_;
};

struct Winding {
    std::string minus;  // the neutral (or the bridge's other terminal)
    std::string plus;   // the terminal the diodes see
    double phase_deg;
};

}  // namespace

std::vector<double> Winding_phases(Rectifier_type type) {
    switch (type) {
        case Rectifier_type::Half_wave: return {90};
        case Rectifier_type::Centre_tap: return {90, -90};
        case Rectifier_type::Bridge: return {90};
        case Rectifier_type::Star:
        case Rectifier_type::Bridge6: return {90, -30, -150};
        case Rectifier_type::Twelve_pulse: return {90, -30, -150, 60, -60, -180};
    }
    return {};
}

double Supply_largest_step(const supply::Supply& s) {
    // A hundred steps per ripple period up to four pulses a period, 400 per
    // mains period above that (the commutations get their own steps), and
    // 200 per mains period for the half-wave rectifier.
    const int m = std::clamp(supply::Traits(s.type).phases, 2, 4);
    return 1 / (100.0 * m * s.mains_frequency_hz);
}

std::string Supply_transient_command(const supply::Supply& s, double stop, long max_points) {
    const double step = Supply_largest_step(s);
    // ngspice reserves memory for stop / print step points before it starts.
    const double print_step = std::max(step, stop / static_cast<double>(max_points));
    return "tran " + Shortest_text(print_step) + " " + Shortest_text(stop) + " 0 " + Shortest_text(step) + " uic";
}

Supply_deck Build_supply_deck(const supply::Supply& s, const Filter_netlist& filter) {
    Supply_deck deck;
    auto& lines = deck.Lines;
    auto& v = deck.Vectors;
    lines.push_back("* Quimbrell supply: " + std::string(supply::Traits(s.type).name) + " rectifier and filter");
    Fresh_names fresh(filter.Names);

    // The filter as written, its source dropped and its load kept.
    lines.insert(lines.end(), filter.Kept_lines.begin(), filter.Kept_lines.end());
    for (const auto& e : filter.Inductors) {
        lines.push_back(e.Name + " " + e.Node_plus + " " + e.Node_minus + " " + e.Value + e.Rest);
        v.Choke_names.push_back(e.Name);
        v.Choke_currents.push_back(Lower(e.Name) + "#branch");
    }
    std::string reservoir;
    if (s.reservoir_capacitance_f) {
        reservoir = fresh("Creservoir");
        lines.push_back(reservoir + " in 0 " + Shortest_text(*s.reservoir_capacitance_f));
        v.Capacitor_names.push_back(reservoir);
        v.Capacitor_plus.push_back("in");
        v.Capacitor_minus.push_back("0");
        v.Capacitor_currents.push_back("@" + Lower(reservoir) + "[i]");
    }
    for (const auto& e : filter.Capacitors) {
        lines.push_back(e.Name + " " + e.Node_plus + " " + e.Node_minus + " " + e.Value + e.Rest);
        v.Capacitor_names.push_back(e.Name);
        v.Capacitor_plus.push_back(e.Node_plus);
        v.Capacitor_minus.push_back(e.Node_minus);
        v.Capacitor_currents.push_back("@" + Lower(e.Name) + "[i]");
    }
    lines.push_back("Rload " + filter.Load_plus + " " + filter.Load_minus + " " + Shortest_text(filter.Load_resistance));

    // The windings: a sine source, then the winding's resistance and
    // leakage inductance where they are given.
    const std::vector<double> phases = Winding_phases(s.type);
    std::vector<Winding> windings;
    const std::string amplitude = Shortest_text(std::numbers::sqrt2 * s.secondary_voltage_v);
    const auto add_winding = [&](const std::string& minus, double phase) {
        const std::string tag = std::to_string(windings.size() + 1);
        const std::string source = fresh("Vw" + tag);
        std::string node = fresh("w" + tag + "s");
        lines.push_back(source + " " + node + " " + minus + " DC 0 SIN(0 " + amplitude + " " +
                        Shortest_text(s.mains_frequency_hz) + " 0 0 " + Shortest_text(phase) + ")");
        if (s.winding_resistance_ohm > 0) {
            const std::string next = fresh("w" + tag + "r");
            lines.push_back(fresh("Rw" + tag) + " " + node + " " + next + " " + Shortest_text(s.winding_resistance_ohm));
            node = next;
        }
        if (s.leakage_inductance_h > 0) {
            // The leakage inductance with a resistance of 10^3 times its
            // reactance at the mains frequency across it: a winding's own
            // losses, which give the inductance's current a way on when its
            // diodes turn off (without one the time step collapses there).
            const std::string next = fresh("w" + tag);
            const std::string l = Shortest_text(s.leakage_inductance_h);
            lines.push_back(fresh("Lw" + tag) + " " + node + " " + next + " " + l);
            lines.push_back(fresh("Rwl" + tag) + " " + node + " " + next + " " +
                            Shortest_text(1e3 * 2 * std::numbers::pi * s.mains_frequency_hz * s.leakage_inductance_h));
            node = next;
        }
        v.Winding_currents.push_back(Lower(source) + "#branch");
        windings.push_back({minus, node, phase});
        return node;
    };

    // A diode turning off in series with an inductance leaves its node held
    // only by the junction's leak, and a step cut short at every commutation
    // costs time. A leak of 1e-10 S instead of 1e-12 (0.1 uA at 1 kV) and
    // currents converged to 1 uA instead of 1 pA keep the step from
    // collapsing there; both are far below what the figures resolve. The
    // trapezoidal rule rings on such a node (the reverse voltage of a valve
    // supply's diode read 10 to 20 % high, more so with finer steps): Gear's
    // second-order method does not.
    lines.push_back(".options gmin=1e-10 abstol=1e-6 method=gear");
    const std::string model = fresh("qdiode");
    lines.push_back(".model " + model + " D(" + supply::Spice_parameters(s.diode) + ")");
    // A node joined to the rest only through diodes floats while they are
    // all off, and the matrix turns singular: a leak of 1 GOhm to ground
    // (nanoamperes) holds it.
    const auto hold = [&](const std::string& node) {
        lines.push_back(fresh("Rhold") + " " + node + " 0 1e9");
    };
    int diode_count = 0;
    const auto diode = [&](const std::string& anode, const std::string& cathode) {
        const std::string name = fresh("D" + std::to_string(++diode_count));
        if (diode_count > 1) {
            lines.push_back(name + " " + anode + " " + cathode + " " + model);
            return;
        }
        // Phase A's diode behind a 0 V source that measures its current
        // (ngspice's own @d[id] is not the accepted point's current).
        const std::string meter = fresh("Vdiode"), inside = fresh("diode_anode");
        lines.push_back(meter + " " + anode + " " + inside + " DC 0");
        lines.push_back(name + " " + inside + " " + cathode + " " + model);
        v.Diode_current = Lower(meter) + "#branch";
        v.Diode_anode = anode;
        v.Diode_cathode = cathode;
    };
    // A three-phase bridge between `minus` and `plus` on windings in star.
    const auto three_phase_bridge = [&](std::size_t first_phase, const std::string& minus, const std::string& plus) {
        const std::string neutral = fresh("neutral" + std::to_string(first_phase / 3 + 1));
        hold(neutral);
        std::vector<std::string> terminals;
        for (std::size_t k = first_phase; k < first_phase + 3; ++k) terminals.push_back(add_winding(neutral, phases[k]));
        for (const auto& t : terminals) diode(t, plus);
        for (const auto& t : terminals) diode(minus, t);
    };
    switch (s.type) {
        case Rectifier_type::Half_wave:
        case Rectifier_type::Centre_tap:
        case Rectifier_type::Star:
            for (double phase : phases) diode(add_winding("0", phase), "in");
            break;
        case Rectifier_type::Bridge: {
            const std::string other = fresh("w1n");
            hold(other);
            const std::string terminal = add_winding(other, phases[0]);
            diode(terminal, "in");
            diode(other, "in");
            diode("0", terminal);
            diode("0", other);
            break;
        }
        case Rectifier_type::Bridge6: three_phase_bridge(0, "0", "in"); break;
        case Rectifier_type::Twelve_pulse: {
            const std::string middle = fresh("bridges");
            hold(middle);
            three_phase_bridge(0, middle, "in");
            three_phase_bridge(3, "0", middle);
            break;
        }
    }

    std::string save = ".save v(" + v.Input + ") v(" + v.Output + ") v(" + v.Diode_anode + ")";
    for (std::size_t k = 0; k < v.Capacitor_plus.size(); ++k)
        for (const auto* node : {&v.Capacitor_plus[k], &v.Capacitor_minus[k]})
            if (*node != "0" && save.find(" v(" + *node + ")") == std::string::npos) save += " v(" + *node + ")";
    for (const auto& name : v.Choke_names) save += " i(" + name + ")";
    for (const auto& current : v.Winding_currents) save += " i(" + current.substr(0, current.find('#')) + ")";
    save += " i(" + v.Diode_current.substr(0, v.Diode_current.find('#')) + ")";
    for (const auto& current : v.Capacitor_currents) save += " " + current;
    lines.push_back(save);
    lines.push_back(".end");
    return deck;
}

}  // namespace quimbrell::simulation
