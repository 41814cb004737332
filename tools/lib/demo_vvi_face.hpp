#pragma once
// The demo's vertical speed face "Resources/bitmaps/cockpit/vvi_ga.png" as
// data: where its marks, figures and words stand on the square face.
//
// The panel turns the needle layer about the face's centre by its own rule
// for the reading; this face has to put each mark and figure where that
// needle points for its reading, "UP" on the half the needle sweeps in a
// climb and "DN" on the half it sweeps in a descent. make_demo_panel_art
// draws the face from this layout; the tools' tests hold the layout against
// the panel's needle.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::tools {

inline constexpr std::uint32_t kVviFaceSidePx = 88;

// A radial mark for one reading, from inner_px to outer_px away from the
// face's centre, at bearing_deg clockwise from straight up.
struct VviFaceMark {
    float vs_fpm = 0.0f;
    float bearing_deg = 0.0f;
    float inner_px = 0.0f;
    float outer_px = 0.0f;
};

// A text in the panel font at size 1, centred on column x_px with y_px its
// middle row (bitmap pixels, y down). A figure gives the reading it stands
// for in thousands of ft/min, without sign; vs_fpm is that reading.
struct VviFaceText {
    std::string text;
    float x_px = 0.0f;
    float y_px = 0.0f;
    float vs_fpm = 0.0f;  // figures only
};

struct VviFaceLayout {
    float centre_x_px = 0.0f;  // the needle's pivot
    float centre_y_px = 0.0f;
    std::vector<VviFaceMark> marks;     // every 500 ft/min over the scale
    std::vector<VviFaceText> figures;   // every 1000 ft/min
    VviFaceText up, down, title;        // "UP", "DN" and "VS"
};

// The layout of the kVviFaceSidePx-square face; the same on every run.
VviFaceLayout demo_vvi_face_layout();

}  // namespace corvane::tools
