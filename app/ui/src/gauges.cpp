// The gauge row: five round dials and a small attitude indicator in one
// frameless row at the bottom centre of the screen, above the flight strip
// and the replay bar while they show too.
#include <array>
#include <cmath>
#include <string_view>

#include <imgui.h>

#include "corvane/formats/units.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/ui_probe.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// The dial.
constexpr float kDialSizePt = 74.0f;
// 0.46 × 74 gives a radius of about 34 points, which leaves some 3 points free on each side for
// the rim.
constexpr float kDialRadiusShare = 0.46f;  // of the width
constexpr UiColor kDialFace = ui_rgb(14, 18, 24);
constexpr UiColor kDialRim = ui_rgb(90, 110, 130);
constexpr float kDialRimPt = 1.5f;
// About 26.6 points on this dial, so the needle's tip stays clear of the rim.
constexpr float kNeedleLengthShare = 0.78f;  // of the radius
constexpr UiColor kNeedleColour = ui_rgb(250, 204, 21);
constexpr float kNeedlePt = 2.0f;
constexpr float kHubRadiusPt = 3.0f;
constexpr float kTitleRaiseShare = 0.42f;  // of the radius, above the centre
constexpr float kDialTitlePt = 10.0f;
constexpr UiColor kTitleColour = ui_rgb(148, 163, 184);
// Title and value sit about 14 points above and 16 points below the centre. Being shares of the
// radius, both follow a change of kDialSizePt.
constexpr float kValueDropShare = 0.48f;  // of the radius, below the centre
constexpr float kValuePt = 10.5f;

// The attitude indicator.
constexpr float kAttitudeWidthPt = 82.0f;
constexpr float kAttitudeHeightPt = 74.0f;
constexpr UiColor kAttitudeSky = ui_rgb(42, 115, 195);
constexpr UiColor kAttitudeGround = ui_rgb(122, 82, 46);
constexpr float kHorizonPt = 1.5f;
constexpr UiColor kSymbolColour = ui_rgb(255, 255, 0);
constexpr float kSymbolPt = 2.0f;
constexpr float kSymbolInnerPt = 4.0f;
constexpr float kSymbolOuterPt = 14.0f;
constexpr float kAttitudeRimPt = 1.8f;
// Used for the dials and the attitude disc alike. Fill and outline need the same count, or their
// edges would not coincide.
constexpr int kCircleSegments = 48;

// The area.
const UiFrameLook kGaugeRowFrame{ImVec2(8, 8), 8, 1.0f, ui_rgb(65, 82, 102), ui_rgb(18, 22, 28, 225)};

// Text centred on `at` in the monospace face.
void paint_centred(ImDrawList& dl, ImVec2 at, std::string_view text, float size_pt, UiColor colour) {
    // Measured with the same size and face as the painting below; a mismatch would put the text
    // off centre.
    const ImVec2 size = ui_text_size(text, size_pt, UiFace::Mono);
    ui_paint_text(dl, ImVec2(at.x - 0.5f * size.x, at.y - 0.5f * size.y), text, size_pt, colour, UiFace::Mono);
}

}  // namespace

// Takes the cursor position before Dummy moves it on, then paints over the reserved square. The
// order is face, rim, needle, hub, texts: the hub hides the needle's root, and the texts stay
// readable when the needle passes under them.
void draw_dial_gauge(std::string_view title, std::string_view value, float fraction) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kDialSizePt, kDialSizePt));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 c(p.x + 0.5f * kDialSizePt, p.y + 0.5f * kDialSizePt);
    const float r = kDialRadiusShare * kDialSizePt;
    dl.AddCircleFilled(c, r, kDialFace.packed(), kCircleSegments);
    dl.AddCircle(c, r, kDialRim.packed(), kCircleSegments, kDialRimPt);
    const float a = dial_needle_angle_deg(fraction) * kRadiansPerDegree;
    const float len = kNeedleLengthShare * r;
    // Screen y grows downwards, so a growing angle turns the needle clockwise, with 0° pointing
    // right.
    dl.AddLine(c, ImVec2(c.x + len * std::cos(a), c.y + len * std::sin(a)), kNeedleColour.packed(), kNeedlePt);
    dl.AddCircleFilled(c, kHubRadiusPt, kUiWhite.packed());
    paint_centred(dl, ImVec2(c.x, c.y - kTitleRaiseShare * r), title, kDialTitlePt, kTitleColour);
    paint_centred(dl, ImVec2(c.x, c.y + kValueDropShare * r), value, kValuePt, kUiWhite);
}

// Only paints: attitude_mini_geometry turns pitch and roll into the ground polygon and the horizon
// line around the centre c.
void draw_attitude_mini(float pitch_deg, float roll_deg) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(kAttitudeWidthPt, kAttitudeHeightPt));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 max(p.x + kAttitudeWidthPt, p.y + kAttitudeHeightPt);
    ui_probe_drawing(p, max);
    // Keeps the painting within the reserved rectangle; true also intersects it with the clip
    // already in force. It must be matched by the PopClipRect at the end, or later drawing in the
    // window would be clipped too.
    dl.PushClipRect(p, max, true);
    const UiPoint c{p.x + 0.5f * kAttitudeWidthPt, p.y + 0.5f * kAttitudeHeightPt};
    const AttitudeMini g = attitude_mini_geometry(c, pitch_deg, roll_deg);
    dl.AddCircleFilled(ImVec2(c.x, c.y), kAttitudeMiniRadiusPt, kAttitudeSky.packed(), kCircleSegments);
    // The draw list takes an array of ImVec2, so the geometry's points are copied over. Their
    // order is kept, because it defines the outline, and the fill call requires a convex one.
    std::array<ImVec2, kAttitudeGroundPoints> ground;
    for (std::size_t i = 0; i < ground.size(); ++i) ground[i] = ImVec2(g.ground[i].x, g.ground[i].y);
    dl.AddConvexPolyFilled(ground.data(), static_cast<int>(ground.size()), kAttitudeGround.packed());
    dl.AddLine(ImVec2(g.line_start.x, g.line_start.y), ImVec2(g.line_end.x, g.line_end.y), kUiWhite.packed(),
               kHorizonPt);
    // Two level bars, each from 4 to 14 points off the centre, leave an 8-point gap. They don't
    // depend on pitch or roll; the ground and the horizon move behind them.
    dl.AddLine(ImVec2(c.x - kSymbolOuterPt, c.y), ImVec2(c.x - kSymbolInnerPt, c.y), kSymbolColour.packed(), kSymbolPt);
    dl.AddLine(ImVec2(c.x + kSymbolInnerPt, c.y), ImVec2(c.x + kSymbolOuterPt, c.y), kSymbolColour.packed(), kSymbolPt);
    // Painted after the ground and the horizon so that the rim lies on top of their ends.
    dl.AddCircle(ImVec2(c.x, c.y), kAttitudeMiniRadiusPt, kDialRim.packed(), kCircleSegments, kAttitudeRimPt);
    dl.PopClipRect();
}

// Lays out the first dial, then the attitude indicator, then the remaining dials, all on one line.
void overlay_gauges_area(const GaugeRowValues& values, float pitch_deg, float roll_deg, float bottom_offset_pt) {
    const UiArea area{kAreaGaugeRow, UiAnchor::CentreBottom, ImVec2(0.0f, bottom_offset_pt), kGaugeRowFrame};
    if (ui_begin_area(area)) {
        const auto dials = gauge_row_dials(values);
        // The first dial is taken by index, so gauge_row_dials must yield at least one; the loop
        // below goes on from index 1.
        draw_dial_gauge(dials[0].title, dials[0].value, dials[0].fraction);
        ImGui::SameLine();
        draw_attitude_mini(pitch_deg, roll_deg);
        for (std::size_t i = 1; i < dials.size(); ++i) {
            ImGui::SameLine();
            draw_dial_gauge(dials[i].title, dials[i].value, dials[i].fraction);
        }
    }
    // Called whether or not the area opened, so it has to stay outside the if.
    ui_end_area();
}

// Most values come from the pass's flight snapshot, the altitude from the pass itself. The RPM
// limit is read from the App's flight model.
GaugeRowValues gauge_row_values(const App& app, const UiPass& pass) {
    GaugeRowValues v;
    v.engine_rpm = pass.flight.engine_rpm;
    v.ias_kt = pass.flight.ias_kt;
    v.vs_fpm = pass.flight.vs_fpm;
    v.heading_deg = pass.flight.heading_deg;
    v.alt_msl_ft = pass.alt_msl_ft;
    v.max_rpm = app.flight_model.prop_max_rpm;
    return v;
}

void ui_overlay_gauge_row(App& app, UiPass& pass) {
    // The bottom offset is worked out anew on each call, so the row moves when the overlays
    // beneath it come or go.
    overlay_gauges_area(gauge_row_values(app, pass), pass.flight.pitch_deg, pass.flight.roll_deg, bottom_overlay_places(app).gauges);
}

}  // namespace corvane
