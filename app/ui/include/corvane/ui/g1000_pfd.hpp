#pragma once
// "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)" apart from its drawing:
// the display's shapes and its speed and heading texts. The body is
// `ui_g1000_pfd` (g1000_pfd.cpp).
#include <string>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/ui/paint_shapes.hpp"

namespace corvane {

inline constexpr float kPfdWidthPt = 520.0f;
inline constexpr float kPfdHeightPt = 320.0f;

struct PfdInputs {
    float heading_deg = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float tas_kt = 0.0f;       // true airspeed, the air data's
    float altitude_ft = 0.0f;  // above sea level
    float course_deg = 210.0f;
    float baro_inhg = 29.92f;
    bool flight_director = true;
};

// Speed shown: the true airspeed in knots, at least 96 (not a number: 96).
float pfd_speed_kt(float tas_kt);
// "{:03.0}°" of the heading reduced into [0, 360) first (359.6 reads 360°).
std::string pfd_heading_text(float heading_deg);
PaintShapes pfd_shapes(ImVec2 min, ImVec2 max, const PfdInputs& in);

}  // namespace corvane
