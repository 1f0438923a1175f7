// SPDX-License-Identifier: MIT
#include "analysis/table.h"

#include "analysis/correction.h"
#include "analysis/filter_ladder.h"
#include "analysis/stress.h"
#include "analysis/switch_on.h"
#include "analysis/tolerance.h"
#include "analysis/warnings.h"

#include <algorithm>

namespace quimbrell::analysis {

namespace {

// Used by Recommended_links to trade a little extra stored energy for fewer links.
constexpr double Energy_margin = 1.25;  // within 25 % of the least stored energy

// The row's corrected ladder as parts: its standard values stepped for the
// worst case over the tolerances; and what it warns of (the warnings of its
// corrected design without the damping network).
void Judge(Table_row& row, const Filter_design& filter, const Ladder& design, const Options& options) {
    const Input_set& in = filter.Inputs;
    const double ripple_frequency = Ripple_frequency(in);
    Ladder corrected = design;
    // Row calls Judge only after setting corrected_capacitance_f, so the dereference always finds
    // a value.
    corrected.capacitance = *row.corrected_capacitance_f;
    // Step_standard_values takes its ladder by value. The stress and switch-on figures below are
    // therefore computed for the corrected capacitance, not for the stepped standard values.
    const Worst_case worst =
        Step_standard_values(corrected, ripple_frequency, in.Ripple_in, in.Ripple_out, options).worst;
    row.worst_ripple_out_v = worst.ripple_out_v;
    row.meets_target_worst_case = worst.meets_target;
    Stress stress = Ladder_stress(corrected, in.Dc_voltage, in.Ripple_in, ripple_frequency);
    stress.switch_on_peak_v = Switch_on_peak(corrected, in.Dc_voltage);
    // The response peaks are searched on the uncorrected design, from a hundredth of its resonance
    // to a hundred times the ripple frequency.
    const Peak_search peaks = Find_peaks(design, filter.Resonant_frequency / 100, ripple_frequency * 100);
    for (const Warning& w :
         Warnings({in.Phase_count, in.Ripple_frequency, in.Load_current, corrected.capacitance,
                   Largest_current(stress), Required_rating_v(stress), peaks.highest.gain_db, &peaks.peaks,
                   No_load_voltage(in.Dc_voltage, in.Phase_count)}))
        row.warnings.push_back(w.code);
}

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
    // Without a correction factor, the corrected capacitance, stored energy and warnings stay
    // empty. Recommendable then rejects the row because stored_energy_j is missing.
    if (row.corrected_factor) {
        const double capacitance = *row.corrected_factor * ladder.capacitance;
        const double current = in.Load_current, voltage = in.Dc_voltage;
        row.corrected_capacitance_f = capacitance;
        // Each link stores ½·L·I² + ½·C·U². For L = 1 H, I = 0.1 A, C = 100 µF and U = 300 V that
        // is 0.005 + 4.5 = 4.505 J, multiplied by the link count.
        row.stored_energy_j =
            row.links * (0.5 * ladder.inductance * current * current + 0.5 * capacitance * voltage * voltage);
        Judge(row, filter, ladder, options);
    }
    return row;
}

}  // namespace

std::vector<Table_row> Link_count_table(const Input_set& inputs, Decimal_separator separator, const Options& options) {
    std::vector<Table_row> rows;
    // Each row designs its own copy of the inputs with only the link count replaced, so the rows
    // come out in ascending link order.
    for (int links = 1; links <= Table_link_counts; ++links) {
        Input_set row_inputs = inputs;
        row_inputs.Link_count = static_cast<float>(links);
        const Design_outcome outcome = Design_filter(row_inputs, separator);
        // A failed design still yields a row: just its link count and the message text.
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

bool Recommendable(const Table_row& row) {
    if (row.fault || row.resonance_warning || !row.stored_energy_j || !row.meets_target_worst_case) return false;
    // Warnings always appends No_load_rise, so it must be allowed here or no row could ever
    // qualify.
    return std::all_of(row.warnings.begin(), row.warnings.end(), [](Warning_code code) {
        return code == Warning_code::No_load_rise || code == Warning_code::Ringing;  // the damping cures ringing
    });
}

std::optional<int> Recommended_links(const std::vector<Table_row>& rows) {
    const Table_row* least = nullptr;
    // The strict comparison keeps the earliest row among equal least energies.
    for (const Table_row& row : rows)
        if (Recommendable(row) && (!least || *row.stored_energy_j < *least->stored_energy_j)) least = &row;
    if (!least) return std::nullopt;
    // Recommendable rows with energies of 10, 7 and 6 J for 1, 2 and 3 links give a least of 6 J
    // and a limit of 7.5 J. The answer is therefore 2 links.
    for (const Table_row& row : rows)  // ascending in links
        if (Recommendable(row) && *row.stored_energy_j <= Energy_margin * *least->stored_energy_j) return row.links;
    return least->links;
}

}  // namespace quimbrell::analysis
