// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes, split at tabs into the seven field texts, to the
// input checks and to the whole calculation, with both separators. Every
// outcome must be a value that keeps the checks' promises, or exactly one of
// the known messages.
#include "core/calculation.h"
#include "support/message_texts.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace {

using namespace quimbrell;

// The ranges that Read_inputs must guarantee for any accepted input: strictly ordered ripples
// below the DC voltage, the listed caps, a phase count of 1, 2, 3, 6 or 12, and a link count in
// (0, 1000]. Each test is a comparison, so a NaN in any field fails it.
bool Keeps_the_input_invariants(const Input_set& in) {
    const float m = in.Phase_count;
    return 0 < in.Ripple_out && in.Ripple_out < in.Ripple_in && in.Ripple_in < in.Dc_voltage &&
           in.Ripple_in <= 1000 && in.Dc_voltage <= 1000000 && 0 < in.Load_current &&
           in.Load_current <= 100000 && 0 < in.Ripple_frequency &&
           in.Ripple_frequency <= 100000000 &&
           (m == 1 || m == 2 || m == 3 || m == 6 || m == 12) && 0 < in.Link_count &&
           in.Link_count <= 1000;
}

// The messages Calculate may show: any reading message, the resonance text or the calculation
// fault text.
bool Is_calculation_message(std::string_view text) {
    return test::Is_reading_message(text) || text == test::Resonance_text ||
           text == test::Calculation_fault_text;
}

// Any broken promise calls std::abort, which the fuzzer reports as a crash, together with the
// input that caused it.
void Check(const Input_texts& texts, Decimal_separator separator) {
    const Read_outcome read = Read_inputs(texts, separator);
    const Display_outcome shown = Calculate(texts, separator);

    // When reading rejects the texts, the message must be a non-empty known reading message.
    if (const auto* message = std::get_if<Message>(&read)) {
        if (message->text.empty() || !test::Is_reading_message(message->text)) std::abort();
        // Calculate stops with the same message.
        const auto* same = std::get_if<Message>(&shown);
        if (!same || same->text != message->text) std::abort();
        return;
    }
    const Input_set& inputs = std::get<Input_set>(read);
    if (!Keeps_the_input_invariants(inputs)) std::abort();

    // The expected display is rebuilt independently, from Compute_results and then Result_texts,
    // and Calculate must match it exactly.
    const Compute_outcome computed = Compute_results(inputs);
    Display_outcome expected;
    if (const auto* message = std::get_if<Message>(&computed)) {
        if (message->text != test::Resonance_text && message->text != test::Calculation_fault_text)
            std::abort();
        expected = *message;
    } else {
        const Result_set& r = std::get<Result_set>(computed);
        // Every numeric result must be finite and not negative before it is formatted.
        for (float v : {r.Wire_diameter, r.Total_smoothing, r.Link_smoothing, r.Min_capacitance,
                        r.Min_inductance, r.Resonant_frequency, r.Load_resistance}) {
            if (!std::isfinite(v) || v < 0) std::abort();
        }
        expected = Result_texts(r, separator);
    }

    // A message from Calculate must be a known one and must equal the expected message; otherwise
    // its labels must equal the expected labels and none may be empty.
    if (const auto* message = std::get_if<Message>(&shown)) {
        if (!Is_calculation_message(message->text)) std::abort();
        const auto* same = std::get_if<Message>(&expected);
        if (!same || same->text != message->text) std::abort();
    } else {
        const auto* labels = std::get_if<Label_texts>(&expected);
        if (!labels || *labels != std::get<Label_texts>(shown)) std::abort();
        for (const auto& text : *labels) {
            if (text.empty()) std::abort();
        }
    }
}

}  // namespace

// Splits the bytes at tabs into seven texts. Once the tabs run out, the remaining texts stay
// empty: "1\t2" gives {"1", "2", "", "", "", "", ""}.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    Input_texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t tab = rest.find('\t');
        // the seventh text takes the rest, tabs included
        if (i + 1 == texts.size() || tab == std::string_view::npos) {
            texts[i] = rest;
            rest = {};
        } else {
            texts[i] = rest.substr(0, tab);
            rest.remove_prefix(tab + 1);
        }
    }
    // The same texts are checked with both separators, so "0,5" is a number under one and a
    // rejected text under the other.
    Check(texts, Decimal_separator::comma());
    Check(texts, Decimal_separator::dot());
    return 0;
}
