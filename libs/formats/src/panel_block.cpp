/*
 * Reads a list of panel instruments from the lines between two marker lines. parse_panel_block
 * looks up the first word of each line: a known attribute goes through apply to the instrument
 * being built, and a word that does not look like a keyword starts a new one. The instrument in
 * progress is added to the result when the next one starts or the end marker is reached. Operands
 * that are missing or unreadable leave the instrument as it was.
 */
#include "corvane/formats/panel_block.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// None means the word is not in the table and may be an instrument type; Ignored means it is a
// known attribute, so it can't start an instrument.
enum class Attr {
    None,
    Ignored,
    Pos,
    Size,
    Image,
    Dataref,
    Digits,
    Decimals,
    KeyFrame,
    ShowEqual,
    ShowNotEqual,
    ShowLess,
    ShowGreater,
};

struct Keyword {
    std::string_view word;
    Attr attr;
};

// Recognised keywords; those marked Ignored are accepted and have no effect.
constexpr std::array<Keyword, 34> kPanelBlockKeywords = {{
    {"POS", Attr::Pos},
    {"SIZE", Attr::Size},
    {"IMAGE", Attr::Image},
    {"DATAREF", Attr::Dataref},
    {"DIGITS", Attr::Digits},
    {"DECIMALS", Attr::Decimals},
    {"KEY_FRAME", Attr::KeyFrame},
    {"SHOW_EQUAL", Attr::ShowEqual},
    {"SHOW_NOT_EQUAL", Attr::ShowNotEqual},
    {"SHOW_LESS", Attr::ShowLess},
    {"SHOW_GREATER", Attr::ShowGreater},
    {"CLIP", Attr::Ignored},
    {"STEP", Attr::Ignored},
    {"WRAP", Attr::Ignored},
    {"GROUP", Attr::Ignored},
    {"SWEEP", Attr::Ignored},
    {"CLAMP", Attr::Ignored},
    {"LOCKED", Attr::Ignored},
    {"OFFSET", Attr::Ignored},
    {"ROTATE", Attr::Ignored},
    {"CURSOR", Attr::Ignored},
    {"SPRING", Attr::Ignored},
    {"BUS_SRC", Attr::Ignored},
    {"NO_CLIP", Attr::Ignored},
    {"TOOLTIP", Attr::Ignored},
    {"COMMAND", Attr::Ignored},
    {"LED_ROWS", Attr::Ignored},
    {"END_GROUP", Attr::Ignored},
    {"MOMENTARY", Attr::Ignored},
    {"GROUP_OPEN", Attr::Ignored},
    {"LIGHT_MODE", Attr::Ignored},
    {"PERIOD_WIDTH", Attr::Ignored},
    {"CLICK_RADIUS", Attr::Ignored},
    {"LIGHT_RHEOSTAT", Attr::Ignored},
}};

Attr keyword_of(std::string_view word) {
    // The bounds are the lengths of the shortest and longest table entries: POS has 3 characters,
    // SHOW_NOT_EQUAL and LIGHT_RHEOSTAT have 14. A keyword outside them is never found unless they
    // are widened.
    if (word.size() < 3 || word.size() > 14) return Attr::None;
    for (const Keyword& k : kPanelBlockKeywords)
        if (k.word == word) return k.attr;
    return Attr::None;
}

// A word made only of upper-case ASCII letters and underscores reads as an
// unknown keyword, not as an instrument type.
bool looks_like_keyword(std::string_view word) {
    // "FOO_BAR" counts as a keyword, while "Gauge" and "ADF2" do not, because of the lower-case
    // letters and the digit.
    return std::all_of(word.begin(), word.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

void apply(AcfPanelInstrument& inst, Attr attr, Words& words) {
    std::string_view a, b;
    const bool has_a = words.next(a);
    const bool has_b = has_a && words.next(b);
    switch (attr) {
    case Attr::Pos: {
        if (!has_b) return;
        const auto x = parse_f32(a), y = parse_f32(b);
        // Both coordinates must parse, so a position is never half updated.
        if (x && y) {
            inst.x = *x;
            inst.y = *y;
        }
        return;
    }
    case Attr::Size:
        // A size that is not a number keeps the default: clamping would let
        // NaN through and make infinity the largest size.
        if (const auto s = has_a ? parse_f32(a) : std::nullopt; s && std::isfinite(*s))
            inst.scale = std::clamp(*s, 0.1f, 4.0f);
        return;
    case Attr::Image:
        if (has_a) inst.image = std::string(a);
        return;
    case Attr::Dataref:
        if (has_a) inst.dataref = std::string(a);
        return;
    case Attr::Digits:
        // The count ends up in 1 to 8: 0 becomes 1 and 12 becomes 8.
        if (const auto n = has_a ? parse_acf_number(a) : std::nullopt)
            inst.digits = *n == 0 ? std::uint8_t{1} : std::min<std::uint8_t>(*n, 8);
        return;
    case Attr::Decimals:
        if (const auto n = has_a ? parse_acf_number(a) : std::nullopt) inst.decimals = std::min<std::uint8_t>(*n, 4);
        return;
    case Attr::KeyFrame: {
        if (!has_b) return;
        const auto x = parse_f32(a), y = parse_f32(b);
        if (x && y) inst.key_frames.emplace_back(*x, *y);
        return;
    }
    case Attr::ShowEqual:
    case Attr::ShowNotEqual:
    case Attr::ShowLess:
    case Attr::ShowGreater: {
        // The value comes before the dataref: "SHOW_LESS 0.5 sim/x" stores the name sim/x, the
        // value 0.5 and Less. Each such line adds a condition and replaces none.
        if (!has_b) return;
        const auto v = parse_f32(a);
        if (!v) return;
        ShowCompare cmp = ShowCompare::Equal;
        if (attr == Attr::ShowNotEqual) cmp = ShowCompare::NotEqual;
        if (attr == Attr::ShowLess) cmp = ShowCompare::Less;
        if (attr == Attr::ShowGreater) cmp = ShowCompare::Greater;
        inst.show_conditions.push_back(AcfShowCondition{std::string(b), *v, cmp});
        return;
    }
    case Attr::None:
    case Attr::Ignored:
        return;
    }
}

}  // namespace

std::optional<std::uint8_t> parse_acf_number(std::string_view text) { return parse_u8(text); }

std::vector<AcfPanelInstrument> parse_panel_block(std::string_view text, std::string_view begin_marker,
                                                  std::string_view end_marker) {
    std::vector<AcfPanelInstrument> out;
    std::optional<AcfPanelInstrument> open;
    bool inside = false;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view raw;
    while (lines.next(raw)) {
        const std::string_view line = trim(raw);
        // Tested even outside the block, so an end marker that comes before the begin marker stops
        // the reading with an empty result.
        if (line == end_marker) {
            if (open) out.push_back(std::move(*open));
            return out;
        }
        if (line == begin_marker) {
            inside = true;
            continue;
        }
        if (!inside || line.empty() || line.front() == '#') continue;

        Words words(line);
        std::string_view first;
        if (!words.next(first)) continue;
        const Attr attr = keyword_of(first);
        if (attr != Attr::None) {
            // Attributes ahead of the first instrument have nothing to apply to and are dropped.
            if (open) apply(*open, attr, words);
            continue;
        }
        // An unknown keyword does not close the open instrument, so attributes after it still go
        // there.
        if (looks_like_keyword(first)) continue;
        std::string_view second;
        if (!words.next(second)) continue;
        // The move leaves `open` engaged with a moved-from value; emplace then replaces it with a
        // fresh instrument that has its default fields.
        if (open) out.push_back(std::move(*open));
        open.emplace();
        open->type_name = std::string(first);
        open->name = std::string(second);
    }
    return out;  // no end line: the open instrument is dropped
}

}  // namespace corvane
