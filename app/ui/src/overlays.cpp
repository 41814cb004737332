// The overlays over the flight: the data output rows, the replay transport,
// the cockpit cursor and hover tip, the flight strip, the pause and landing
// grade banners, the TCAS line, and the painted layers (blackout, mouse-yoke
// box, head-up symbology). What they show comes from overlay_layout.hpp; the
// gauge row is in gauges.cpp, the main menu in main_menu.cpp.
//
// Each `overlay_*_area` shows one area with its body; each `ui_*(App&,
// UiPass&)` is what the pass calls: it gathers the values the body is lent.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "corvane/app/frame.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Areas.
constexpr UiColor kBlue = ui_rgb(56, 189, 248);
// The one area here whose place is a constant. The centred areas are built on each call instead,
// because their vertical offset depends on which other overlays are up.
const UiArea kDataOutputArea{kAreaDataOutput, UiAnchor::TopLeft, ImVec2(10, 32),
                             UiFrameLook{ImVec2(8, 5), 4, 1.2f, ui_rgb(42, 118, 138), ui_rgb(10, 16, 26)}};
// The bottom-centre areas take their offsets from bottom_overlay_places.
const UiFrameLook kReplayTransportFrame{ImVec2(14, 8), 8, 1.5f, kBlue, ui_rgb(14, 22, 34)};
const UiFrameLook kFlightStripFrame{ImVec2(14, 5), 8, 1.0f, ui_rgb(38, 92, 146), ui_rgb(10, 17, 29, 212)};

// The top-centre areas take their offsets from top_overlay_places.
const UiFrameLook kPauseFrame{ImVec2(18, 6), 6, 1.5f, kBlue, ui_rgb(15, 24, 38, 220)};
const UiFrameLook kLandingGradeFrame{ImVec2(16, 6), 6, 1.5f, ui_rgb(52, 211, 153), ui_rgb(12, 26, 20, 225)};

// Texts.
constexpr float kDataRowPt = 11.5f;
constexpr UiColor kDataRowColour = ui_rgb(80, 245, 165);
constexpr UiColor kReplayModeColour = ui_rgb(248, 113, 113);
constexpr UiColor kTransportLabelColour = ui_rgb(125, 211, 252);
constexpr UiColor kStripColour = ui_rgb(215, 235, 250);
constexpr float kBannerPt = 15.0f;
// How long the landing grade banner shows, s.
constexpr float kLandingBannerS = 5.5f;
constexpr UiColor kPauseColour = kBlue;
constexpr UiColor kGradeColour = ui_rgb(110, 240, 185);
constexpr UiColor kResolutionColour = ui_rgb(255, 68, 68);
constexpr UiColor kTrafficColour = ui_rgb(255, 200, 48);
constexpr const char* kPauseText = "⏸  PAUSED  —  Press P to Resume";

// Painted layers.
constexpr UiColor kBlackoutColour = ui_rgb(4, 6, 10);
constexpr UiColor kYokeBoxColour = ui_rgb(240, 248, 255, 160);
constexpr UiColor kYokeCrossColour = ui_rgb(240, 248, 255, 180);
constexpr float kYokeBoxHalfPt = 85.0f;
constexpr float kYokeCrossHalfPt = 8.0f;
constexpr UiColor kSymbologyColour = ui_rgb(64, 255, 110, 220);
constexpr UiColor kAfterburnerColour = ui_rgb(255, 165, 45);
constexpr float kSymbologyStrokePt = 1.5f;
constexpr float kSymbologyTextPt = 14.0f;
constexpr float kMarkerRadiusPt = 8.0f;
// Distance from the marker's centre to the outer end of a wing. Wings start on the ring, so the
// visible length is 18 - 8 = 10 pt, and this must stay above kMarkerRadiusPt.
constexpr float kMarkerWingEndPt = 18.0f;
constexpr float kMarkerFinEndPt = 15.0f;
// Half the opening in the middle of each ladder rung. The opening is 32 pt wide, so the 8 pt
// marker ring stays clear of a rung that passes through the centre.
constexpr float kRungGapPt = 16.0f;

// A thin vertical line between the items of a horizontal row.
void row_separator() {
    // Needs an item already in the row: this moves the cursor back up beside it, so the position
    // read next lies on the row rather than below it.
    ImGui::SameLine();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetTextLineHeight();
    ImGui::GetWindowDrawList()->AddLine(p, ImVec2(p.x, p.y + h), ImGui::GetColorU32(ImGuiCol_Separator));
    // Drawing on the draw list does not move the layout cursor. The dummy item takes up the line's
    // 1 pt of width, so the next item is spaced from the line and not laid over it.
    ImGui::Dummy(ImVec2(1.0f, h));
    ImGui::SameLine();
}

// The live flight model's altitude above sea level, ft (the strip and the
// symbology read the model, not the pass's snapshot).
float live_alt_msl_ft(const App& app) {
    // The model's y is height above the field elevation, both in metres, so they are added before
    // the conversion to feet.
    return (app.scene.field_elevation_m + app.flight_model.position.y) * kFeetPerMetre;
}

ImVec2 screen_centre() {
    const ImVec2 s = ImGui::GetIO().DisplaySize;
    return ImVec2(0.5f * s.x, 0.5f * s.y);
}

// The height the area or panel `id` takes, as the toolkit fits it to its
// contents as laid out in its last pass: the contents and the margins, at
// least the toolkit's least window height; 0 before it was ever shown. Read
// from the contents, not the toolkit's size, which an area takes only when
// it begins (after the overlays drawn before it in the pass): so a
// capture's two passes place every overlay right.
float laid_out_height(const char* id) {
    const ImGuiWindow* window = ImGui::FindWindowByName(id);
    if (!window) return 0.0f;
    // Clamped at 0 so that a window with nothing laid out yet counts as its margins alone and
    // never as a negative height.
    const float contents = std::fmax(window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y, 0.0f);
    // Padding counts twice, for the top and the bottom. Contents of 20 with a padding of 6 give
    // 32; contents of 10 give 22, which a least window height of 32 would raise to 32.
    return std::fmax(contents + 2.0f * window->WindowPadding.y, ImGui::GetStyle().WindowMinSize.y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Data output rows
// ---------------------------------------------------------------------------

DataOutputValues data_output_values(const App& app, const UiPass& pass) {
    // Most values come from the pass's snapshot and its altitudes, but the frame rate and N1 are
    // read from the app as it stands now.
    const FlightSnapshot& f = pass.flight;
    DataOutputValues d;
    d.frame_rate = app.fps;
    // The airspeeds the dials show, from the air data.
    d.ias_kt = f.ias_kt;
    d.tas_kt = f.tas_kt;
    d.mach = f.mach;
    d.load_factor_g = f.load_factor;
    d.pitch_deg = f.pitch_deg;
    d.roll_deg = f.roll_deg;
    d.heading_mag_deg = f.heading_deg;
    // x and z are the horizontal axes of the local frame and y is height, so only x and z go into
    // the conversion to latitude and longitude.
    const AptPoint geo = app.scene.local_to_geo(f.position.x, f.position.z);
    d.latitude_deg = geo.lat;
    d.longitude_deg = geo.lon;
    d.alt_msl_ft = pass.alt_msl_ft;
    d.alt_agl_ft = pass.alt_agl_ft;
    d.n1_pct = app.flight_model.n1_avg_pct;
    return d;
}

void overlay_messages_area(std::span<const std::string> rows) {
    // ui_end_area stands outside the condition here and in each area below: it is called whether
    // or not the begin call returned true, so a new body must not return early past it.
    if (ui_begin_area(kDataOutputArea))
        for (const std::string& row : rows) ui_text_sized(row, kDataRowPt, kDataRowColour, UiFace::Mono);
    ui_end_area();
}

void ui_overlay_messages(App& app, UiPass& pass) {
    const auto rows = data_output_screen_rows(data_output_values(app, pass));
    overlay_messages_area(rows);
}

// ---------------------------------------------------------------------------
// Replay transport
// ---------------------------------------------------------------------------

BottomOverlayOffsets bottom_overlay_places(const App& app) {
    // Heights are filled in only for overlays that are up; the others keep the default of the
    // struct. The conditions must match those under which each overlay is really drawn, or the
    // rest would make room for something absent or overlap something present.
    BottomOverlayHeights shown;
    if (app.replay_mode) shown.replay_bar = laid_out_height(kReplayBarPanel);
    // The strip counts only while the launcher is closed, even if its own switch is on.
    if (app.show_flight_strip && !app.show_launcher) shown.strip = laid_out_height(kAreaFlightStrip);
    if (app.show_gauge_row) shown.gauges = laid_out_height(kAreaGaugeRow);
    return bottom_overlay_offsets(shown);
}

// Changes clock_s and playing in place and knows nothing of the recording. The caller finds out
// whether the clock moved by comparing it before and after.
void overlay_replay_area(float& clock_s, float speed, bool& playing, float bottom_offset_pt) {
    const UiArea area{kAreaReplayTransport, UiAnchor::CentreBottom, ImVec2(0.0f, bottom_offset_pt),
                      kReplayTransportFrame};
    if (ui_begin_area(area)) {
        ui_text("REPLAY MODE", UiTextStyle::Strong, kReplayModeColour);
        row_separator();
        struct Button {
            const char* label;
            TransportButton action;
        };
        // The table is built anew on each pass because the play label depends on playing. The
        // toolkit takes a button's identity from "###" onwards, so the button stays the same one
        // when its visible part switches between the two signs. A press handled below shows its
        // new sign on the next pass.
        const std::array<Button, 5> buttons{{{"|<", TransportButton::Start},
                                             {"<<", TransportButton::Back},
                                             {playing ? "||###transport_play" : "▶###transport_play", TransportButton::PlayPause},
                                             {">>", TransportButton::Forward},
                                             {">|", TransportButton::End}}};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (i > 0) ImGui::SameLine();
            if (!ui_button(buttons[i].label)) continue;
            if (buttons[i].action == TransportButton::PlayPause) playing = !playing;
            // Runs for whichever button was pressed, play included, so transport_clock_after must
            // give a sensible clock for PlayPause as well.
            clock_s = transport_clock_after(buttons[i].action, clock_s);
        }
        row_separator();
        // The text after "##" is identity only and is not shown. The slider writes straight into
        // the same clock the buttons changed above.
        ui_slider("##replay_clock", clock_s, 0.0f, kReplayClockEndS, "");
        ImGui::SameLine();
        // Built after the buttons and the slider have run, so the label already shows a clock they
        // moved in this pass.
        ui_text(transport_label(clock_s, speed), UiTextStyle::Mono, kTransportLabelColour);
    }
    ui_end_area();
}

void ui_overlay_replay_transport(App& app, UiPass&) {
    // Copied first because the area writes to the app's clock through a reference. An untouched
    // clock compares exactly equal, so the frame lookup below is skipped when nothing moved it.
    const float clock_before = app.replay_time_s;
    overlay_replay_area(app.replay_time_s, app.replay_speed, app.replay_playing,
                        bottom_overlay_places(app).transport);
    // While replaying, the clock is the shown frame's time: a clock the
    // transport moved takes the replay to the frame at that time.
    if (replaying(app) && app.replay_time_s != clock_before)
        app.replay_cursor = app.flight_model.recorder.index_at(app.replay_time_s);
}

// ---------------------------------------------------------------------------
// Cockpit cursor and hover tip
// ---------------------------------------------------------------------------

void overlay_tagged_value_area(UiPoint at, std::string_view label, const ObjCommand& manipulator, float value) {
    const UiArea area{kAreaHoverTip, UiAnchor::TopLeft, ImVec2(at.x, at.y), std::nullopt, false, true};
    if (ui_begin_area(area)) ui_text(hover_tip_text(label, manipulator.tooltip(), value), UiTextStyle::Mono);
    ui_end_area();
}

void ui_cockpit_cursor(App& app, UiPass&) {
    // A held control wins over a hovered one, so the tip stays with the control being dragged even
    // when the pointer slides onto another. The pointer refers into the app's own optionals and is
    // good only while they are unchanged.
    const ObjCommand* tip = app.held_manipulator ? &app.held_manipulator->command
                            : app.hovered_manipulator ? &*app.hovered_manipulator : nullptr;
    // With nothing held or hovered, no tip is drawn and cockpit_cursor is not written here.
    if (!tip) return;
    // Null when nothing is hovered or the hovered command is not an ObjManip. This looks at the
    // hovered control even while another is held, unlike the tip, and cockpit_cursor_for is told
    // separately whether one is held.
    const ObjManip* hovered = app.hovered_manipulator ? app.hovered_manipulator->get<ObjManip>() : nullptr;
    const bool over_ui = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
    app.cockpit_cursor = cockpit_cursor_for(app.held_manipulator.has_value(), hovered, over_ui);
    const ObjManip* m = tip->get<ObjManip>();
    const std::string_view label = m ? manip_action_label(*m) : std::string_view{};
    // The dataref is read only for a manipulator that exists and is not the none kind; otherwise
    // the tip is given 0 and, with no manipulator at all, an empty label.
    const float value = m && !m->is_none() ? app.datarefs.get(m->name()) : 0.0f;
    overlay_tagged_value_area(hover_tip_position(app.cursor_pos, ImGui::GetIO().DisplayFramebufferScale.x), label, *tip,
                              value);
}

// ---------------------------------------------------------------------------
// Flight strip and banners
// ---------------------------------------------------------------------------

void overlay_status_area(const StatusLineValues& values, bool& ap_master, bool& radio_window, bool& network_window,
                         bool network_connected, float bottom_offset_pt) {
    const UiArea area{kAreaFlightStrip, UiAnchor::CentreBottom, ImVec2(0.0f, bottom_offset_pt), kFlightStripFrame};
    if (ui_begin_area(area)) {
        ui_text(status_line_text(values), UiTextStyle::Mono, kStripColour);
        row_separator();
        // As with the play button, the part from "###" keeps the button's identity while the label
        // follows the autopilot state. The press flips the flight model's own flag, since the
        // caller passes it by reference.
        if (ui_small_button(ap_master ? "AP ON###strip_ap" : "AP###strip_ap")) ap_master = !ap_master;
        ImGui::SameLine();
        if (ui_small_button("ATC###strip_atc")) radio_window = !radio_window;
        ImGui::SameLine();
        // The connection only chooses the label. A press opens or closes the window and leaves the
        // connection alone.
        if (ui_small_button(network_connected ? "VATSIM ●###strip_vatsim" : "VATSIM###strip_vatsim"))
            network_window = !network_window;
    }
    ui_end_area();
}

// Speeds, altitude and heading come from the live flight model, while throttle, flaps, gear and
// parking brake come from the controls, so those four show what is asked for rather than what the
// aircraft has reached.
StatusLineValues status_line_values(const App& app) {
    const FlightModel& fm = app.flight_model;
    StatusLineValues v;
    v.ias_kt = fm.ias_kt;
    v.alt_msl_ft = live_alt_msl_ft(app);
    v.heading_deg = fm.heading_deg;
    v.vs_fpm = fm.vs_fpm;
    v.throttle = app.controls.throttle;
    v.flap_handle = app.controls.flap_request;
    v.gear_down = app.controls.gear_down;
    v.parking_brake = app.controls.parking_brake;
    return v;
}

void ui_overlay_status_line(App& app, UiPass&) {
    overlay_status_area(status_line_values(app), app.flight_model.ap_master, app.show_radios, app.show_vatsim, app.fsd_client.has_value(),
                        bottom_overlay_places(app).strip);
}

bool landing_banner_shown(const App& app) {
    if (!app.landing_banner) return false;
    // Age is measured with the app's clock, the same one set_at must have been taken from. At 5.4
    // s the banner still counts as shown; at exactly 5.5 s it does not.
    const float age_s = std::chrono::duration<float>(app.now() - app.landing_banner->set_at).count();
    return age_s < kLandingBannerS;
}

TopOverlayOffsets top_overlay_places(const App& app) {
    // Only the two banners are measured. The TCAS line takes its offset from the same result, so
    // its place depends on which of them are up.
    TopOverlayHeights shown;
    if (app.paused) shown.pause = laid_out_height(kAreaPause);
    if (landing_banner_shown(app)) shown.landing_grade = laid_out_height(kAreaLandingGrade);
    return top_overlay_offsets(shown);
}

void overlay_pause_area(float top_offset_pt) {
    const UiArea area{kAreaPause, UiAnchor::CentreTop, ImVec2(0.0f, top_offset_pt), kPauseFrame};
    if (ui_begin_area(area)) ui_text_sized(kPauseText, kBannerPt, kPauseColour, UiFace::Bold);
    ui_end_area();
}

void ui_overlay_pause(App& app, UiPass&) { overlay_pause_area(top_overlay_places(app).pause); }

void overlay_label_area(std::string_view text, float top_offset_pt) {
    const UiArea area{kAreaLandingGrade, UiAnchor::CentreTop, ImVec2(0.0f, top_offset_pt), kLandingGradeFrame};
    if (ui_begin_area(area)) ui_text_sized(text, kBannerPt, kGradeColour, UiFace::Bold);
    ui_end_area();
}

void ui_overlay_label(App& app, UiPass&) {
    if (app.landing_banner) overlay_label_area(app.landing_banner->text, top_overlay_places(app).landing_grade);
}

// ---------------------------------------------------------------------------
// TCAS
// ---------------------------------------------------------------------------

void overlay_tcas_area(const TcasAdvisory& advisory, float top_offset_pt) {
    const UiArea area{kAreaTcas, UiAnchor::CentreTop, ImVec2(0.0f, top_offset_pt), std::nullopt};
    if (ui_begin_area(area))
        ui_text(tcas_text(advisory), UiTextStyle::Body, advisory.resolution ? kResolutionColour : kTrafficColour);
    ui_end_area();
}

void ui_overlay_tcas(App& app, UiPass& pass) {
    // The pass carries height above ground in feet, while the traffic code is given metres, hence
    // the conversion back.
    const TcasOwnAircraft own{pass.flight.position, pass.alt_agl_ft * kMetresPerFoot, pass.flight.on_ground};
    const auto advisory = app.traffic.tcas_advisory(own);
    // Without an advisory neither the area nor the tone is reached.
    if (!advisory) return;
    overlay_tcas_area(*advisory, top_overlay_places(app).tcas);
    // The engine holds its alert to one tone per 0.9 s.
    if (advisory->resolution && app.audio) app.audio->play_alert();
}

// ---------------------------------------------------------------------------
// Painted layers
// ---------------------------------------------------------------------------

void ui_hypoxia_blackout(App& app, UiPass&) {
    // An empty result means there is nothing to paint, so the ratio is turned into an opacity in
    // one place and this function needs no threshold of its own.
    const auto alpha = blackout_alpha(app.datarefs.get(kBlackoutRatioDataref));
    if (!alpha) return;
    UiColor colour = kBlackoutColour;
    // Only the opacity varies; it replaces the one in the constant. The foreground list is drawn
    // above the toolkit's windows, so the other overlays darken along with the view.
    colour.a = *alpha;
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), ImGui::GetIO().DisplaySize, colour.packed());
}

void ui_mouse_yoke_box(App&, UiPass&) {
    ImDrawList& dl = *ImGui::GetForegroundDrawList();
    const ImVec2 c = screen_centre();
    // The constants are half sizes measured from the centre: 85 each way makes a box of 170 by 170
    // pt, and 8 each way makes a cross 16 pt across.
    dl.AddRect(ImVec2(c.x - kYokeBoxHalfPt, c.y - kYokeBoxHalfPt), ImVec2(c.x + kYokeBoxHalfPt, c.y + kYokeBoxHalfPt),
               kYokeBoxColour.packed(), 0.0f, 0, 1.0f);
    dl.AddLine(ImVec2(c.x - kYokeCrossHalfPt, c.y), ImVec2(c.x + kYokeCrossHalfPt, c.y), kYokeCrossColour.packed(), 1.0f);
    dl.AddLine(ImVec2(c.x, c.y - kYokeCrossHalfPt), ImVec2(c.x, c.y + kYokeCrossHalfPt), kYokeCrossColour.packed(), 1.0f);
}

void ui_head_up_symbology(App& app, UiPass&) {
    // Read live rather than from the pass's snapshot, and used for both the ladder and the texts,
    // so the two agree within a frame.
    const FlightModel& fm = app.flight_model;
    ImDrawList& dl = *ImGui::GetForegroundDrawList();
    const ImVec2 c = screen_centre();
    const ImU32 green = kSymbologyColour.packed();
    // Flight path marker.
    dl.AddCircle(c, kMarkerRadiusPt, green, 0, kSymbologyStrokePt);
    dl.AddLine(ImVec2(c.x - kMarkerWingEndPt, c.y), ImVec2(c.x - kMarkerRadiusPt, c.y), green, kSymbologyStrokePt);
    dl.AddLine(ImVec2(c.x + kMarkerRadiusPt, c.y), ImVec2(c.x + kMarkerWingEndPt, c.y), green, kSymbologyStrokePt);
    // Screen y grows downwards, so subtracting puts the fin above the ring, from 8 pt to 15 pt
    // over the centre.
    dl.AddLine(ImVec2(c.x, c.y - kMarkerRadiusPt), ImVec2(c.x, c.y - kMarkerFinEndPt), green, kSymbologyStrokePt);
    // Pitch ladder.
    for (const LadderRung& rung : pitch_ladder(fm.pitch_deg)) {
        // A positive offset_y places the rung below the centre of the screen.
        const float y = c.y + rung.offset_y;
        // Each rung is two pieces with the gap between them. With a half width of 60, the left one
        // runs from 60 to 16 pt left of centre, 44 pt long, and the next line mirrors it. A half
        // width under 16 would put the pieces inside the gap.
        dl.AddLine(ImVec2(c.x - rung.half_width, y), ImVec2(c.x - kRungGapPt, y), green, kSymbologyStrokePt);
        dl.AddLine(ImVec2(c.x + kRungGapPt, y), ImVec2(c.x + rung.half_width, y), green, kSymbologyStrokePt);
    }
    // Texts, each by its left edge and vertical centre.
    HeadUpValues v;
    v.ias_kt = fm.ias_kt;
    v.mach = fm.mach;
    v.load_factor = fm.g_load;
    v.alt_msl_ft = live_alt_msl_ft(app);
    v.heading_deg = fm.heading_deg;
    v.afterburner_lit = fm.afterburner_lit;
    for (const HeadUpText& t : head_up_texts(v)) {
        // Measured with the same size and face as the painting below; if they differed, the text
        // would no longer be centred. A text 14 pt high with an offset of 0 starts 7 pt above the
        // centre.
        const ImVec2 size = ui_text_size(t.text, kSymbologyTextPt, UiFace::Mono);
        ui_paint_text(dl, ImVec2(c.x + t.offset.x, c.y + t.offset.y - 0.5f * size.y), t.text, kSymbologyTextPt,
                      t.afterburner_colour ? kAfterburnerColour : kSymbologyColour, UiFace::Mono);
    }
}

}  // namespace corvane
