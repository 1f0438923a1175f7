/*
 * Turns the seven input texts of a smoothing-filter calculator into seven result texts or a
 * message. Parse_number_text and Read_inputs read each field into single precision with the chosen
 * decimal separator, then check it against its rule and the cross-checks. Run_design_steps
 * computes in extended precision through Checked_arithmetic, which turns overflow and division by
 * zero into a fault instead of a floating-point flag. Result_texts rounds each result within a
 * band and prints it. Design_filter chains reading and design and keeps the intermediate values,
 * while Calculate and Compute_results reduce the work to texts, results or a message.
 */
#include "calculation.h"

#include "messages.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace quimbrell {

// Keeps the text's first UTF-8 character. A lead byte below 0x80 takes 1 byte, 110xxxxx takes 2,
// 1110xxxx takes 3, 11110xxx takes 4, and any other takes 1. A text shorter than its lead
// announces keeps only the lead byte, and an empty text returns at once.
Decimal_separator::Decimal_separator(std::string_view text) {
    if (text.empty()) return;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length > text.size()) length = 1;
    for (std::size_t i = 0; i < length; ++i) bytes_[i] = text[i];
    size_ = static_cast<unsigned char>(length);
}

namespace {

// Magnitudes from here on round beyond the largest single-precision value.
constexpr long double Single_overflow_threshold = 0x1.ffffffp+127L;

// Largest decimal exponent whose power of ten the extended format holds.
constexpr long long Largest_extended_power = 4932;

// 10^k for 0 <= k <= 27 is exact in the extended format.
constexpr int Exact_powers = 28;
constexpr auto Exact_powers_of_ten = [] {
    std::array<long double, Exact_powers> powers{};
    long double p = 1;
    for (auto& value : powers) {
        value = p;
        p *= 10;
    }
    return powers;
}();

// 10^k rounded to the extended format; infinity beyond its range.
long double Power_of_ten(long long k) {
    // k must not be negative; every caller here passes k >= 0.
    if (k < Exact_powers) return Exact_powers_of_ten[static_cast<std::size_t>(k)];
    if (k > Largest_extended_power) return HUGE_VALL;
    char text[16];
    std::snprintf(text, sizeof text, "1e%lld", k);
    return std::strtold(text, nullptr);  // correctly rounded; no decimal point, so no locale involved
}

// value / 10^k, in steps where the power alone would leave the extended range.
long double Divide_by_power_of_ten(long double value, long long k) {
    // 10^5000 is beyond the extended range, so value / 10^5000 becomes value / 10^4932 / 10^68; a
    // zero value needs no steps.
    while (k > Largest_extended_power && value != 0) {
        value /= Power_of_ten(Largest_extended_power);
        k -= Largest_extended_power;
    }
    return value / Power_of_ten(k);
}

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// A text whose value leaves the extended range is rejected; the overflow it
// raised on the way must not stay behind for later arithmetic.
std::optional<long double> Beyond_extended_range() {
    std::feclearexcept(FE_OVERFLOW);
    return std::nullopt;
}

}  // namespace

// Accepts spaces, a sign, digits, the separator with more digits, an exponent and trailing spaces,
// and nothing else. All digits go into one integer-valued mantissa, and the decimal point becomes
// a scale: "12,5e1" with "," gives mantissa 125, one fraction digit, exponent 1, scale 0 and value
// 125. Only the space character is skipped, not tabs.
std::optional<long double> Parse_number_text(std::string_view text, Decimal_separator separator) {
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    long double mantissa = 0;
    long long fraction_digits = 0;
    // At least one digit or the separator must be present, so "-" and "e5" are rejected while a
    // lone separator reads as 0.
    bool consumed = false;
    for (; i < end && Is_digit(text[i]); ++i, consumed = true) mantissa = mantissa * 10 + (text[i] - '0');
    if (text.substr(i).starts_with(separator.text())) {
        i += separator.text().size();
        consumed = true;
        for (; i < end && Is_digit(text[i]); ++i, ++fraction_digits) mantissa = mantissa * 10 + (text[i] - '0');
    }
    if (!consumed) return std::nullopt;

    long long exponent = 0;
    // An "e" with no digits after it leaves the exponent at 0.
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        // Digits are taken while the exponent is below 500; a digit left over rejects the text below.
        for (; i < end && Is_digit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
        if (exponent_negative) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return std::nullopt;
    if (!std::isfinite(mantissa)) return Beyond_extended_range();

    long double value = 0;
    // A zero mantissa skips scaling, so "0e400" is 0 without computing a power.
    if (mantissa != 0) {
        const long long scale = exponent - fraction_digits;
        if (scale >= 0) {
            // A positive scale can overflow and is rejected; a negative one can only shrink the
            // value, down to zero, and is never rejected.
            value = mantissa * Power_of_ten(scale);
            if (!std::isfinite(value)) return Beyond_extended_range();
        } else {
            value = Divide_by_power_of_ten(mantissa, -scale);
        }
    }
    // "-0" gives negative zero, which Read_field reports as zero.
    return negative ? -value : value;
}

// A magnitude at or above the threshold would round past the largest float and is refused;
// anything below it rounds to a finite float, and NaN passes through.
std::optional<float> Narrow_to_single(long double value) {
    if (!(std::fabs(value) < Single_overflow_threshold) && !std::isnan(value)) return std::nullopt;
    return static_cast<float>(value);
}

namespace {

// One field: parse, narrow, and check sign, zero and limit.
std::variant<float, Message> Read_field(std::string_view text, const messages::Field_rule& rule,
                                        Decimal_separator separator) {
    // The order of the tests decides the message: not a number, too large for single precision,
    // negative (NaN fails here too), zero, then above the rule's limit.
    const auto parsed = Parse_number_text(text, separator);
    if (!parsed) return Message{rule.not_a_number};
    const auto narrowed = Narrow_to_single(*parsed);
    if (!narrowed) return Message{rule.too_long};
    const float value = *narrowed;
    if (!(value >= 0)) return Message{rule.negative};
    if (value == 0) return Message{rule.zero};
    if (value > rule.limit) return Message{rule.above_limit};
    return value;
}

bool Is_phase_count(float m) { return m == 1 || m == 2 || m == 3 || m == 6 || m == 12; }

// Fields are read in order, and the first failing field's message is returned. A cross-check runs
// as soon as its last field is read, so a bad ripple order is reported before any fault in the DC
// voltage field.
Read_outcome Read_checked_inputs(const Input_texts& texts, Decimal_separator separator) {
    Input_set inputs;
    // The order of the targets matches Input_texts and messages::Field_rules: ripple in, ripple
    // out, DC voltage, load current, ripple frequency, phase count, link count.
    float* const targets[7] = {&inputs.Ripple_in,        &inputs.Ripple_out,  &inputs.Dc_voltage,
                               &inputs.Load_current,     &inputs.Ripple_frequency,
                               &inputs.Phase_count,      &inputs.Link_count};
    for (std::size_t field = 0; field < 7; ++field) {
        auto value = Read_field(texts[field], messages::Field_rules[field], separator);
        if (auto* message = std::get_if<Message>(&value)) return *message;
        *targets[field] = std::get<float>(value);

        // The cross-checks stand right after the fields they need.
        if (field == 1 && !(inputs.Ripple_in > inputs.Ripple_out)) return Message{messages::Ripple_order_message};
        if (field == 2 && !(inputs.Ripple_in < inputs.Dc_voltage)) return Message{messages::Ripple_below_dc_message};
        if (field == 5 && !Is_phase_count(inputs.Phase_count)) return Message{messages::Phase_set_message};
    }
    return inputs;
}

}  // namespace

Read_outcome Read_inputs(const Input_texts& texts, Decimal_separator separator) {
    try {
        return Read_checked_inputs(texts, separator);
    } catch (...) {
        return Message{Checking_fault_message};
    }
}

namespace {

// The two constants taken as the double nearest to their decimal meaning.
constexpr long double Point_six = 0.6;
constexpr long double Two_pi = 6.283185307179586232;

// Extended-precision arithmetic with the faults of the calculation made
// explicit: a store to single precision that overflows, a division by zero
// (nonzero or zero dividend) and an exponential beyond the double range.
// Each is detected before the operation runs, so no floating-point flag is
// raised; after the first fault every operation yields a harmless 1 and the
// run ends with the fault.
class Checked_arithmetic {
public:
    // A value at or above the float overflow threshold, or NaN, faults instead of storing
    // infinity.
    float Store(long double value) {
        if (faulted_ || !(std::fabs(value) < Single_overflow_threshold)) return Fault();
        return static_cast<float>(value);
    }
    // A zero divisor faults whatever the dividend, so 0/0 faults too.
    long double Divide(long double dividend, long double divisor) {
        if (faulted_ || divisor == 0) return Fault();
        return dividend / divisor;
    }
    // Square root, logarithm and exponential take a double argument and give an extended result.
    long double Sqrt(double argument) { return faulted_ ? 1 : sqrtl(argument); }
    long double Log(double argument) { return faulted_ ? 1 : logl(argument); }
    // An argument above ln(DBL_MAX), or NaN, faults before expl runs; a result that still rounds
    // above DBL_MAX faults afterwards.
    long double Exp(double argument) {
        constexpr double Largest_argument = 709.782712893383973096;  // ln of the largest double
        if (faulted_ || !(argument <= Largest_argument)) return Fault();
        const long double value = expl(argument);
        if (!(value <= DBL_MAX)) return Fault();
        return value;
    }
    bool Faulted() const { return faulted_; }

private:
    // Returning 1 keeps later steps finite after a fault; the caller checks Faulted() and discards
    // what they produced.
    float Fault() {
        faulted_ = true;
        return 1;
    }
    bool faulted_ = false;
};

}  // namespace

namespace {

// The design steps up to the resonance test, with the values the steps store.
struct Design_steps {
    Result_set results;  // Min_inductance and Min_capacitance are set only after the test
    float inductance = 0;
    float capacitance = 0;
    bool resonance_warning = false;
};

// Example::One_link traced: current 5.3 gives wire 0.6 × √5.3 ≈ 1.381; ω = 2π × 8000 ≈ 50265.5;
// total smoothing is 5 / 0.1 = 50; with one link q = 50; resistance is 27 / 5.3 ≈ 5.094.
std::optional<Design_steps> Run_design_steps(const Input_set& in) {
    Checked_arithmetic a;
    const long double m = in.Phase_count;
    Design_steps steps;
    Result_set& out = steps.results;

    out.Wire_diameter = a.Store(Point_six * a.Sqrt(in.Load_current));
    const float omega = a.Store(Two_pi * in.Ripple_frequency);
    out.Total_smoothing = a.Store(a.Divide(in.Ripple_in, in.Ripple_out));
    // q is the link-count root of the total smoothing, taken as exp(ln(total) / links): Two_links
    // has 3 / 0.05 = 60 and 2 links, so q ≈ 7.75.
    const double exponent = static_cast<double>(a.Log(out.Total_smoothing) * (1.0L / in.Link_count));
    const float q = out.Link_smoothing = a.Store(a.Exp(exponent));
    const float resistance = out.Load_resistance = a.Store(a.Divide(in.Dc_voltage, in.Load_current));

    // The inductance: the phase candidate (or, single-phase, the smoothing one) ...
    const long double twice_r = 2.0L * resistance;
    const long double smoothing_candidate = a.Divide(twice_r, ((long double)q * q - 1) * omega);
    // For one phase, m² − 1 is zero, so the phase candidate is not formed and the smoothing one is
    // taken. With One_link's m = 2 and q = 50, the phase candidate is 2R / (3 × 2 × ω) ≈ 3.38e-5
    // and the smoothing one is 2R / (2499 × ω) ≈ 8.1e-8, so the phase candidate stays.
    float inductance = m > 1 ? a.Store(a.Divide(twice_r, ((m * m - 1) * m) * omega)) : a.Store(smoothing_candidate);
    // ... replaced by the smoothing candidate when that one is strictly larger.
    if (smoothing_candidate > inductance) inductance = a.Store(smoothing_candidate);

    // C = (q + 1) / (m² ω² L); for One_link, 51 / (4 × 2.527e9 × 3.38e-5) ≈ 1.49e-4.
    const float capacitance = a.Store(a.Divide((long double)q + 1, (((m * m) * omega) * omega) * inductance));
    const long double root_lc = a.Sqrt(static_cast<double>((long double)inductance * capacitance));
    // f = 1 / (2π √(LC)); for One_link, √(3.38e-5 × 1.49e-4) ≈ 7.1e-5, which gives about 2240.
    out.Resonant_frequency = a.Store(a.Divide(1.0L, root_lc * Two_pi));
    // A fault anywhere above ends the design with no values at all.
    if (a.Faulted()) return std::nullopt;
    steps.inductance = inductance;
    steps.capacitance = capacitance;

    // The test applies only for q up to 3: the design passes when (m / 2) ω is at least 1 / √(LC),
    // and otherwise stops with a warning before the minimum inductance and capacitance are set.
    // One_link's q of 50 skips the test.
    if (q <= 3) {
        const long double natural = a.Divide(1.0L, root_lc);
        const long double half_ripple = (0.5L * m) * omega;
        if (!(half_ripple >= natural)) {
            steps.resonance_warning = true;
            return steps;
        }
    }

    // Scaled by 1000 and 1000000 for the result texts: One_link's 3.38e-5 and 1.49e-4 become about
    // 0.0338 and 149.
    out.Min_inductance = a.Store((long double)inductance * 1000);
    out.Min_capacitance = a.Store((long double)capacitance * 1000000);
    if (a.Faulted()) return std::nullopt;
    return steps;
}

}  // namespace

// The fault message is checked before the resonance message; when neither applies, the results are
// complete.
Compute_outcome Compute_results(const Input_set& in) {
    const auto steps = Run_design_steps(in);
    if (!steps) return Message{Calculation_fault_message};
    if (steps->resonance_warning) return Message{Resonance_message};
    return steps->results;
}

// Rounds x half up to a multiple of 1/k: x = 1.3814 with k = 1000 gives 1381.4, floor(1381.9) =
// 1381, and 1381 × 0.001 gives 1.381. A product that would overflow single precision yields
// nothing.
std::optional<float> Round_result(float x, long long k) {
    const long double scaled = (long double)x * k;  // exact: 24 + 30 bits
    if (!(std::fabs(scaled) < Single_overflow_threshold)) return std::nullopt;
    const float s = static_cast<float>(scaled);
    const double whole = std::floor(static_cast<double>(s) + 0.5);
    const double step = 1.0 / static_cast<double>(k);  // the double nearest to 1/k
    return static_cast<float>((long double)whole * step);
}

namespace {

struct Band {
    double lower_limit;
    long long k;
    int precision;
    int decimals;
};

constexpr Band Wire_bands[] = {{0.005, 1000, 9, 3}};
// Bands are tried from the highest limit down: 33.8 takes the first band (k 10, one decimal) and
// 0.05 the third (k 10000, four decimals). Values under the last limit get the "below" text.
constexpr Band Reactance_bands[] = {{10, 10, 9, 1},         {0.1, 1000, 7, 3},      {0.01, 10000, 6, 4},
                                    {0.001, 100000, 5, 5},  {0.0001, 1000000, 4, 6}, {0.000001, 10000000, 3, 7}};
constexpr Band Resistance_bands[] = {
    {10, 10, 9, 1}, {0.01, 10000, 6, 4}, {0.0001, 1000000, 4, 6}, {0.000001, 1000000000, 1, 9}};
// The limit −∞ admits every number except NaN, so smoothing results always get a number text.
constexpr Band Smoothing_bands[] = {{-HUGE_VAL, 100, 9, 2}};

constexpr std::string_view Below_wire_text = "менее 0,005";
constexpr std::string_view Below_micro_text = "менее 0,000001";

template <std::size_t N>
std::optional<std::string> Banded_text(float x, const Band (&bands)[N], std::string_view below, Decimal_separator s) {
    for (const Band& band : bands) {
        // A NaN fails every comparison and ends with the below text.
        if (!(static_cast<double>(x) >= band.lower_limit)) continue;
        const auto rounded = Round_result(x, band.k);
        if (!rounded) return std::nullopt;
        return Fixed_number_text(*rounded, band.precision, band.decimals, s);
    }
    return std::string(below);
}

}  // namespace

std::optional<std::string> Result_text(Result_kind kind, float x, Decimal_separator s) {
    switch (kind) {
        case Result_kind::Wire_diameter: return Banded_text(x, Wire_bands, Below_wire_text, s);
        case Result_kind::Total_smoothing:
        case Result_kind::Link_smoothing: return Banded_text(x, Smoothing_bands, {}, s);
        case Result_kind::Min_capacitance:
        case Result_kind::Min_inductance: return Banded_text(x, Reactance_bands, Below_micro_text, s);
        case Result_kind::Load_resistance: return Banded_text(x, Resistance_bands, Below_micro_text, s);
        case Result_kind::Resonant_frequency:
            // Rounded half up to a whole number and printed with no decimals, so 2240.4 becomes
            // 2240.
            return Fixed_number_text(static_cast<float>(std::floor(static_cast<double>(x) + 0.5)), 9, 0, s);
    }
    return std::nullopt;
}

Display_outcome Result_texts(const Result_set& r, Decimal_separator s) {
    // The pairs are in label order, so texts[i] becomes the i-th label's text.
    const std::pair<Result_kind, float> by_label[7] = {
        {Result_kind::Wire_diameter, r.Wire_diameter},           {Result_kind::Total_smoothing, r.Total_smoothing},
        {Result_kind::Min_capacitance, r.Min_capacitance},       {Result_kind::Min_inductance, r.Min_inductance},
        {Result_kind::Resonant_frequency, r.Resonant_frequency}, {Result_kind::Load_resistance, r.Load_resistance},
        {Result_kind::Link_smoothing, r.Link_smoothing},
    };
    Label_texts texts;
    for (std::size_t i = 0; i < 7; ++i) {
        auto text = Result_text(by_label[i].first, by_label[i].second, s);
        // One result that cannot be rounded fails the whole set.
        if (!text) return Message{Calculation_fault_message};
        texts[i] = std::move(*text);
    }
    return texts;
}

// Keeps the inputs, inductance, capacitance, load resistance and resonant frequency even with a
// resonance warning; Results and the label texts are set only without one. Here only
// std::bad_alloc becomes a message, because Read_inputs catches its own exceptions.
Design_outcome Design_filter(const Input_texts& texts, Decimal_separator separator) {
    const Read_outcome inputs = Read_inputs(texts, separator);
    if (const auto* message = std::get_if<Message>(&inputs)) return *message;
    try {
        Filter_design design;
        design.Inputs = std::get<Input_set>(inputs);
        const auto steps = Run_design_steps(design.Inputs);
        if (!steps) return Message{Calculation_fault_message};
        design.Inductance = steps->inductance;
        design.Capacitance = steps->capacitance;
        design.Load_resistance = steps->results.Load_resistance;
        design.Resonant_frequency = steps->results.Resonant_frequency;
        design.Resonance_warning = steps->resonance_warning;
        // With the warning, the design is returned without Results or texts, since their minimum
        // values were never computed.
        if (design.Resonance_warning) return design;
        Display_outcome texts_outcome = Result_texts(steps->results, separator);
        if (const auto* message = std::get_if<Message>(&texts_outcome)) return *message;
        design.Results = steps->results;
        design.Label_texts_shown = std::move(std::get<Label_texts>(texts_outcome));
        return design;
    } catch (const std::bad_alloc&) {
        return Message{Calculation_fault_message};
    }
}

Display_outcome Calculate(const Input_texts& texts, Decimal_separator separator) {
    Design_outcome outcome = Design_filter(texts, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) return *message;
    Filter_design& design = std::get<Filter_design>(outcome);
    if (design.Resonance_warning) return Message{Resonance_message};
    return std::move(design.Label_texts_shown);
}

// Decimal fractions go through General_number_text so they carry the chosen separator, while whole
// numbers are plain text. The entries follow Read_inputs' field order.
std::array<std::string, 7> Example_texts(Example example, Decimal_separator separator) {
    const auto decimal = [&](double value) { return General_number_text(value, separator); };
    switch (example) {
        case Example::One_link: return {"5", decimal(0.1), "27", decimal(5.3), "8000", "2", "1"};
        case Example::Two_links: return {"3", decimal(0.05), "15", "1", "100", "2", "2"};
        case Example::Three_links: return {"7", decimal(0.04), "50", "3", "100", "2", "3"};
    }
    return {};
}

}  // namespace quimbrell
