/*
 * Splits one settings line into key and value and prepares text for being written on such a line.
 * Both the key and the value are views into the caller's line, so they are valid only as long as
 * its text is.
 */
#include "key_value.hpp"

#include "corvane/formats/text.hpp"

namespace corvane::detail {

std::string_view unquoted_value(std::string_view value) {
    // A written text: exactly the pair of quotes the writer put around it.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    while (!value.empty() && value.front() == '"') value.remove_prefix(1);
    while (!value.empty() && value.back() == '"') value.remove_suffix(1);
    return value;
}

std::optional<KeyValue> split_key_value(std::string_view line, bool skip_sections) {
    line = trim(line);
    if (line.empty() || line.front() == '#' || (skip_sections && line.front() == '[')) return std::nullopt;
    // The first "=" divides the line, so a value may contain more of them: `a = b=c` gives the key
    // a and the value b=c.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyValue{trim(line.substr(0, eq)), unquoted_value(trim(line.substr(eq + 1)))};
}

std::string strip_line_breaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

}  // namespace corvane::detail
