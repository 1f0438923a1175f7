// SPDX-License-Identifier: MIT
// The shape of a JSON text for the tests of quimbrell-calc's JSON: every
// member as "path type", array elements under "path[]", read with a JSON
// library of its own, so that a test compares the output with a fixed list
// of keys and types, not with the program's own writer.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace quimbrell::testing_support {

inline const char* Json_type(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "boolean";
    if (value.is_number()) return "number";
    if (value.is_string()) return "string";
    if (value.is_array()) return "array";
    return "object";
}

inline void Add_shape(const nlohmann::json& value, const std::string& path, std::set<std::string>& shape) {
    if (!path.empty()) shape.insert(path + " " + Json_type(value));
    const std::string prefix = path.empty() ? "" : path + ".";
    if (value.is_object())
        for (const auto& [key, member] : value.items()) Add_shape(member, prefix + key, shape);
    if (value.is_array())
        for (const auto& element : value) Add_shape(element, path + "[]", shape);
}

// The shape of the text; {"not JSON"} when it does not parse as one JSON value.
inline std::set<std::string> Json_shape(const std::string& text) {
    const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return {"not JSON"};
    std::set<std::string> shape;
    Add_shape(value, "", shape);
    return shape;
}

}  // namespace quimbrell::testing_support
