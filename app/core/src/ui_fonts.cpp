#include "corvane/app/ui_fonts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <imgui.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr std::array<float, 13> kSizesPt{10.0f, 10.5f, 11.0f, 11.5f, 12.5f, 13.0f, 13.5f,
                                         14.0f, 15.0f, 16.0f, 18.0f, 22.0f, 34.0f};

struct FaceFile {
    UiFace face;
    std::string_view file;
};
// In the atlas's order: every size of the first face, then the next.
constexpr std::array<FaceFile, 3> kFaceFiles{{
    {UiFace::Sans, "DejaVuSans.ttf"},
    {UiFace::Bold, "DejaVuSans-Bold.ttf"},
    {UiFace::Mono, "DejaVuSansMono.ttf"},
}};
constexpr int kBakedFonts = static_cast<int>(kFaceFiles.size() * kSizesPt.size());

// The glyphs of the UI's texts: Latin-1, a few Greek letters, dashes,
// bullets, arrows, comparison signs and the symbols of buttons and badges.
constexpr ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1 (°, ·, ×, ², ±)
    0x03B1, 0x03B2,  // α β
    0x03B8, 0x03B8,  // θ
    0x03C0, 0x03C0,  // π
    0x2013, 0x2014,  // – —
    0x2022, 0x2022,  // •
    0x2026, 0x2026,  // …
    0x2190, 0x2194,  // ← ↑ → ↓ ↔
    0x21C4, 0x21C4,  // ⇄
    0x2212, 0x2212,  // −
    0x2264, 0x2265,  // ≤ ≥
    0x25B6, 0x25B6,  // ▶
    0x25CF, 0x25CF,  // ●
    0x2699, 0x2699,  // ⚙
    0x2708, 0x2708,  // ✈
    0,
};

// "⏸", painted by us: two bars of the cap height.
constexpr ImWchar kPauseGlyph = 0x23F8;
// Its geometry as fractions of the font size (DejaVu's cap height and the
// gap between the top of the line and the caps).
constexpr float kPauseCapFraction = 0.68f;
constexpr float kPauseTopFraction = 0.16f;
constexpr float kPauseBarFraction = 0.3f;   // of the cap height
constexpr float kPauseGapFraction = 0.28f;  // of the cap height
constexpr float kPauseBearingFraction = 0.1f;

struct PauseGlyph {
    int rect = -1;
    int bar_px = 1;
    int gap_px = 1;
};

int at_least_one(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// Reserves the pause glyph's rectangle in `font` of `size_px`.
PauseGlyph reserve_pause_glyph(ImFontAtlas& atlas, ImFont* font, float size_px) {
    const int cap = at_least_one(size_px * kPauseCapFraction);
    PauseGlyph g;
    g.bar_px = at_least_one(static_cast<float>(cap) * kPauseBarFraction);
    g.gap_px = at_least_one(static_cast<float>(cap) * kPauseGapFraction);
    const int width = 2 * g.bar_px + g.gap_px;
    const float bearing = std::round(size_px * kPauseBearingFraction);
    g.rect = atlas.AddCustomRectFontGlyph(font, kPauseGlyph, width, cap, static_cast<float>(width) + 2.0f * bearing,
                                          ImVec2(bearing, std::round(size_px * kPauseTopFraction)));
    return g;
}

void paint_pause_glyphs(ImFontAtlas& atlas, const std::vector<PauseGlyph>& glyphs) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels) return;
    for (const PauseGlyph& g : glyphs) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(g.rect);
        if (!r || !r->IsPacked()) continue;
        for (int y = 0; y < r->Height; ++y) {
            unsigned char* row = pixels + static_cast<std::size_t>(r->Y + y) * static_cast<std::size_t>(width) + r->X;
            for (int x = 0; x < r->Width; ++x) {
                const bool bar = x < g.bar_px || x >= g.bar_px + g.gap_px;
                row[x] = bar ? 0xFF : 0x00;
            }
        }
    }
}

// A TrueType file starts with version 1.0 or "true".
bool looks_like_truetype(std::string_view bytes) {
    return bytes.size() > 12 && (bytes.substr(0, 4) == std::string_view("\x00\x01\x00\x00", 4) ||
                                 bytes.substr(0, 4) == "true");
}

bool load_faces(ImFontAtlas& atlas, const std::filesystem::path& font_dir) {
    std::array<std::string, kFaceFiles.size()> data;
    for (std::size_t i = 0; i < kFaceFiles.size(); ++i) {
        // A face file larger than its limit is not a DejaVu face.
        auto bytes = read_file_text(font_dir / kFaceFiles[i].file, kFontFileMaxBytes);
        if (!bytes || !looks_like_truetype(*bytes)) return false;
        data[i] = std::move(*bytes);
    }
    std::vector<PauseGlyph> pause;
    for (std::string& face : data) {
        for (const float size : kSizesPt) {
            ImFontConfig config;
            // The atlas keeps a pointer only: the bytes outlive the build below.
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = 1;
            config.PixelSnapH = true;
            ImFont* font = atlas.AddFontFromMemoryTTF(face.data(), static_cast<int>(face.size()), size, &config,
                                                      kGlyphRanges);
            pause.push_back(reserve_pause_glyph(atlas, font, size));
        }
    }
    const bool built = atlas.Build();
    if (built) paint_pause_glyphs(atlas, pause);
    // The build is done with the files' bytes, which go with `data`.
    atlas.ClearInputData();
    return built;
}

}  // namespace

std::span<const float> ui_font_sizes() { return kSizesPt; }

bool load_ui_fonts(ImFontAtlas& atlas, const std::filesystem::path& font_dir) {
    if (load_faces(atlas, font_dir)) return true;
    logger_for("corvane").warn("UI fonts not found in {}: the built-in font is used", font_dir.string());
    atlas.Clear();
    ImFont* builtin = atlas.AddFontDefault();
    const PauseGlyph pause = reserve_pause_glyph(atlas, builtin, builtin->FontSize);
    atlas.Build();
    paint_pause_glyphs(atlas, {pause});
    return false;
}

ImFont* ui_font(UiFace face, float size_pt) {
    if (!ImGui::GetCurrentContext()) return nullptr;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.Fonts.Size != kBakedFonts) return atlas.Fonts.Size > 0 ? atlas.Fonts[0] : nullptr;
    const auto at = std::lower_bound(kSizesPt.begin(), kSizesPt.end(), size_pt);
    const std::size_t size_index =
        at == kSizesPt.end() ? kSizesPt.size() - 1 : static_cast<std::size_t>(at - kSizesPt.begin());
    return atlas.Fonts[static_cast<int>(static_cast<std::size_t>(face) * kSizesPt.size() + size_index)];
}

}  // namespace corvane
