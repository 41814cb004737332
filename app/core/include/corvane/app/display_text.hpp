#pragma once
// A text the UI shows as it is set, kept at most kDisplayTextMaxBytes long:
// whatever is assigned (an error quoting a file's contents, a name from the
// network) is cut there with "…", so the line it is drawn on stays bounded
// however long the source was. It reads like the std::string it holds.
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"

namespace corvane {

class DisplayText {
public:
    DisplayText() = default;
    explicit DisplayText(std::string_view text) : text_(cut_text(text)) {}

    DisplayText& operator=(std::string_view text) {
        text_ = cut_text(text);
        return *this;
    }
    DisplayText& operator=(const std::string& text) { return *this = std::string_view(text); }
    DisplayText& operator=(const char* text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }  // NOLINT: reads as the text
    const char* c_str() const { return text_.c_str(); }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }
    bool starts_with(std::string_view prefix) const { return text_.starts_with(prefix); }
    std::size_t find(std::string_view what, std::size_t at = 0) const { return text_.find(what, at); }

    bool operator==(const DisplayText&) const = default;
    friend bool operator==(const DisplayText& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const DisplayText& t) { return out << t.text_; }

private:
    std::string text_;
};

}  // namespace corvane

template <>
struct fmt::formatter<corvane::DisplayText> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const corvane::DisplayText& t, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(t), ctx);
    }
};
