// SPDX-License-Identifier: MIT
// The pieces the JSON outputs of quimbrell-calc are built from: numbers as
// the shortest texts that read back as the same doubles (null when not
// finite), escaped UTF-8 texts, objects one member a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quimbrell::analysis::json {

using Members = std::vector<std::pair<std::string_view, std::string>>;

std::string Number(double value);
std::string Number(const std::optional<double>& value);
std::string Boolean(bool value);
std::string Text(std::string_view text);

// One member a line, nested values one level deeper.
std::string Object(const Members& members);
// All members on one line, for arrays of small objects.
std::string Inline_object(const Members& members);
// One item a line.
std::string Array(const std::vector<std::string>& items);
// All numbers on one line.
std::string Inline_array(const std::vector<double>& values);

}  // namespace quimbrell::analysis::json
