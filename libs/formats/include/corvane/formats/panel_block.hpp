#pragma once
// Aircraft panel instrument block, found anywhere among the lines of an
// aircraft file:
//
//   PANEL_3D_BEGIN
//   needle_dial airspeed               an instrument: type and name
//   POS 10 -30                         attribute lines for the open instrument
//   SIZE 1.5
//   DATAREF sim/cockpit2/gauges/indicators/airspeed_kts_pilot
//   KEY_FRAME 0 0
//   SHOW_GREATER 0.5 sim/cockpit/electrical/battery_on
//   # a comment
//   PANEL_3D_END
//
// Unknown all-capital keywords are ignored; a block without its end line
// drops its last instrument.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// 0 equal, 1 not equal, 2 less, 3 greater.
enum class ShowCompare : std::uint8_t { Equal = 0, NotEqual = 1, Less = 2, Greater = 3 };

struct AcfShowCondition {
    std::string dataref;
    float value = 0.0f;
    ShowCompare compare = ShowCompare::Equal;

    bool operator==(const AcfShowCondition&) const = default;
};

struct AcfPanelInstrument {
    std::string type_name;
    std::string name;
    std::string image;
    std::string dataref;
    std::vector<std::pair<float, float>> key_frames;
    std::vector<AcfShowCondition> show_conditions;
    float x = 0.0f, y = 0.0f;
    float scale = 1.0f;           // 0.1..4.0
    std::uint8_t digits = 3;      // 1..8
    std::uint8_t decimals = 0;    // 0..4

    bool operator==(const AcfPanelInstrument&) const = default;
};

// The instruments of the block between `begin_marker` and `end_marker`.
std::vector<AcfPanelInstrument> parse_panel_block(std::string_view text, std::string_view begin_marker,
                                                  std::string_view end_marker);

// An optional "+", then decimal digits, value 0..255; anything else is none.
std::optional<std::uint8_t> parse_acf_number(std::string_view text);

}  // namespace corvane
