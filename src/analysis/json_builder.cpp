// SPDX-License-Identifier: MIT
#include "analysis/json_builder.h"

#include "analysis/number_format.h"

#include <cmath>
#include <cstdio>

namespace quimbrell::analysis::json {

// Infinities and NaN have no JSON form, so they become null; finite values use Shortest_text.
std::string Number(double value) { return std::isfinite(value) ? Shortest_text(value) : "null"; }
// An absent value is also null, so the output cannot tell an absent value from a non-finite one.
std::string Number(const std::optional<double>& value) { return value ? Number(*value) : "null"; }
std::string Boolean(bool value) { return value ? "true" : "false"; }

// Only the quote, the backslash and bytes below 0x20 are escaped; bytes from 0x80 up are copied
// unchanged, so UTF-8 text passes through whole.
std::string Text(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

// Nested values keep their own line breaks, one level deeper.
std::string Indented(const std::string& text) {
    std::string out;
    // Every newline is followed by two spaces; the first line is not indented because the caller
    // writes it after a key or separator.
    for (const char c : text) out += c == '\n' ? std::string("\n  ") : std::string(1, c);
    return out;
}

}  // namespace

std::string Object(const Members& members) {
    std::string out = "{";
    const char* separator = "\n  ";
    for (const auto& [key, value] : members) {
        out += separator + Text(key) + ": " + Indented(value);
        separator = ",\n  ";
    }
    // An empty member list gives {} on one line; otherwise the closing brace gets its own line.
    return out + (members.size() ? "\n}" : "}");
}

// One member per line is too long for arrays of small objects: those keep theirs on one line.
std::string Inline_object(const Members& members) {
    std::string out = "{";
    const char* separator = "";
    for (const auto& [key, value] : members) {
        out += separator + Text(key) + ": " + value;
        separator = ", ";
    }
    return out + "}";
}

std::string Array(const std::vector<std::string>& items) {
    // An empty list gives [] rather than a bracket pair split over two lines.
    if (items.empty()) return "[]";
    std::string out = "[";
    const char* separator = "\n  ";
    for (const std::string& item : items) {
        out += separator + Indented(item);
        separator = ",\n  ";
    }
    return out + "\n]";
}

std::string Inline_array(const std::vector<double>& values) {
    std::string out = "[";
    const char* separator = "";
    for (const double value : values) {
        out += separator + Number(value);
        separator = ", ";
    }
    return out + "]";
}

}  // namespace quimbrell::analysis::json
