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
// without "=". The key is trimmed; the value is trimmed and then unquoted
// (unquoted_value).
std::optional<KeyValue> split_key_value(std::string_view line, bool skip_sections);

// A trimmed value as a text: a text is written between double quotes with
// nothing escaped, `key = "<text>"`, so a value that begins and ends with a
// double quote loses exactly that pair and keeps whatever stands between,
// quotes, "=", "#" and blanks at either end included. Any other value (a
// number, a flag, a hand-edited text with a quote at one end only) loses
// every double quote at either end. Files of every age hold their texts so,
// and read back as they were written.
std::string_view unquoted_value(std::string_view value);

// `s` without CR and LF, so a written text value stays on its own line.
std::string strip_line_breaks(std::string_view s);

}  // namespace corvane::detail
