// SPDX-License-Identifier: MIT
#include "simulation/filter_netlist.h"

#include "analysis/netlist.h"
#include "analysis/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace quimbrell::simulation {

namespace {

// Lower-cases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching
// std::tolower as negative values, which would be undefined behaviour.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Whitespace and any character of `separators` both end a word, and runs of them give no empty
// words. For example, "SIN(50 7 200)" with "()," gives SIN, 50, 7, 200.
std::vector<std::string> Split_words(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || separators.find(c) != std::string_view::npos) {
            // The moved-from string is cleared so it can collect the next word.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string Not_recognised(std::string_view detail) {
    return "Схема для моделирования не распознана: " + std::string(detail);
}

std::string Quoted_line(std::string_view line) { return "«" + std::string(line) + "»"; }

// Analysis and output requests: the simulation makes its own.
bool Is_dropped_directive(const std::string& word) {
    // Built once, on the first call. The words are compared after Lower, so any case written in
    // the netlist matches.
    static const std::set<std::string> dropped = {
        ".ac", ".tran", ".op", ".dc", ".noise", ".pz", ".sens", ".tf", ".disto", ".four", ".fourier",
        ".meas", ".measure", ".print", ".plot", ".probe", ".save", ".width", ".ic", ".nodeset", ".endc",
        ".title"};
    return dropped.contains(word);
}

// The logical lines after the title: comments gone, continuations joined,
// nothing from ".end" on, no control blocks.
std::vector<std::string> Logical_lines(std::string_view text) {
    std::vector<std::string> lines;
    // The first line is always skipped as the title, whatever it holds.
    bool title = true, in_control = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string line(text.substr(0, end));
        // A last line without a newline is still read; the view then becomes empty and ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (title) {
            title = false;
            continue;
        }
        // A ';' cuts the rest of the line anywhere it appears. Trailing blanks, including a '\r',
        // go next.
        if (const auto comment = line.find(';'); comment != std::string::npos) line.erase(comment);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        // Blank lines and '*' comment lines are skipped even when indented, since the check looks
        // at the first non-blank character.
        if (first == std::string::npos || line[first] == '*') continue;
        line.erase(0, first);
        const std::string word = Lower(Split_words(line, "")[0]);
        // Inside a .control block every line is dropped, up to and including its .endc. A ".end"
        // there does not stop reading.
        if (in_control) {
            in_control = word != ".endc";
            continue;
        }
        if (word == ".control") {
            in_control = true;
            continue;
        }
        if (word == ".end") break;
        // A '+' line is appended to the previous logical line without its '+'. With nothing before
        // it, it is dropped.
        if (line[0] == '+') {
            if (!lines.empty()) lines.back() += " " + line.substr(1);
            continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

struct Source_values {
    std::optional<double> Dc, Offset, Amplitude, Frequency;
};

// "V1 in 0 DC 50 AC 1 SIN(50 7 200)": the DC value and the SIN's first three.
std::variant<Source_values, std::string> Read_source(const std::string& line) {
    const auto words = Split_words(line, "(),");
    Source_values values;
    const auto bad = [&] { return Not_recognised("источник задан не так, как ожидалось: " + Quoted_line(line) + "."); };
    std::size_t i = 3;
    if (i < words.size() && Parse_spice_number(words[i])) values.Dc = Parse_spice_number(words[i++]);
    while (i < words.size()) {
        const std::string word = Lower(words[i++]);
        if (word == "dc") {
            if (i >= words.size() || !Parse_spice_number(words[i])) return bad();
            values.Dc = Parse_spice_number(words[i++]);
        } else if (word == "ac") {
            // AC's magnitude and optional phase, at most two numbers, are stepped over and not
            // kept.
            for (int k = 0; k < 2 && i < words.size() && Parse_spice_number(words[i]); ++k) ++i;
        } else if (word == "sin") {
            std::vector<double> numbers;
            while (i < words.size() && Parse_spice_number(words[i])) numbers.push_back(*Parse_spice_number(words[i++]));
            if (numbers.size() < 3) return bad();
            values.Offset = numbers[0];
            values.Amplitude = numbers[1];
            values.Frequency = numbers[2];
        } else {
            // Any other keyword, such as PULSE or PWL, rejects the source.
            return bad();
        }
    }
    // A ripple frequency is required; Dc may stay empty, and the caller then falls back to the SIN
    // offset.
    if (!values.Frequency) return Not_recognised("у источника нет пульсации SIN(U A f): " + Quoted_line(line) + ".");
    return values;
}

// Tries base, then base1, base2 and so on, and returns the first one not in `used`. For example,
// with "supply_dc" taken it gives "supply_dc1". The comparison is case-sensitive.
std::string Unique_word(const std::vector<std::string>& used, std::string base) {
    std::string word = base;
    for (int k = 1; std::find(used.begin(), used.end(), word) != used.end(); ++k) word = base + std::to_string(k);
    return word;
}

// A linear search, so the list keeps first-seen order.
void Add_unique(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

}  // namespace

std::optional<double> Parse_spice_number(std::string_view text) {
    // std::from_chars does not accept a leading '+', so it is removed here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; the isfinite test rejects them.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    const std::string suffix = Lower(std::string_view(end, text.data() + text.size() - end));
    // Whatever follows the number must start with a letter, so "10%" or "1.5.3" give no value.
    if (!suffix.empty() && !std::isalpha(static_cast<unsigned char>(suffix[0]))) return std::nullopt;
    struct Scale {
        std::string_view Prefix;
        double Factor;
    };
    // "meg" and "mil" come before "m", so "1meg" is 1e6 rather than 1e-3. Only prefixes are
    // tested: "10mA" is 0.01, "10V" is 10, and "1F" is 1e-15, as in SPICE.
    static constexpr Scale scales[] = {{"meg", 1e6}, {"mil", 25.4e-6}, {"t", 1e12}, {"g", 1e9}, {"k", 1e3},
                                       {"m", 1e-3},  {"u", 1e-6},      {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
    for (const auto& scale : scales)
        if (suffix.starts_with(scale.Prefix)) return value * scale.Factor;
    return value;
}

Netlist_outcome Read_filter_netlist(std::string_view text) {
    Filter_netlist netlist;
    std::optional<Source_values> source;
    bool load_found = false;
    for (const std::string& line : Logical_lines(text)) {
        const auto words = Split_words(line, "");
        const std::string first = Lower(words[0]);
        // Every word of the line goes into Names, values and nodes included. Names created for a
        // deck later avoid all of them.
        for (const auto& word : words) Add_unique(netlist.Names, Lower(word));
        if (first[0] == '.') {
            // A referenced file cannot be read, so the whole netlist is refused rather than
            // simulated without it.
            if (first == ".include" || first == ".inc" || first == ".lib")
                return Not_recognised("внешние файлы не подключаются: " + Quoted_line(line) + ".");
            // Other directives, such as .param or .model, are repeated in every deck.
            if (!Is_dropped_directive(first)) netlist.Kept_lines.push_back(line);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(first[0])))
            return Not_recognised("строка не похожа на элемент схемы: " + Quoted_line(line) + ".");
        // An element needs its name, two nodes and a value, as words 0 to 3.
        if (words.size() < 4) return Not_recognised("у элемента не хватает узлов или номинала: " + Quoted_line(line) + ".");
        const std::string plus = Lower(words[1]), minus = Lower(words[2]);
        Add_unique(netlist.Nodes, plus);
        Add_unique(netlist.Nodes, minus);
        // Only the first V element from "in" to "0" becomes the source, and it is never kept, so
        // the deck's own supply lines replace it. A second such V element falls to the last branch
        // and is kept as written.
        if (first[0] == 'v' && !source && plus == "in" && minus == "0") {
            auto values = Read_source(line);
            if (auto* message = std::get_if<std::string>(&values)) return *message;
            source = std::get<Source_values>(values);
        } else if (first == "rload") {
            std::string value = words[3];
            if (Lower(value).starts_with("r=")) value.erase(0, 2);
            const auto resistance = Parse_spice_number(value);
            if (!resistance || *resistance <= 0)
                return Not_recognised("сопротивление нагрузки должно быть положительным числом: " + Quoted_line(line) + ".");
            netlist.Load_resistance = *resistance;
            netlist.Load_plus = plus;
            netlist.Load_minus = minus;
            load_found = true;
        } else if (first[0] == 'l' || first[0] == 'c') {
            // The name and value keep their case, while the nodes are lower case. Any IC= is
            // dropped so that Deck_lines alone decides the initial conditions.
            Reactive_element element{words[0], plus, minus, words[3], {}};
            for (std::size_t i = 4; i < words.size(); ++i)
                if (!Lower(words[i]).starts_with("ic=")) element.Rest += " " + words[i];
            (first[0] == 'l' ? netlist.Inductors : netlist.Capacitors).push_back(std::move(element));
        } else {
            netlist.Kept_lines.push_back(line);
        }
    }
    if (!source) return Not_recognised("в ней нет источника V1 между узлами in и 0.");
    if (!load_found) return Not_recognised("в ней нет нагрузки Rload.");
    if (std::find(netlist.Nodes.begin(), netlist.Nodes.end(), "out") == netlist.Nodes.end())
        return Not_recognised("в ней нет выходного узла out.");
    if (netlist.Inductors.empty() || netlist.Capacitors.empty())
        return Not_recognised("в ней нет дросселя или конденсатора.");
    // Read_source sets Offset, Amplitude and Frequency together, so the dereferences here cannot
    // be empty once `source` is set.
    netlist.Supply_voltage = source->Dc ? *source->Dc : *source->Offset;
    netlist.Ripple_amplitude = *source->Amplitude;
    netlist.Ripple_frequency = *source->Frequency;
    // Written negated so that NaN fails too; zero and negative voltages are refused.
    if (!(netlist.Supply_voltage > 0))
        return Not_recognised("постоянное напряжение источника должно быть положительным.");
    if (!(netlist.Ripple_frequency > 0) || netlist.Ripple_amplitude < 0)
        return Not_recognised("у пульсации источника должны быть положительная частота и неотрицательная амплитуда.");
    return netlist;
}

Filter_netlist Ladder_circuit(const analysis::Ladder& ladder, double supply_voltage, double ripple_amplitude,
                              double ripple_frequency) {
    Filter_netlist circuit;
    circuit.Supply_voltage = supply_voltage;
    circuit.Ripple_amplitude = ripple_amplitude;
    circuit.Ripple_frequency = ripple_frequency;
    // The load keeps its nodes as "out" and "0", the same names Saved_vectors and
    // Read_filter_netlist expect.
    circuit.Load_resistance = ladder.load_resistance;
    circuit.Load_plus = "out";
    circuit.Load_minus = "0";
    circuit.Names = {"v1", "rload"};
    circuit.Nodes = {"in", "0", "out"};
    const auto elements = analysis::Ladder_elements(ladder, analysis::Shortest_text(ladder.inductance),
                                                    analysis::Shortest_text(ladder.capacitance));
    for (const analysis::Netlist_element& e : elements) {
        Add_unique(circuit.Names, Lower(e.name));
        Add_unique(circuit.Nodes, e.node_plus);
        Add_unique(circuit.Nodes, e.node_minus);
        // Elements are sorted by an upper-case first letter of the name, as Ladder_elements writes
        // them; all others become kept lines.
        if (e.name[0] == 'L' || e.name[0] == 'C')
            (e.name[0] == 'L' ? circuit.Inductors : circuit.Capacitors)
                .push_back({e.name, e.node_plus, e.node_minus, e.value, {}});
        else
            circuit.Kept_lines.push_back(e.name + " " + e.node_plus + " " + e.node_minus + " " + e.value);
    }
    // Node names go into Names too, matching Read_filter_netlist, so names made for a deck never
    // collide with a node.
    for (const std::string& node : circuit.Nodes) Add_unique(circuit.Names, node);
    return circuit;
}

Deck_vectors Saved_vectors(const Filter_netlist& netlist, bool all_inductors) {
    Deck_vectors vectors;
    // "out" is always first, followed by each capacitor's non-ground node without duplicates.
    vectors.Saved_nodes.push_back("out");
    for (const auto& capacitor : netlist.Capacitors)
        for (const auto& node : {capacitor.Node_plus, capacitor.Node_minus})
            if (node != "0") Add_unique(vectors.Saved_nodes, node);
    for (const auto& inductor : netlist.Inductors) {
        // The lower-cased "<name>#branch" is the vector under which ngspice stores a branch
        // current.
        vectors.Inductor_currents.push_back(Lower(inductor.Name) + "#branch");
        // Without all_inductors, only the first inductor's current is listed, and the list is
        // empty if there is no inductor.
        if (!all_inductors) break;
    }
    return vectors;
}

std::vector<std::string> Deck_lines(const Filter_netlist& netlist, const Deck_settings& settings) {
    // SPICE treats the first line as the title, so it must come first.
    std::vector<std::string> lines = {"* Quimbrell filter simulation"};
    lines.insert(lines.end(), netlist.Kept_lines.begin(), netlist.Kept_lines.end());
    // The i-th initial value goes to the i-th element. Elements beyond the vector's length get no
    // IC, and extra values are ignored.
    const auto reactive = [&](const std::vector<Reactive_element>& elements, const std::vector<double>& initial) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const auto& e = elements[i];
            std::string line = e.Name + " " + e.Node_plus + " " + e.Node_minus + " " + e.Value + e.Rest;
            if (i < initial.size()) line += " IC=" + analysis::Shortest_text(initial[i]);
            lines.push_back(std::move(line));
        }
    };
    reactive(netlist.Inductors, settings.Inductor_currents);
    reactive(netlist.Capacitors, settings.Capacitor_voltages);

    // The supply: its DC part, the ripple in series, then the source resistance.
    std::vector<std::string> used = netlist.Names;
    // Each name returned is appended to `used`, so two calls can never return the same name.
    const auto fresh = [&](std::string base) {
        std::string word = Unique_word(used, std::move(base));
        used.push_back(word);
        return word;
    };
    const std::string dc_node = fresh("supply_dc");
    // With a source resistance, the chain is 0, vsupply, dc_node, vripple, ripple_node, rsource,
    // in. Without one, vripple ends at "in" directly.
    const std::string ripple_node = settings.Source_resistance > 0 ? fresh("supply") : "in";
    const std::string u = analysis::Shortest_text(netlist.Supply_voltage);
    std::string dc = fresh("vsupply") + " " + dc_node + " 0 DC " + u + " AC 1";
    // The PWL ramps from 0 at t = 0 to U at 1 µs; the Steady form has no PWL and holds U
    // throughout.
    if (settings.Source == Source_form::Switched_on) dc += " PWL(0 0 1e-06 " + u + ")";
    lines.push_back(dc);
    // SIN(0 A f 0 0 phase) means zero offset, because the DC part comes from vsupply, then no
    // delay, no damping, and the phase in degrees.
    lines.push_back(fresh("vripple") + " " + ripple_node + " " + dc_node + " DC 0 SIN(0 " +
                    analysis::Shortest_text(netlist.Ripple_amplitude) + " " + analysis::Shortest_text(netlist.Ripple_frequency) +
                    " 0 0 " + analysis::Shortest_text(settings.Ripple_phase_deg) + ")");
    if (settings.Source_resistance > 0)
        lines.push_back(fresh("rsource") + " " + ripple_node + " in " + analysis::Shortest_text(settings.Source_resistance));
    // The load's value comes from the settings, not from the netlist, so a deck can step it.
    lines.push_back("Rload " + netlist.Load_plus + " " + netlist.Load_minus + " " +
                    analysis::Shortest_text(settings.Load_resistance));

    const Deck_vectors vectors = Saved_vectors(netlist, settings.Save_all_inductors);
    std::string save = ".save";
    for (const auto& node : vectors.Saved_nodes) save += " v(" + node + ")";
    // i(...) uses the inductor's name as written. There are exactly as many of these as there are
    // entries in Inductor_currents, taken in order.
    for (std::size_t i = 0; i < vectors.Inductor_currents.size(); ++i) save += " i(" + netlist.Inductors[i].Name + ")";
    lines.push_back(save);
    lines.push_back(".end");
    return lines;
}

}  // namespace quimbrell::simulation
