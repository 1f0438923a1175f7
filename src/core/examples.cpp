// SPDX-License-Identifier: MIT
#include "core/examples.h"

namespace quimbrell {

// Gives the seven field texts in the Input_texts order, so Read_inputs takes them as ripple in,
// ripple out, DC voltage, current, frequency, phases and links.
std::array<std::string, 7> Example_texts(Example example, Decimal_separator separator) {
    // Fractional values go through General_number_text, so they carry the separator they will be
    // parsed with.
    const auto decimal = [&](double value) { return General_number_text(value, separator); };
    switch (example) {
        case Example::One_link: return {"5", decimal(0.1), "27", decimal(5.3), "8000", "2", "1"};
        case Example::Two_links: return {"3", decimal(0.05), "15", "1", "100", "2", "2"};
        case Example::Three_links: return {"7", decimal(0.04), "50", "3", "100", "2", "3"};
    }
    // Reached only for a value outside the three enumerators; gives seven empty texts.
    return {};
}

}  // namespace quimbrell
