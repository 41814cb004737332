#pragma once
// "DataRef Inspector (4,095 ZPHM DataRefs)" apart from its drawing: its ten
// rows, the filter and the value text. The body is `ui_dataref_inspector`
// (dataref_window.cpp).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// One row: the dataref name shown and its value this pass.
struct DatarefInspectorRow {
    std::string_view name;
    float value = 0.0f;
};
inline constexpr std::size_t kDatarefInspectorRows = 10;

// The ten rows in order, from the pass's flight snapshot and altitude. The
// airspeed row is the flight model's indicated airspeed (kt), as its name
// says.
std::array<DatarefInspectorRow, kDatarefInspectorRows> dataref_inspector_rows(const UiPass& pass);
// Whether a row's name passes the filter: the filter trimmed of white space
// and with A–Z lower-cased is empty or a substring of the name lower-cased
// the same way. No pattern characters.
bool dataref_filter_passes(std::string_view name, std::string_view filter);
// "= {:8.3f}": "=    3.142"; wider values in full.
std::string dataref_value_text(float value);

}  // namespace corvane
