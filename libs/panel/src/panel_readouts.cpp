// Text readouts, radios, lamps and the transponder: no bitmaps, only texts in
// the built-in font and small filled shapes written straight into the
// images. The clock and the hour meter show the simulation's local and
// elapsed time (their fixed demonstration values "15:11" and "6880" only
// where nothing publishes a time); the flight-management box names the
// flight's airport and destination; a few others show fixed texts
// ("N172SP", "210").
//
// Sizes follow layer 0 when the instrument has one (its width or height
// times the scale), else a fixed default.
#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_fallback.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "panel_paint.hpp"
#include "panel_text.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t kTextScale = 1;
constexpr float kTextRise = 4.0f;  // texts centred on a row sit this far above it

// -- Compass strip ----------------------------------------------------------
constexpr float kCompassWidth = 72.0f, kCompassHeight = 36.0f;
// Shares of the instrument's width and height. The left share is half the box width and the top
// share half the box height, so the box is centred on the instrument; change them in pairs. At the
// default 72 × 36 the box starts 25.92 left of and 8.64 above the centre and measures 51.84 ×
// 17.28.
constexpr float kCompassLeft = 0.36f, kCompassTop = 0.24f;
constexpr float kCompassBoxWidth = 0.72f, kCompassBoxHeight = 0.48f;
// Plain pixels from the box corner. They do not grow with the instrument, because the text itself
// is drawn at the fixed kTextScale.
constexpr std::int32_t kCompassTextLeft = 4, kCompassTextTop = 5;
constexpr PackedColor kCompassBox = pack_color(14, 16, 18);
constexpr PackedColor kCompassText = pack_color(235, 235, 235);
constexpr PackedColor kLubberLine = pack_color(255, 210, 60);

// -- Clock and thermometer (liquid-crystal windows) ---------------------------
constexpr std::string_view kClockText = "15:11";  // without a published time
constexpr std::string_view kLocalTime = "sim/time/local_time_sec";
constexpr std::int64_t kSecondsPerMinute = 60, kMinutesPerHour = 60, kHoursPerDay = 24;
// Unscaled pixel offsets from the instrument's centre, unlike the placard and hour meter offsets
// below, which are multiplied by the scale.
constexpr std::int32_t kClockLeft = 15, kThermometerLeft = 12, kLcdUp = 4;
constexpr PackedColor kLcdBase = pack_color(24, 34, 22);
constexpr PackedColor kLcdLit = pack_color(160, 210, 145);
constexpr std::string_view kAmbientTemperature = "sim/weather/temperature_ambient_c";
constexpr float kStandardTemperatureC = 15.0f;

// -- Placard and hour meter ------------------------------------------------------
constexpr std::string_view kRegistration = "N172SP";
constexpr float kRegistrationLeft = 22.0f;  // × scale
constexpr PackedColor kPlacardText = pack_color(230, 232, 236);
constexpr std::string_view kHobbsText = "6880";  // without a published time
constexpr std::string_view kFlightTime = "sim/time/total_flight_time_sec";
constexpr float kSecondsPerTenthHour = 360.0f;
// Counts are taken modulo this, so the tenths run from 0000 to 9999 and then start again, as
// 1000.0 hours does.
constexpr std::int64_t kHobbsWraps = 10000;  // four drums
constexpr float kHobbsLeft = 14.0f;  // × scale
// The window behind the digits has a fixed pixel size to match the fixed text size; only the
// distance from the instrument's centre follows the scale.
constexpr std::int32_t kHobbsMargin = 2, kHobbsWidth = 30, kHobbsHeight = 9;
constexpr PackedColor kHobbsBox = pack_color(22, 22, 24);
constexpr PackedColor kHobbsDigits = pack_color(235, 235, 235);

// -- Audio panel lamps (x offsets × W) -------------------------------------------
constexpr float kRadioWidth = 200.0f;
constexpr float kLampRowUp = 6.0f;
// A lamp is a filled square: x is the share of the instrument's width from the centre to the
// lamp's left edge (negative is left of it), side its edge in unscaled pixels.
struct Lamp {
    float x;
    std::int32_t side;
    PackedColor color;
};
constexpr std::array<Lamp, 5> kLamps = {{
    {-0.36f, 5, pack_color(55, 165, 255)},
    {-0.28f, 5, pack_color(255, 195, 45)},
    {-0.04f, 4, pack_color(65, 245, 95)},
    {0.12f, 4, pack_color(65, 245, 95)},
    {0.28f, 4, pack_color(65, 245, 95)},
}};

// -- Radio heads ------------------------------------------------------------------
constexpr float kRadioRowShare = 0.28f, kRadioRowDefault = 14.0f;  // M: above the centre
constexpr float kComLeft = 0.36f, kNavRight = 0.14f;
constexpr PackedColor kRadioDigits = pack_color(255, 130, 35);
// Pointers to members let one painter serve both radios: each head names which readings to take
// from the frame. Both fallbacks carry two decimals like the formatted readings, because the
// painter adds the third COM digit itself; "119.90" is shown as "119.900".
struct RadioHead {
    PanelReadings::Frequency PanelReadings::*com;
    PanelReadings::Frequency PanelReadings::*nav;
    std::string_view com_fallback;
    std::string_view nav_fallback;
};
constexpr RadioHead kRadio1{&PanelReadings::com1_parts, &PanelReadings::nav1_parts, "119.90", "116.80"};
constexpr RadioHead kRadio2{&PanelReadings::com2_parts, &PanelReadings::nav2_parts, "120.40", "113.40"};

// -- ADF window and transponder (offsets × scaled layer 0 size) -------------------
constexpr std::string_view kAdfText = "210";
// The first value of each pair is a share of layer 0's scaled size. The default is already in
// pixels and is used without the scale when there is no layer 0.
constexpr float kAdfLeft = 0.12f, kAdfLeftDefault = 13.2f;
constexpr float kWindowUp = 0.22f, kWindowUpDefault = 8.8f;
constexpr PackedColor kAdfDigits = pack_color(255, 135, 35);
constexpr float kTransponderLeft = 0.16f, kTransponderLeftDefault = 28.8f;
constexpr std::string_view kTransponderMode = "sim/cockpit/radios/transponder_mode";
constexpr std::string_view kTransponderIdent = "sim/cockpit/radios/transponder_id";
constexpr float kIdentThreshold = 0.5f;
// Indexed by the transponder mode, so the order matters: 0 is OFF, 1 STBY, 2 ON, 3 ALT. The last
// word also stands for every higher mode.
constexpr std::array<std::string_view, 4> kModeWords = {"OFF ", "STBY", "ON  ", "ALT "};
constexpr PackedColor kModeColor = pack_color(90, 220, 255);
constexpr PackedColor kCodeColor = pack_color(255, 155, 45);
constexpr PackedColor kIdentColor = pack_color(65, 245, 95);
// Pixels from the left edge of the mode word to the code and to the ident mark. They are fixed, so
// a longer mode word or a different text scale needs new values.
constexpr std::int32_t kCodeRight = 28, kIdentRight = 56;
// The code is held as a decimal number whose printed digits are the squawk; the cap keeps it to
// four digits.
constexpr std::uint16_t kHighestSquawk = 7777;

// -- Digit windows -------------------------------------------------------------------
constexpr float kThreeDigitLeft = 12.0f, kFiveDigitLeft = 18.0f;  // × scale
constexpr PackedColor kHeadingDigits = pack_color(255, 145, 45);
constexpr PackedColor kTapeDigits = pack_color(240, 255, 240);

// -- Flight-management text box ---------------------------------------------------------
constexpr float kFmsWidth = 180.0f, kFmsHeight = 140.0f;
// The left share is half the width share, which centres the box sideways. Vertically it sits high:
// from 0.42 of the height above the centre to 0.14 below it, or 58.8 up and 19.6 down at the
// default height of 140.
constexpr float kFmsLeft = 0.4f, kFmsTop = 0.42f, kFmsBoxWidth = 0.8f, kFmsBoxHeight = 0.56f;
constexpr std::int32_t kFmsColumn = 4;
constexpr PackedColor kFmsScreen = pack_color(8, 12, 16);
constexpr std::string_view kFmsTitle = "ACT RTE 1";
constexpr std::string_view kFmsNoRoute = "NO ROUTE";
constexpr std::string_view kFmsNoPlace = "----";
// Pixel rows below the top of the box, 11 apart and unscaled. A small instrument shrinks the box
// but not the rows.
constexpr std::int32_t kFmsTitleRow = 4, kFmsRouteRow = 15, kFmsSpeedRow = 26, kFmsEngineRow = 37;
constexpr PackedColor kFmsTitleColor = pack_color(235, 240, 245);
constexpr PackedColor kFmsRouteColor = pack_color(245, 70, 235);
constexpr PackedColor kFmsSpeedColor = pack_color(70, 245, 115);
constexpr PackedColor kFmsEngineColor = pack_color(70, 235, 255);

// Layer 0's width and height times the scale, when there is a layer 0.
std::optional<float> scaled_width(const InstrumentPaint& p) {
    const auto& l0 = p.inst.layers[0];
    // No layer 0 gives an empty optional instead of 0, so each painter can supply its own default.
    // That default replaces the whole product and is therefore not scaled.
    return l0 ? std::optional<float>(p.inst.scale * static_cast<float>(l0->width)) : std::nullopt;
}
std::optional<float> scaled_height(const InstrumentPaint& p) {
    const auto& l0 = p.inst.layers[0];
    return l0 ? std::optional<float>(p.inst.scale * static_cast<float>(l0->height)) : std::nullopt;
}

// A text on the base image in one colour and on the lit image in another.
void text_both(PanelFrame& frame, std::int32_t x, std::int32_t y, std::string_view text, PackedColor base,
               PackedColor lit) {
    draw_text(frame.base, x, y, text, kTextScale, base);
    draw_text(frame.lit, x, y, text, kTextScale, lit);
}

void fill_both(PanelFrame& frame, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
               PackedColor color) {
    fill_box(frame.base, left, top, width, height, color);
    fill_box(frame.lit, left, top, width, height, color);
}

// A digit window's text starting `left` × scale pixels left of the centre
// and kTextRise above it, in one colour on both images.
void digits_both(PanelFrame& frame, const InstrumentPaint& paint, float left, std::string_view text, PackedColor color) {
    const PanelInstrument& i = paint.inst;
    // Only the sideways offset follows the scale. The rise stays at 4 pixels because the text
    // height does not change with the instrument.
    text_both(frame, panel_px(i.x - left * i.scale), panel_px(i.y - kTextRise), text, color, color);
}

// Both frequencies are written one after the other into the shared frame.text, and each
// ScratchText marks its own piece. The pieces become views only at the drawing calls, after the
// last append, since a growing buffer may move its characters.
void paint_radio_head(PanelFrame& frame, const InstrumentPaint& paint, const RadioHead& head) {
    const PanelInstrument& i = paint.inst;
    const float w = scaled_width(paint).value_or(kRadioWidth);
    const std::optional<float> h = scaled_height(paint);
    const float row = h ? kRadioRowShare * *h : kRadioRowDefault;
    // The khz part is printed as two padded decimals, so 118 and 5 give "118.05". A reading that
    // is not valid shows the head's fallback text instead.
    const auto frequency = [&](const PanelReadings::Frequency& f, std::string_view fallback) {
        return f.valid ? append_text(frame.text, "{}.{:02}", f.mhz, f.khz) : append_text(frame.text, "{}", fallback);
    };
    frame.text.clear();
    // COM must be completed with its extra digit before NAV is appended. The size is raised by one
    // to take in the character that follows, which would otherwise be the first digit of NAV.
    ScratchText com = frequency(frame.readings.*head.com, head.com_fallback);
    frame.text += '0';  // COM shows three decimals: 118.300
    ++com.size;
    const ScratchText nav = frequency(frame.readings.*head.nav, head.nav_fallback);
    const std::int32_t top = panel_px(i.y - row);
    text_both(frame, panel_px(i.x - kComLeft * w), top, com.in(frame.text), kRadioDigits, kRadioDigits);
    text_both(frame, panel_px(i.x + kNavRight * w), top, nav.in(frame.text), kRadioDigits, kRadioDigits);
}

}  // namespace

// ---------------------------------------------------------------------------
// Transponder
// ---------------------------------------------------------------------------

void draw_transponder(PanelLayer layer, std::int32_t left, std::int32_t top, std::uint16_t code, std::uint8_t mode,
                      bool ident) {
    // The index is limited to the last word, so a mode of 7 reads "ALT " and cannot run past the
    // table.
    draw_text(layer, left, top, kModeWords[std::min<std::size_t>(mode, kModeWords.size() - 1)], kTextScale, kModeColor);
    std::array<char, 8> digits{};
    // format_to_n writes no terminator and returns the length the full text would have had, hence
    // the explicit view length and its limit to the buffer. A code of 42 becomes "0042".
    const auto written = fmt::format_to_n(digits.data(), digits.size(), "{:04}", std::min(code, kHighestSquawk));
    draw_text(layer, shift_px(left, kCodeRight), top, std::string_view(digits.data(), std::min(written.size, digits.size())), kTextScale,
              kCodeColor);
    if (ident) draw_text(layer, shift_px(left, kIdentRight), top, "IDNT", kTextScale, kIdentColor);
}

// ---------------------------------------------------------------------------
// Painters
// ---------------------------------------------------------------------------

void paint_compass(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    const float w = scaled_width(paint).value_or(kCompassWidth);
    const float h = scaled_height(paint).value_or(kCompassHeight);
    const std::int32_t left = panel_px(i.x - kCompassLeft * w), top = panel_px(i.y - kCompassTop * h);
    const auto& tens = frame.readings.compass_tens;
    const std::string_view text = format_text(frame.text, "{:02}  {:02}  {:02}", tens[0], tens[1], tens[2]);
    // The layers are copied by value, but drawing through a copy reaches the same pixels. The text
    // is a view into frame.text, so that buffer must stay unchanged until both images are done.
    for (PanelLayer image : {frame.base, frame.lit}) {
        fill_box(image, left, top, panel_px(kCompassBoxWidth * w), panel_px(kCompassBoxHeight * h), kCompassBox);
        draw_text(image, shift_px(left, kCompassTextLeft), shift_px(top, kCompassTextTop), text, kTextScale,
                  kCompassText);
        // Drawn after the box and the digits so that the line stays visible over them.
        draw_line(image, i.x, static_cast<float>(top), i.x, static_cast<float>(top) + kCompassBoxHeight * h,
                  kLubberLine);
    }
}

void paint_clock(PanelFrame& frame, const InstrumentPaint& paint) {
    // Local time as hours and minutes, wrapped to the day.
    std::string_view text = kClockText;
    if (!dataref_is_absent(frame.store, kLocalTime)) {
        // Whole minutes, with the seconds cut off: 54660 s is 911 minutes, shown as 15:11.
        // Converting with saturation first keeps an out-of-range time from being an undefined
        // conversion.
        const std::int64_t minutes =
            saturating_cast<std::int64_t>(frame.store.get(kLocalTime)) / kSecondsPerMinute;
        const std::int64_t day_minutes = kMinutesPerHour * kHoursPerDay;
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again. Minus 2 minutes becomes 1438, which shows as 23:58.
        const std::int64_t m = (minutes % day_minutes + day_minutes) % day_minutes;
        text = format_text(frame.text, "{:02}:{:02}", m / kMinutesPerHour, m % kMinutesPerHour);
    }
    text_both(frame, panel_px(paint.inst.x, -kClockLeft), panel_px(paint.inst.y, -kLcdUp), text, kLcdBase, kLcdLit);
}

void paint_outside_air_temperature(PanelFrame& frame, const InstrumentPaint& paint) {
    // Standard temperature only where the simulation publishes none; a
    // published 0 °C reads 0.
    const float t = dataref_is_absent(frame.store, kAmbientTemperature) ? kStandardTemperatureC
                                                                        : frame.store.get(kAmbientTemperature);
    // The plus flag prints a sign for warm temperatures too, and no decimals are kept: 14.6 reads
    // "+15C".
    std::string_view text = format_text(frame.text, "{:+.0f}C", t);
    if (text == "-0C") text = "+0C";  // a temperature that rounds to zero has no sign
    text_both(frame, panel_px(paint.inst.x, -kThermometerLeft), panel_px(paint.inst.y, -kLcdUp), text, kLcdBase,
              kLcdLit);
}

void paint_registration(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    // On the lit image the placard takes the instrument's light tint, as it has no glowing colour
    // of its own.
    text_both(frame, panel_px(i.x - kRegistrationLeft * i.scale), panel_px(i.y - kTextRise), kRegistration,
              kPlacardText, paint.lit_tint);
}

void paint_hobbs_meter(PanelFrame& frame, const InstrumentPaint& paint) {
    // A mechanical counter: nothing of it glows at night.
    const PanelInstrument& i = paint.inst;
    const std::int32_t x = panel_px(i.x - kHobbsLeft * i.scale), y = panel_px(i.y - kTextRise);
    // Hours and tenths of the flight so far, on four drums.
    std::string_view text = kHobbsText;
    if (!dataref_is_absent(frame.store, kFlightTime)) {
        // Truncation keeps the counter on the last completed tenth: 9000 s is 25 tenths and shows
        // "0025", while 719 s still shows "0001".
        const std::int64_t tenths = saturating_cast<std::int64_t>(frame.store.get(kFlightTime) / kSecondsPerTenthHour);
        // The double remainder keeps the value in 0 to 9999 even for a negative time, so the text
        // always has exactly four digits and fits the fixed window.
        text = format_text(frame.text, "{:04}", (tenths % kHobbsWraps + kHobbsWraps) % kHobbsWraps);
    }
    fill_box(frame.base, shift_px(x, -kHobbsMargin), shift_px(y, -1), kHobbsWidth, kHobbsHeight, kHobbsBox);
    draw_text(frame.base, x, y, text, kTextScale, kHobbsDigits);
}

void paint_audio_panel(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    const float w = scaled_width(paint).value_or(kRadioWidth);
    const std::int32_t row = panel_px(i.y - kLampRowUp);
    // The row is the top edge of the lamps, so squares of 5 and of 4 pixels line up at the top. At
    // the default width of 200 the first lamp starts 72 pixels left of the centre.
    for (const Lamp& lamp : kLamps) fill_both(frame, panel_px(i.x + lamp.x * w), row, lamp.side, lamp.side, lamp.color);
}

void paint_navcom1(PanelFrame& frame, const InstrumentPaint& paint) { paint_radio_head(frame, paint, kRadio1); }

void paint_navcom2(PanelFrame& frame, const InstrumentPaint& paint) { paint_radio_head(frame, paint, kRadio2); }

void paint_adf_receiver(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    const std::optional<float> w = scaled_width(paint), h = scaled_height(paint);
    const float left = w ? kAdfLeft * *w : kAdfLeftDefault;
    const float up = h ? kWindowUp * *h : kWindowUpDefault;
    text_both(frame, panel_px(i.x - left), panel_px(i.y - up), kAdfText, kAdfDigits, kAdfDigits);
}

void paint_transponder(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    // The value is rounded and then limited while still 64 bits wide. Narrowing first would wrap
    // 256 to 0 and show OFF; this way it becomes 255, which draw_transponder shows as ALT.
    const auto mode = static_cast<std::uint8_t>(
        std::clamp<std::int64_t>(round_half_away<std::int64_t>(frame.store.get(kTransponderMode)), 0, 255));
    // The published number serves as a switch: anything above 0.5 shows the ident mark, and
    // exactly 0.5 does not.
    const bool ident = frame.store.get(kTransponderIdent) > kIdentThreshold;
    const std::optional<float> w = scaled_width(paint), h = scaled_height(paint);
    const float left = w ? kTransponderLeft * *w : kTransponderLeftDefault;
    const float up = h ? kWindowUp * *h : kWindowUpDefault;
    const std::int32_t x = panel_px(i.x - left), y = panel_px(i.y - up);
    for (PanelLayer image : {frame.base, frame.lit})
        draw_transponder(image, x, y, frame.readings.transponder_code, mode, ident);
}

void paint_efis_readout(PanelFrame& frame, const InstrumentPaint& paint) {
    // Padded to three digits, so a heading of 7 reads "007".
    digits_both(frame, paint, kThreeDigitLeft, format_text(frame.text, "{:03}", frame.readings.heading_int),
                kHeadingDigits);
}

void paint_fms_cdu(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelInstrument& i = paint.inst;
    const PanelReadings& r = frame.readings;
    const float w = scaled_width(paint).value_or(kFmsWidth);
    const float h = scaled_height(paint).value_or(kFmsHeight);
    const std::int32_t left = panel_px(i.x - kFmsLeft * w), top = panel_px(i.y - kFmsTop * h);
    const std::int32_t column = shift_px(left, kFmsColumn);
    // The route from the flight's airport to the plan's destination.
    const std::string_view from = frame.route.airport.ident;
    // The last fix of the plan is the destination. An empty plan must be tested first, because
    // back() on an empty container is undefined.
    const std::string_view to = frame.route.fixes.empty() ? std::string_view() : frame.route.fixes.back().ident;
    frame.text.clear();
    // With both ends unknown the line says "NO ROUTE"; with only one known, dashes hold the
    // other's place, as in "ABCD - ----".
    const ScratchText route = from.empty() && to.empty()
                                  ? append_text(frame.text, "{}", kFmsNoRoute)
                                  : append_text(frame.text, "{} - {}", from.empty() ? kFmsNoPlace : from,
                                                to.empty() ? kFmsNoPlace : to);
    const ScratchText speed = append_text(frame.text, "IAS {:03} ALT {:04}", r.airspeed_int, r.altitude_tens);
    // This is the last append. From here on frame.text must not change, because the loop below
    // takes views of all three pieces for both images.
    const ScratchText engine = append_text(frame.text, "N1 {:02} N2 {:02} E{:03}", r.n1_int, r.n2_int, r.egt_int);
    for (PanelLayer image : {frame.base, frame.lit}) {
        // The screen is filled before any text, since the box would otherwise cover the lines.
        fill_box(image, left, top, panel_px(kFmsBoxWidth * w), panel_px(kFmsBoxHeight * h), kFmsScreen);
        draw_text(image, column, shift_px(top, kFmsTitleRow), kFmsTitle, kTextScale, kFmsTitleColor);
        draw_text(image, column, shift_px(top, kFmsRouteRow), route.in(frame.text), kTextScale, kFmsRouteColor);
        draw_text(image, column, shift_px(top, kFmsSpeedRow), speed.in(frame.text), kTextScale, kFmsSpeedColor);
        draw_text(image, column, shift_px(top, kFmsEngineRow), engine.in(frame.text), kTextScale, kFmsEngineColor);
    }
}

void paint_efis_airspeed(PanelFrame& frame, const InstrumentPaint& paint) {
    digits_both(frame, paint, kThreeDigitLeft, format_text(frame.text, "{:03}", frame.readings.airspeed_int),
                kTapeDigits);
}

void paint_efis_altitude(PanelFrame& frame, const InstrumentPaint& paint) {
    // Five padded digits, so 950 reads "00950". The padding is a minimum width and does not
    // shorten a longer number.
    digits_both(frame, paint, kFiveDigitLeft, format_text(frame.text, "{:05}", frame.readings.altitude_int),
                kTapeDigits);
}

}  // namespace corvane
