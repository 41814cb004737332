/*
 * Turns the manipulator lines of an OBJ8 file into an ObjManip and answers questions about one.
 * parse_manip_line cuts the common prefix off the keyword; the rest selects which alternative of
 * the variant `kind` is built and how many operands the line needs. name() and cursor() visit that
 * variant for the matching string, and manip_tooltip shortens what name() returns to a label.
 */
#include "corvane/formats/obj8_manip.hpp"

#include <type_traits>

#include "obj8_operands.hpp"

namespace corvane {

std::string_view ObjManip::name() const {
    return std::visit(
        [](const auto& m) -> std::string_view {
            using T = std::decay_t<decltype(m)>;
            // The branch is chosen at compile time for each alternative. One added to the variant
            // without a branch of its own lands in the last, so it needs a `dataref` member to
            // compile.
            if constexpr (std::is_same_v<T, None>) {
                return {};
            } else if constexpr (std::is_same_v<T, DragXy>) {
                return m.dataref_x;
            } else if constexpr (std::is_same_v<T, Command>) {
                return m.command;
            } else if constexpr (std::is_same_v<T, CommandKnob> || std::is_same_v<T, CommandSwitch>) {
                return m.command1;
            } else {
                return m.dataref;
            }
        },
        kind);
}

std::string_view ObjManip::cursor() const {
    return std::visit(
        [](const auto& m) -> std::string_view {
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, None>) {
                return {};
            } else {
                return m.cursor;
            }
        },
        kind);
}

std::string manip_tooltip(const ObjManip& manip) {
    if (manip.is_none()) return "control";
    // For "sim/cockpit/gear_handle" the part after the last slash is "gear_handle", which becomes
    // "gear handle". A name without a slash is kept whole.
    std::string_view name = manip.name();
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out(name);
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

namespace obj8_detail {

namespace {

ObjManip axis_manip(const Operands& o) {
    ObjManip::Axis m;
    m.cursor = o.text(0);
    m.value1 = o.f32(1, 0.0f);
    m.value2 = o.f32(2, 1.0f);
    // The caller has made sure of five operands, so operand 4 is present in either form; a sixth
    // moves the dataref to 5.
    if (o.count >= 6) {
        m.click_step = o.f32(3, 0.05f);
        m.hold_step = o.f32(4, 0.1f);
        m.dataref = o.text(5);
    } else {
        // Five-operand form: one step for click and hold alike.
        m.click_step = m.hold_step = o.f32(3, 0.05f);
        m.dataref = o.text(4);
    }
    return {m};
}

}  // namespace

// The operand count is checked before operands are used, since a missing one would read as an
// empty word and not fail. A number that does not parse does not reject the line: it takes its
// fallback.
std::optional<ObjManip> parse_manip_line(std::string_view kw, const Operands& o) {
    constexpr std::string_view prefix = "ATTR_manip_";
    if (!kw.starts_with(prefix)) return std::nullopt;
    const std::string_view k = kw.substr(prefix.size());
    const std::size_t n = o.count;

    // An explicit none is a result of its own, unlike nullopt, which means that no manipulator was
    // read.
    if (k == "none") return ObjManip{ObjManip::None{}};
    if (k == "toggle") {
        if (n < 4) return std::nullopt;
        // Fields are filled by position, strings first, so the operand numbers do not run in line
        // order: the dataref comes last on the line.
        return ObjManip{ObjManip::Toggle{o.text(0), o.text(3), o.f32(1, 1.0f), o.f32(2, 0.0f)}};
    }
    if (k == "drag_axis") {
        if (n < 7) return std::nullopt;
        return ObjManip{ObjManip::DragAxis{o.text(0), o.text(6), o.f32(1), o.f32(2), o.f32(3), o.f32(4, 0.0f),
                                           o.f32(5, 1.0f)}};
    }
    if (k == "drag_xy") {
        if (n < 8) return std::nullopt;
        return ObjManip{ObjManip::DragXy{o.text(0), o.text(7), n >= 9 ? o.text(8) : std::string(),
                                         o.f32(1, 100.0f), o.f32(2, 100.0f), o.f32(3, -1.0f), o.f32(4, 1.0f),
                                         o.f32(5, -1.0f), o.f32(6, 1.0f)}};
    }
    if (k == "push") {
        if (n < 4) return std::nullopt;
        return ObjManip{ObjManip::Push{o.text(0), o.text(3), o.f32(1, 1.0f), o.f32(2, 0.0f)}};
    }
    if (k == "radio") {
        if (n < 3) return std::nullopt;
        return ObjManip{ObjManip::Radio{o.text(0), o.text(2), o.f32(1, 1.0f)}};
    }
    if (k == "command") {
        if (n < 2) return std::nullopt;
        return ObjManip{ObjManip::Command{o.text(0), o.text(1)}};
    }
    if (k == "command_knob") {
        if (n < 3) return std::nullopt;
        return ObjManip{ObjManip::CommandKnob{o.text(0), o.text(1), o.text(2)}};
    }
    if (k == "command_switch_up_down" || k == "command_switch_left_right") {
        if (n < 3) return std::nullopt;
        return ObjManip{ObjManip::CommandSwitch{o.text(0), o.text(1), o.text(2), k == "command_switch_up_down"}};
    }
    if (k == "axis_knob" || k == "axis_switch_up_down" || k == "axis_switch_left_right") {
        if (n < 5) return std::nullopt;
        return axis_manip(o);
    }
    if (k == "drag_axis_pix") {
        if (n < 7) return std::nullopt;
        return ObjManip{ObjManip::DragAxisPix{o.text(0), o.text(6), o.f32(1, 100.0f), o.f32(2, 1.0f),
                                              o.f32(3, 1.0f), o.f32(4, 0.0f), o.f32(5, 1.0f)}};
    }
    if (k == "drag_rotate") {
        // cursor, 9 unused, value1, value2, 2 unused, dataref
        if (n < 15) return std::nullopt;
        // With the cursor at 0 and unused operands at 1 to 9, the values sit at 10 and 11; 12 and
        // 13 are unused too, which puts the dataref at 14.
        return ObjManip{ObjManip::DragRotate{o.text(0), o.text(14), o.f32(10, 0.0f), o.f32(11, 1.0f)}};
    }
    return std::nullopt;
}

}  // namespace obj8_detail

}  // namespace corvane
