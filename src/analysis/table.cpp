// SPDX-License-Identifier: MIT
#include "table.h"

#include "correction.h"
#include "filter_ladder.h"

namespace quimbrell::analysis {

namespace {

Table_row Row(const Filter_design& filter, const Options& options) {
    const Input_set& in = filter.Inputs;
    const Ladder ladder = Design_ladder(filter, options);
    Table_row row;
    row.links = ladder.links;
    row.inductance_h = ladder.inductance;
    row.capacitance_f = ladder.capacitance;
    row.resonance_warning = filter.Resonance_warning;
    row.ripple_out_v = Ripple_out(ladder, in);
    row.corrected_factor = Correction_factor(ladder, Ripple_frequency(in), in.Ripple_in, in.Ripple_out);
    if (row.corrected_factor) {
        const double capacitance = *row.corrected_factor * ladder.capacitance;
        const double current = in.Load_current, voltage = in.Dc_voltage;
        row.corrected_capacitance_f = capacitance;
        row.stored_energy_j =
            row.links * (0.5 * ladder.inductance * current * current + 0.5 * capacitance * voltage * voltage);
    }
    return row;
}

}  // namespace

std::vector<Table_row> Link_count_table(const Input_set& inputs, Decimal_separator separator, const Options& options) {
    std::vector<Table_row> rows;
    for (int links = 1; links <= Table_link_counts; ++links) {
        Input_set row_inputs = inputs;
        row_inputs.Link_count = static_cast<float>(links);
        const Design_outcome outcome = Design_filter(row_inputs, separator);
        if (const auto* message = std::get_if<Message>(&outcome)) {
            Table_row row;
            row.links = links;
            row.fault = message->text;
            rows.push_back(row);
        } else {
            rows.push_back(Row(std::get<Filter_design>(outcome), options));
        }
    }
    return rows;
}

std::optional<int> Recommended_links(const std::vector<Table_row>& rows) {
    const Table_row* best = nullptr;
    for (const Table_row& row : rows) {
        if (row.fault || row.resonance_warning || !row.stored_energy_j) continue;
        if (!best || *row.stored_energy_j < *best->stored_energy_j) best = &row;
    }
    if (!best) return std::nullopt;
    return best->links;
}

}  // namespace quimbrell::analysis
