// "BOEING 737/747 FMC — CDU": one of three fixed pages (route legs,
// performance initialisation, progress), line-select keys that type their
// own names into the scratchpad, and function keys that switch pages, clear
// the scratchpad and execute (the App's CDU scratchpad).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "corvane/app/app.hpp"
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

struct CduRow {
    std::string_view left;
    std::string_view right;
    UiColor colour;
};

struct CduPage {
    std::string_view title;
    std::array<CduRow, 6> rows;
};

constexpr std::array<CduPage, 3> kPages{{
    {"     ACT RTE 1 LEGS      1/2",
     {{{"162°   8.4NM  SEA", "250/ 4000A", kCduMagenta},
       {"354°  26.1NM  PAE", "280/ FL120", kCduWhite},
       {"341°  48.5NM  KBLI", "240/ 03000", kCduWhite},
       {"341°  18.2NM  CYVR", "190/ 02000", kCduCyan},
       {"----- ROUTE END -----", "  RWY 26R", kCduGreen},
       {"<RTE 2 LEGS", "RTE DATA>", kCduCyan}}}},
    {"       PERF INIT         1/1",
     {{{"GW/CRZ CG   64.2T", "FL340", kCduWhite},
       {"FUEL        11.8T", "CI  42", kCduGreen},
       {"ZFW         52.4T", "ISA +02C", kCduWhite},
       {"RESERVES     2.4T", "TRANS 18000", kCduCyan},
       {"COST INDEX    42", "T/C  38NM", kCduGreen},
       {"<INDEX", "N1 LIMIT>", kCduCyan}}}},
    {"        PROGRESS         1/3",
     {{{"SEA   8.4NM  1614Z", "11.6T", kCduMagenta},
       {"PAE  34.5NM  1622Z", "10.9T", kCduWhite},
       {"KBLI 83.0NM  1634Z", " 9.8T", kCduWhite},
       {"DEST CYVR   101NM", " 9.2T", kCduGreen},
       {"WIND 248°/18KT", "ISA +01C", kCduCyan},
       {"<POS REPORT", "NAV STATUS>", kCduCyan}}}},
}};

// The first `max_chars` characters of UTF-8 `s` (whole characters).
std::string_view first_chars(std::string_view s, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0u) == 0x80u) continue;
        if (chars == max_chars) return s.substr(0, i);
        ++chars;
    }
    return s;
}

}  // namespace

PaintShapes cdu_screen_shapes(ImVec2 min, ImVec2 max, const CduScratchpad& pad) {
    using namespace paint;
    PaintShapes out;
    out.reserve(kCduShapeCount);
    const CduPage& page = kPages[pad.page < kPages.size() ? pad.page : 0];
    out.push_back(filled_rect(min, max, 4.0f, kCduScreenFill));
    out.push_back(rect_outline(min, max, 4.0f, 1.5f, kCduScreenBorder));
    out.push_back(text(ImVec2(min.x + 8.0f, min.y + 6.0f), std::string(page.title), 11.5f, kCduWhite));
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const float y = min.y + 28.0f + 28.0f * static_cast<float>(r);
        const CduRow& row = page.rows[r];
        out.push_back(text(ImVec2(min.x + 8.0f, y), std::string(row.left), 11.0f, row.colour));
        out.push_back(text(ImVec2(max.x - 8.0f, y), std::string(row.right), 11.0f, row.colour, PaintAnchor::RightTop));
    }
    out.push_back(line(ImVec2(min.x + 6.0f, max.y - 22.0f), ImVec2(max.x - 6.0f, max.y - 22.0f), 1.0f, kRule));
    const auto visible = static_cast<std::size_t>((max.x - min.x) / (kScratchpadPt * kMinGlyphAdvanceOfSize)) + 1;
    const std::string_view pad_text = pad.text.empty() ? kCduEmptyScratchpad : first_chars(pad.text, visible);
    out.push_back(text(ImVec2(min.x + 8.0f, max.y - 18.0f), std::string(pad_text), kScratchpadPt, kScratchpad));
    return out;
}

namespace {

void ui_cdu_lsk(CduScratchpad& pad, const std::array<const char*, 6>& keys) {
    ui_space(26.0f);
    for (const char* key : keys) {
        if (ui_small_button(key)) pad.append(key);
        ui_space(6.0f);
    }
}

void ui_fmc_cdu_screen(CduScratchpad& pad) {
    ImGui::BeginGroup();
    ui_cdu_lsk(pad, {"1L", "2L", "3L", "4L", "5L", "6L"});
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::Dummy(ImVec2(kCduScreenWidthPt, kCduScreenHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    draw_paint_shapes(*ImGui::GetWindowDrawList(), cdu_screen_shapes(min, max, pad), min, max);
    ImGui::SameLine();
    ImGui::BeginGroup();
    ui_cdu_lsk(pad, {"1R", "2R", "3R", "4R", "5R", "6R"});
    ImGui::EndGroup();
}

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
    if (pad.changed) {
        exec = ui_styled_button("EXEC", UiButtonLook{.fill = ui_style_colour(ImGuiCol_Button), .caption = kExecLit,
                                                     .face = UiFace::Bold});
    } else {
        exec = ui_button("EXEC");
    }
    if (exec) {
        pad.changed = false;
        pad.text.clear();
    }
}

}  // namespace

void ui_fmc_cdu(App& app, UiPass&) {
    ui_fmc_cdu_screen(app.cdu);
    ui_separator();
    ui_fmc_cdu_keys(app.cdu);
}

}  // namespace corvane
