#pragma once
// The weight and balance window's CG envelope bar (ui_weight_balance in
// windows.hpp draws it): a 400 × 26 point bar over the ±12 inch envelope
// with the safe middle half and a marker at the App's CG offset.
#include <imgui.h>

namespace corvane {

inline constexpr float kCgEnvelopeIn = 12.0f;  // inches either side of the reference
inline constexpr float kCgEnvelopeBarWidthPt = 400.0f;
inline constexpr float kCgEnvelopeBarHeightPt = 26.0f;

// The bar's parts over the rectangle `min`..`max` (points) for a CG offset
// in inches: the safe band (the middle half of the width, 3 points in from
// top and bottom) and the marker's x (cg_offset_fraction of the width, so
// ±12 inches and beyond sit on the edges).
struct CgEnvelopeBar {
    ImVec2 band_min;
    ImVec2 band_max;
    float marker_x = 0.0f;
};
CgEnvelopeBar cg_envelope_bar(ImVec2 min, ImVec2 max, float cg_offset_in);

}  // namespace corvane
