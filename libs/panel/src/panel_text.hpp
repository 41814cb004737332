#pragma once
// Formatted readout texts without an allocation per instrument: each text is
// appended to the repaint's scratch string (PanelFrame::text), whose storage
// is kept from one instrument to the next.
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace corvane {

// Where one text lies in the scratch string.
struct ScratchText {
    std::size_t offset = 0;
    std::size_t size = 0;
    // The text; valid until the scratch string changes again.
    std::string_view in(const std::string& scratch) const { return std::string_view(scratch).substr(offset, size); }
};

// Appends a formatted text to `scratch` and tells where it lies.
template <typename... Args>
ScratchText append_text(std::string& scratch, fmt::format_string<Args...> format, Args&&... args) {
    const std::size_t offset = scratch.size();
    fmt::format_to(std::back_inserter(scratch), format, std::forward<Args>(args)...);
    return {offset, scratch.size() - offset};
}

// Clears `scratch` and formats one text into it.
template <typename... Args>
std::string_view format_text(std::string& scratch, fmt::format_string<Args...> format, Args&&... args) {
    scratch.clear();
    return append_text(scratch, format, std::forward<Args>(args)...).in(scratch);
}

}  // namespace corvane
