// "BOEING 737/747 FMC — CDU": one of three pages (the flight's plan as
// route legs and progress, a fixed performance initialisation),
// line-select keys that type their own names into the scratchpad, and
// function keys that switch pages, clear the scratchpad and execute (the
// App's CDU scratchpad).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/ui/fmc_cdu.hpp"
#include "corvane/ui/paint_shapes.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "paint_shape_builders.hpp"

namespace corvane {

namespace {

constexpr std::size_t kCduShapeCount = 18;  // the list's usual length
constexpr UiColor kCduScreenFill = ui_rgb(7, 13, 18);
constexpr UiColor kCduScreenBorder = ui_rgb(52, 74, 96);
constexpr UiColor kCduWhite = ui_rgb(232, 240, 248);
constexpr UiColor kCduMagenta = ui_rgb(232, 121, 249);
constexpr UiColor kCduCyan = ui_rgb(56, 189, 248);
constexpr UiColor kCduGreen = ui_rgb(74, 222, 128);
constexpr UiColor kRule = ui_rgb(38, 60, 82);
constexpr UiColor kScratchpad = ui_rgb(250, 204, 21);
constexpr UiColor kExecLit = ui_rgb(74, 222, 128);
constexpr float kScratchpadPt = 10.5f;
// No monospace glyph is narrower than this share of its size: the
// scratchpad keeps only what can show on the screen's width.
constexpr float kMinGlyphAdvanceOfSize = 0.5f;

// A row left at its defaults has two empty texts, so the page builders fill only the rows they
// need and the others stay blank.
struct CduRow {
    std::string left;
    std::string right;
    UiColor colour = kCduWhite;
};
using CduRows = std::array<CduRow, 6>;

// The titles are centred by the blanks inside the strings; the screen draws them from its left
// margin.
constexpr std::string_view kLegsTitle = "     ACT RTE 1 LEGS      1/2";
constexpr std::string_view kPerfTitle = "       PERF INIT         1/1";
constexpr std::string_view kProgressTitle = "        PROGRESS         1/3";
constexpr std::string_view kNoRoute = "NO ACTIVE ROUTE";
constexpr std::string_view kRouteEnd = "----- ROUTE END -----";

// From this altitude on the legs show flight levels.
constexpr float kFlightLevelFromFt = 18000.0f;
// The progress page's estimated times and fuel stay demonstration values;
// only the places and distances are the plan's.
constexpr std::size_t kProgressRows = 3;
// Indexed by the leg's place in the list, together with kProgressFuel, so both need an entry for
// each of the kProgressRows rows.
constexpr std::array<std::string_view, kProgressRows> kProgressTimes = {"1614Z", "1622Z", "1634Z"};
constexpr std::array<std::string_view, kProgressRows> kProgressFuel = {"11.6T", "10.9T", " 9.8T"};
constexpr std::string_view kDestinationFuel = " 9.2T";

constexpr std::string_view kPerfRows[6][2] = {{"GW/CRZ CG   64.2T", "FL340"}, {"FUEL        11.8T", "CI  42"},
                                              {"ZFW         52.4T", "ISA +02C"}, {"RESERVES     2.4T", "TRANS 18000"},
                                              {"COST INDEX    42", "T/C  38NM"}, {"<INDEX", "N1 LIMIT>"}};
constexpr std::array<UiColor, 6> kPerfColours = {kCduWhite, kCduGreen, kCduWhite, kCduCyan, kCduGreen, kCduCyan};

// A course in whole degrees, 000 … 359.
std::int32_t whole_course(float deg) {
    // Rounding comes before the remainder, so 359.6 becomes 360 and then 0, not "360". The
    // remainder keeps the sign, so -90 stays -90 here and the next line makes it 270.
    const std::int32_t d = round_half_away<std::int32_t>(deg) % 360;
    return d < 0 ? d + 360 : d;
}

// A leg's altitude as the legs page shows it, with no speed constraint.
std::string leg_altitude(float altitude_ft) {
    // The unrounded altitude decides the form: 34000 gives "FL340", while 17999.6 is still below
    // the limit and shows as "18000". Below sea level the page shows "00000".
    if (altitude_ft >= kFlightLevelFromFt)
        return fmt::format("---/ FL{:03}", round_half_away<std::int32_t>(altitude_ft / 100.0f));
    return fmt::format("---/ {:05}", round_half_away<std::int32_t>(std::max(altitude_ft, 0.0f)));
}

CduRows legs_rows(const CduPlan& plan) {
    CduRows rows;
    for (std::size_t k = 0; k < plan.legs.size(); ++k) {
        const CduLeg& leg = plan.legs[k];
        // The first leg is the one being flown and stands out in magenta. A course of 7.2 and a
        // length of 12.34 give "007°  12.3NM" before the ident.
        rows[k] = {fmt::format("{:03}° {:5.1f}NM  {}", whole_course(leg.course_deg), leg.length_nm, leg.ident),
                   leg_altitude(leg.altitude_ft), k == 0 ? kCduMagenta : kCduWhite};
    }
    // The end mark goes in the row after the last leg, so the plan must hold fewer than six legs.
    // It is left out while further waypoints follow the listed ones.
    if (plan.legs.empty())
        rows[0] = {std::string(kNoRoute), "", kCduWhite};
    else if (!plan.more)
        rows[plan.legs.size()] = {std::string(kRouteEnd), "", kCduGreen};
    // Written last, so the prompts keep the bottom row whatever the lines above put there.
    rows[5] = {"<RTE 2 LEGS", "RTE DATA>", kCduCyan};
    return rows;
}

CduRows perf_rows() {
    CduRows rows;
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = {std::string(kPerfRows[r][0]), std::string(kPerfRows[r][1]), kPerfColours[r]};
    return rows;
}

CduRows progress_rows(const CduPlan& plan) {
    CduRows rows;
    // A short route leaves the rows between its last leg and the destination blank; the
    // destination keeps row 3.
    const std::size_t listed = std::min(plan.legs.size(), kProgressRows);
    for (std::size_t k = 0; k < listed; ++k) {
        const CduLeg& leg = plan.legs[k];
        rows[k] = {fmt::format("{:<4} {:4.1f}NM  {}", leg.ident, leg.along_nm, kProgressTimes[k]),
                   std::string(kProgressFuel[k]), k == 0 ? kCduMagenta : kCduWhite};
    }
    if (plan.destination.empty())
        rows[0] = {std::string(kNoRoute), "", kCduWhite};
    else
        rows[3] = {fmt::format("DEST {:<4} {:5.0f}NM", plan.destination, plan.destination_nm),
                   std::string(kDestinationFuel), kCduGreen};
    // These two rows are fixed text and appear with or without a route.
    rows[4] = {"WIND 248°/18KT", "ISA +01C", kCduCyan};
    rows[5] = {"<POS REPORT", "NAV STATUS>", kCduCyan};
    return rows;
}

// The first `max_chars` characters of UTF-8 `s` (whole characters).
std::string_view first_chars(std::string_view s, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls in
        // front of a lead byte. With a limit of 2, "A°B" is cut at byte 3 and gives "A°", though
        // the degree sign takes two bytes. The result is a view into s and must not outlive it.
        if ((byte & 0xC0u) == 0x80u) continue;
        if (chars == max_chars) return s.substr(0, i);
        ++chars;
    }
    return s;
}

}  // namespace

CduPlan cdu_plan(const FmsRoute& route, double lat, double lon) {
    CduPlan plan;
    const std::vector<RouteWaypoint>& waypoints = route.waypoints();
    // An active index past the end is clamped to the end, so an empty route and a finished one
    // both return the empty plan. Past this check there is at least one waypoint, which back()
    // below relies on.
    const std::size_t first = std::min(route.active, waypoints.size());
    if (first == waypoints.size()) return plan;
    // Leg by leg from the aircraft, as far as the legs are counted.
    const std::size_t counted_end = first + std::min(waypoints.size() - first, kCduCountedLegs);
    double from_lat = lat, from_lon = lon;
    float along_nm = 0.0f;
    for (std::size_t i = first; i < counted_end; ++i) {
        const RouteWaypoint& w = waypoints[i];
        const GreatCircle leg = great_circle(from_lat, from_lon, w.latitude, w.longitude);
        // The distance adds up over each counted leg, while only the first kCduLegRows are listed.
        // Legs of 10, 20 and 30 NM get along-route distances of 10, 30 and 60.
        along_nm += leg.distance_nm;
        if (plan.legs.size() < kCduLegRows)
            plan.legs.push_back(CduLeg{w.ident, leg.bearing_deg, leg.distance_nm, along_nm, w.altitude_ft});
        // The first leg starts at the aircraft, each later one at the waypoint before it.
        from_lat = w.latitude;
        from_lon = w.longitude;
    }
    const RouteWaypoint& last = waypoints.back();
    // The uncounted rest is taken as one great circle to the last waypoint, which limits the work
    // on long routes. The destination distance can then be shorter than the sum of the legs.
    if (counted_end < waypoints.size())
        along_nm += great_circle(from_lat, from_lon, last.latitude, last.longitude).distance_nm;
    // With the active index at 2 and three legs listed, a route of 5 waypoints gives 5 < 5, so
    // nothing follows; one of 9 gives true.
    plan.more = first + plan.legs.size() < waypoints.size();
    plan.destination = last.ident;
    plan.destination_nm = along_nm;
    return plan;
}

std::string cdu_empty_scratchpad(const CduPlan& plan) {
    // The test also guards front() below, which needs at least one leg.
    if (plan.legs.empty()) return std::string(kNoRoute);
    return fmt::format("DIRECT {} · VNAV PATH ACTIVE", plan.legs.front().ident);
}

PaintShapes cdu_screen_shapes(ImVec2 min, ImVec2 max, const CduScratchpad& pad, const CduPlan& plan) {
    using namespace paint;
    PaintShapes out;
    out.reserve(kCduShapeCount);
    // An unknown page number falls back to the legs page for this drawing; the stored value is
    // left alone.
    const std::uint8_t page = pad.page < 3 ? pad.page : 0;
    const std::string_view title = page == 1 ? kPerfTitle : page == 2 ? kProgressTitle : kLegsTitle;
    const CduRows rows = page == 1 ? perf_rows() : page == 2 ? progress_rows(plan) : legs_rows(plan);
    // Shapes are listed from back to front: the fill must come first or it would cover the texts.
    out.push_back(filled_rect(min, max, 4.0f, kCduScreenFill));
    out.push_back(rect_outline(min, max, 4.0f, 1.5f, kCduScreenBorder));
    out.push_back(text(ImVec2(min.x + 8.0f, min.y + 6.0f), std::string(title), 11.5f, kCduWhite));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Rows are 28 points apart, from 28 to 168 below the top. The screen has to be tall enough
        // for the last one to clear the rule, 22 points above the bottom.
        const float y = min.y + 28.0f + 28.0f * static_cast<float>(r);
        const CduRow& row = rows[r];
        out.push_back(text(ImVec2(min.x + 8.0f, y), row.left, 11.0f, row.colour));
        out.push_back(text(ImVec2(max.x - 8.0f, y), row.right, 11.0f, row.colour, PaintAnchor::RightTop));
    }
    out.push_back(line(ImVec2(min.x + 6.0f, max.y - 22.0f), ImVec2(max.x - 6.0f, max.y - 22.0f), 1.0f, kRule));
    // An upper bound on the characters that fit: at 5.25 points each, a width of 300 gives 57,
    // plus one for a character cut by the edge.
    const auto visible = static_cast<std::size_t>((max.x - min.x) / (kScratchpadPt * kMinGlyphAdvanceOfSize)) + 1;
    const std::string pad_text =
        pad.text.empty() ? cdu_empty_scratchpad(plan) : std::string(first_chars(pad.text, visible));
    out.push_back(text(ImVec2(min.x + 8.0f, max.y - 18.0f), pad_text, kScratchpadPt, kScratchpad));
    return out;
}

namespace {

// Each key's caption is also the text it types, so renaming a key changes the scratchpad entry.
void ui_cdu_lsk(CduScratchpad& pad, const std::array<const char*, 6>& keys) {
    ui_space(26.0f);
    for (const char* key : keys) {
        if (ui_small_button(key)) pad.append(key);
        ui_space(6.0f);
    }
}

void ui_fmc_cdu_screen(CduScratchpad& pad, const CduPlan& plan) {
    ImGui::BeginGroup();
    // The left keys are handled before the shapes are built, so their text shows at once; a press
    // on the right shows in the next frame.
    ui_cdu_lsk(pad, {"1L", "2L", "3L", "4L", "5L", "6L"});
    ImGui::EndGroup();
    ImGui::SameLine();
    // Reserves the screen's place in the layout. The two rectangle calls refer to the last item,
    // so they must follow before another is added.
    ImGui::Dummy(ImVec2(kCduScreenWidthPt, kCduScreenHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    draw_paint_shapes(*ImGui::GetWindowDrawList(), cdu_screen_shapes(min, max, pad, plan), min, max);
    ImGui::SameLine();
    ImGui::BeginGroup();
    ui_cdu_lsk(pad, {"1R", "2R", "3R", "4R", "5R", "6R"});
    ImGui::EndGroup();
}

// These keys come after the screen has been drawn, so a page change or a cleared scratchpad
// appears one frame later.
void ui_fmc_cdu_keys(CduScratchpad& pad) {
    if (ui_button("INIT REF")) pad.page = 1;
    for (const char* key : {"RTE", "CLB", "CRZ", "DES"}) {
        ImGui::SameLine();
        ui_button(key);
    }
    ImGui::SameLine();
    if (ui_button("LEGS")) pad.page = 0;
    ImGui::SameLine();
    if (ui_button("PROG")) pad.page = 2;
    ImGui::SameLine();
    if (ui_button("CLR")) pad.text.clear();
    ImGui::SameLine();
    bool exec = false;
    // A pending change only alters the caption's colour and weight; the button can be pressed
    // either way.
    if (pad.changed) {
        exec = ui_styled_button("EXEC", UiButtonLook{.fill = ui_style_colour(ImGuiCol_Button), .caption = kExecLit,
                                                     .face = UiFace::Bold});
    } else {
        exec = ui_button("EXEC");
    }
    // Executing resets the change flag and empties the scratchpad, which brings back the route
    // line. The route itself is not touched.
    if (exec) {
        pad.changed = false;
        pad.text.clear();
    }
}

}  // namespace

void ui_fmc_cdu(App& app, UiPass& pass) {
    // The plan is worked out again in each frame from the aircraft's present position, so the
    // first leg and the distances shrink as it flies towards the waypoint.
    const AptPoint here = app.scene.local_to_geo(pass.flight.position.x, pass.flight.position.z);
    ui_fmc_cdu_screen(app.cdu, cdu_plan(app.fms_route, here.lat, here.lon));
    ui_separator();
    ui_fmc_cdu_keys(app.cdu);
}

}  // namespace corvane
