// Generic dataref instruments: a digit counter, a needle turned through key
// frames and a frame strip, each reading its own dataref every frame and
// drawn from its layer 1 (nothing without it).
#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_fallback.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "panel_paint.hpp"

namespace corvane {

namespace {

constexpr std::uint8_t kMaxCounterDigits = 7;
// Neighbouring key frames whose inputs lie closer than this count as one point, which keeps
// key_frame_lookup() from dividing by almost nothing.
constexpr float kSameInput = 0.000001f;
constexpr std::uint64_t kMinStripFrames = 2;
constexpr std::uint64_t kMaxStripFrames = 16;
constexpr std::uint64_t kStripAspect = 2;  // a strip without key frames is at least this wide per height

const std::optional<PanelBitmap>& bitmap_of(const InstrumentPaint& p) { return p.inst.layers[1]; }

}  // namespace

// ---------------------------------------------------------------------------
// Value rules
// ---------------------------------------------------------------------------

std::optional<float> key_frame_lookup(std::span<const std::pair<float, float>> key_frames, float v) {
    // No result rather than zero, because the callers differ: the needle then takes 0 degrees, the
    // frame strip takes the raw value as its frame number.
    if (key_frames.empty()) return std::nullopt;
    const auto& first = key_frames.front();
    const auto& last = key_frames.back();
    // Values outside the key frames hold the end outputs; nothing is extrapolated.
    if (v <= first.first) return first.second;
    if (v >= last.first || key_frames.size() == 1) return last.second;
    // The first segment holding v wins, both ends included. With keys (0, 0) and (100, 180), v =
    // 25 gives 0 + 25 / 100 * 180 = 45. A v that is not a number fits no segment and ends at the
    // last output.
    for (std::size_t i = 0; i + 1 < key_frames.size(); ++i) {
        const auto [in0, out0] = key_frames[i];
        const auto [in1, out1] = key_frames[i + 1];
        if (!(in0 <= v && v <= in1)) continue;
        if (std::fabs(in1 - in0) < kSameInput) return out0;
        return out0 + (v - in0) / (in1 - in0) * (out1 - out0);
    }
    return last.second;  // inputs not ascending
}

float generic_dataref_value(const DatarefMap& store, std::string_view dataref) {
    return dataref_is_absent(store, dataref) ? fallback_dataref_value(dataref) : store.get(dataref);
}

std::uint8_t counter_digits(std::uint8_t digit_count) {
    // The lower bound of 1 also keeps the subtraction in counter_decimals() from going below zero.
    return std::clamp<std::uint8_t>(digit_count, 1, kMaxCounterDigits);
}

std::uint8_t counter_decimals(std::uint8_t digit_count, std::uint8_t decimal_count) {
    // One digit stays in front of the point: 5 digits with 5 decimals asked for gives 4 decimals.
    return std::min<std::uint8_t>(decimal_count, static_cast<std::uint8_t>(counter_digits(digit_count) - 1));
}

void format_counter_text(std::string& out, float value, std::uint8_t digit_count, std::uint8_t decimal_count) {
    const int digits = counter_digits(digit_count);
    const int decimals = counter_decimals(digit_count, decimal_count);
    const float a = std::fabs(value);  // a counter shows no sign
    out.clear();
    // The point takes one place of the width, hence digits + 1: 12.34 with 5 digits and 1 decimal
    // gives "0012.3". Without decimals 12.6 gives "00013". The width is only a minimum, so a
    // larger value prints in full.
    if (decimals > 0)
        fmt::format_to(std::back_inserter(out), "{:0{}.{}f}", a, digits + 1, decimals);
    else
        fmt::format_to(std::back_inserter(out), "{:0{}}", round_half_away<std::int64_t>(a), digits);
}

std::uint64_t strip_frame_count(std::uint32_t width, std::uint32_t height, std::size_t key_frame_count) {
    // Key frames set the count themselves, without the upper limit of 16 used below.
    if (key_frame_count >= kMinStripFrames) return key_frame_count;
    // Handles zero height before the division. Otherwise frames are taken as square: 400 × 100
    // gives 4, 150 × 100 gives 2, and 3000 × 100 is held at 16.
    if (height == 0 || width < kStripAspect * std::uint64_t{height}) return kMinStripFrames;
    const double frames = std::round(static_cast<double>(width) / static_cast<double>(height));
    return std::clamp<std::uint64_t>(saturating_cast<std::uint64_t>(frames), kMinStripFrames, kMaxStripFrames);
}

std::uint64_t strip_frame_index(float s, std::uint64_t frame_count) {
    const std::int64_t index = std::max<std::int64_t>(round_half_away<std::int64_t>(s), 0);
    // A count of 0 is treated as 1, since 0 - 1 would wrap to a huge index. With 4 frames, 3.6
    // rounds to 4 and is held at 3.
    return std::min(static_cast<std::uint64_t>(index), std::max<std::uint64_t>(frame_count, 1) - 1);
}

// ---------------------------------------------------------------------------
// Painters
// ---------------------------------------------------------------------------

void paint_digit_counter(PanelFrame& frame, const InstrumentPaint& paint) {
    const auto& strip = bitmap_of(paint);
    if (!strip) return;
    const PanelInstrument& i = paint.inst;
    // frame.text is a shared scratch buffer that the next counter overwrites, so both strips are
    // drawn from it before returning.
    format_counter_text(frame.text, generic_dataref_value(frame.store, i.dataref), i.digits, i.decimals);
    draw_digit_strip(frame.base, *strip, i.x, i.y, i.scale, frame.text);
    draw_digit_strip(frame.lit, *strip, i.x, i.y, i.scale, frame.text);
}

void paint_keyed_needle(PanelFrame& frame, const InstrumentPaint& paint) {
    const auto& needle = bitmap_of(paint);
    if (!needle) return;
    const PanelInstrument& i = paint.inst;
    // Without key frames the needle stays upright.
    const float angle_deg = key_frame_lookup(i.key_frames, generic_dataref_value(frame.store, i.dataref)).value_or(0.0f);
    blit_both(frame, paint, *needle, angle_deg);
}

void paint_frame_strip(PanelFrame& frame, const InstrumentPaint& paint) {
    const auto& strip = bitmap_of(paint);
    if (!strip) return;
    const PanelInstrument& i = paint.inst;
    const std::uint64_t count = strip_frame_count(strip->width, strip->height, i.key_frames.size());
    const float v = generic_dataref_value(frame.store, i.dataref);
    // With key frames their output is the frame number; without them the dataref's own value is.
    const std::uint64_t index = strip_frame_index(key_frame_lookup(i.key_frames, v).value_or(v), count);
    blit_strip_frame(frame.base, *strip, i.x, i.y, i.scale, index, count);
    blit_strip_frame(frame.lit, *strip, i.x, i.y, i.scale, index, count);
}

}  // namespace corvane
