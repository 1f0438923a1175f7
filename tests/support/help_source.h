// SPDX-License-Identifier: MIT
// Reading the help's source pages in the tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace quimbrell::testing_support {

// The bytes of one source file of the help (UTF-8), empty when it is missing.
inline std::string Help_source(const std::string& name) {
    std::ifstream file(std::string(QUIMBRELL_HELP_SOURCE) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace quimbrell::testing_support
