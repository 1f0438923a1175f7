// SPDX-License-Identifier: MIT
// The three example data sets of the Examples menu.
#pragma once

#include "core/number_text.h"

#include <array>
#include <string>

namespace quimbrell {

enum class Example { One_link, Two_links, Three_links };

// The seven field texts of an example, written with the separator.
std::array<std::string, 7> Example_texts(Example example, Decimal_separator separator);

}  // namespace quimbrell
