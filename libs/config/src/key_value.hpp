#pragma once
// The line rules shared by the program's own key = value files (profile and
// situation snapshot), and the guard for texts written into them.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::detail {

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

// One line of a key = value file: trimmed; empty lines and "#" comments give
// none, as do "[" section headers when `skip_sections` is set and lines
// without "=". The key is trimmed; the value is trimmed and then loses every
// leading and trailing double quote.
std::optional<KeyValue> split_key_value(std::string_view line, bool skip_sections);

// `s` without CR and LF, so a written text value stays on its own line.
std::string strip_line_breaks(std::string_view s);

}  // namespace corvane::detail
