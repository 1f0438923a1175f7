// The filter calculation: from the seven input texts to the seven result texts.
//
// Everything here is pure and free of window code. A stage that can fail
// returns either its value or exactly one message text; nothing throws.
// All texts are UTF-8. The decimal separator is always a parameter.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quimbrell {

// One character used as the decimal separator, kept as its UTF-8 bytes.
class Decimal_separator {
public:
    // Takes the first UTF-8 character of the text; "." when the text is empty.
    explicit Decimal_separator(std::string_view text);
    static Decimal_separator dot() { return Decimal_separator("."); }
    static Decimal_separator comma() { return Decimal_separator(","); }
    std::string_view text() const { return {bytes_, size_}; }

private:
    char bytes_[4] = {'.', 0, 0, 0};
    unsigned char size_ = 1;
};

// A text shown to the user as an information message.
struct Message {
    std::string_view text;
    friend bool operator==(const Message&, const Message&) = default;
};

// The seven inputs, in the order they are read (Edit1..Edit7).
struct Input_set {
    float Ripple_in = 0;         // V
    float Ripple_out = 0;        // V
    float Dc_voltage = 0;        // V
    float Load_current = 0;      // A
    float Ripple_frequency = 0;  // Hz
    float Phase_count = 0;
    float Link_count = 0;
};

// The seven results in display units.
struct Result_set {
    float Wire_diameter = 0;       // mm
    float Total_smoothing = 0;
    float Link_smoothing = 0;
    float Min_capacitance = 0;     // µF
    float Min_inductance = 0;      // mH
    float Resonant_frequency = 0;  // Hz
    float Load_resistance = 0;     // Ohm
};

enum class Result_kind {
    Wire_diameter,
    Total_smoothing,
    Link_smoothing,
    Min_capacitance,
    Min_inductance,
    Resonant_frequency,
    Load_resistance,
};

// The field texts Edit1..Edit7 as typed.
using Input_texts = std::array<std::string_view, 7>;

// Label texts in label order: Label1..Label7
// (Label7 holds the link smoothing, which the window shows third).
using Label_texts = std::array<std::string, 7>;

using Read_outcome = std::variant<Input_set, Message>;
using Compute_outcome = std::variant<Result_set, Message>;
using Display_outcome = std::variant<Label_texts, Message>;

// Fixed messages of the calculation stages.
inline constexpr std::string_view Checking_fault_message =
    "При выполнении проверок данных, записанных в поля ввода, произошла ошибка.";
inline constexpr std::string_view Calculation_fault_message =
    "При выполнении расчёта произошла ошибка.";
extern const std::string_view Resonance_message;

// The number text rules: spaces, sign, digits with the separator, optional
// exponent, spaces. Returns the value at extended precision or nothing when
// the text is rejected.
std::optional<long double> Parse_number_text(std::string_view text, Decimal_separator separator);

// Rounds to single precision; nothing when the magnitude is beyond the
// single-precision range (2^128 - 2^103 and above). Small magnitudes become
// subnormal or zero.
std::optional<float> Narrow_to_single(long double value);

// Reads and checks the seven texts in their fixed order; the first failure wins.
Read_outcome Read_inputs(const Input_texts& texts, Decimal_separator separator);

// Designs the filter; the resonance warning or the calculation fault as a message.
Compute_outcome Compute_results(const Input_set& inputs);

// Rounds x to the decimal step 1/k; nothing when x*k overflows single precision.
std::optional<float> Round_result(float x, long long k);

// The label text of one result; nothing on an overflow while rounding.
std::optional<std::string> Result_text(Result_kind kind, float value, Decimal_separator separator);

// All seven label texts, or the calculation fault when any of them overflows.
Display_outcome Result_texts(const Result_set& results, Decimal_separator separator);

// One designed filter: the inputs read, the values the design steps store
// (in henries, farads, ohms and hertz) and, unless the resonance test warned,
// the seven results with their label texts.
struct Filter_design {
    Input_set Inputs;
    float Inductance = 0;          // H, one link's choke
    float Capacitance = 0;         // F, one link's capacitor
    float Load_resistance = 0;     // Ohm
    float Resonant_frequency = 0;  // Hz
    bool Resonance_warning = false;
    Result_set Results;             // all zero when Resonance_warning
    Label_texts Label_texts_shown;  // empty when Resonance_warning
};

// A design, or a reading message or the calculation fault. The resonance
// warning is not a message here: the design that caused it is kept.
using Design_outcome = std::variant<Filter_design, Message>;

// Read, compute and round, keeping the design behind the results.
Design_outcome Design_filter(const Input_texts& texts, Decimal_separator separator);

// The whole Calculate command without the window: read, compute, round.
Display_outcome Calculate(const Input_texts& texts, Decimal_separator separator);

// Fixed-point text with precision P and D decimals (scientific when too large).
std::string Fixed_number_text(float value, int precision, int decimals, Decimal_separator separator);

// General text with 15 significant digits.
std::string General_number_text(double value, Decimal_separator separator);

// The three example data sets.
enum class Example { One_link, Two_links, Three_links };

// The seven field texts of an example, written with the separator.
std::array<std::string, 7> Example_texts(Example example, Decimal_separator separator);

}  // namespace quimbrell
