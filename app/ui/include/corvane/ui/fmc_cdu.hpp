#pragma once
// "BOEING 737/747 FMC — CDU" apart from its drawing: the screen's shapes
// over the scratchpad. The body is `ui_fmc_cdu` (fmc_cdu.cpp).
#include <string_view>

#include "corvane/config/display_formulas.hpp"
#include "corvane/ui/paint_shapes.hpp"

namespace corvane {

inline constexpr float kCduScreenWidthPt = 308.0f;
inline constexpr float kCduScreenHeightPt = 224.0f;
inline constexpr std::string_view kCduEmptyScratchpad = "DIRECT SEA · VNAV PATH ACTIVE";

// A page number beyond the last shows the route legs page.
PaintShapes cdu_screen_shapes(ImVec2 min, ImVec2 max, const CduScratchpad& pad);

}  // namespace corvane
