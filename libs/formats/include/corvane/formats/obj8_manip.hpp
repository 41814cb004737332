#pragma once
// Cockpit manipulators of OBJ8 objects.
//
// An ATTR_manip_ line binds the triangles that follow it to a dataref or to
// commands; the OBJ8 reader (obj8.hpp) stores one `ObjManip` per line in a
// manipulator command. Operands after the keyword, minimum count in brackets;
// shorter lines are skipped, operands past those listed (the published
// format's tooltip) are not kept, unparsable numbers take the defaults below:
//
//   ATTR_manip_none                                               (0)
//   ATTR_manip_toggle      cursor value1 value2 dataref           (4)
//   ATTR_manip_drag_axis   cursor dx dy dz value1 value2 dataref  (7)
//   ATTR_manip_drag_xy     cursor dx dy xmin xmax ymin ymax drefx [drefy]   (8)
//   ATTR_manip_push        cursor value_down value_up dataref     (4)
//   ATTR_manip_radio       cursor value dataref                   (3)
//   ATTR_manip_command     cursor command                         (2)
//   ATTR_manip_command_knob                  cursor cmd1 cmd2     (3)
//   ATTR_manip_command_switch_up_down        cursor cmd1 cmd2     (3)
//   ATTR_manip_command_switch_left_right     cursor cmd1 cmd2     (3)
//   ATTR_manip_axis_knob / _axis_switch_up_down / _axis_switch_left_right
//                          cursor value1 value2 click hold dataref   (6)
//                          cursor value1 value2 step dataref         (5)
//   ATTR_manip_drag_axis_pix  cursor pixels step exponent value1 value2 dataref (7)
//   ATTR_manip_drag_rotate cursor <9 unused> value1 value2 <2 unused> dataref (15)
//
// Other ATTR_manip_ keywords (wheel, keyframe, ...) are not manipulators of
// their own and are skipped by the reader.
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

// One manipulator. Every kind but `None` carries the cursor name written in
// the file; texts are kept as written.
struct ObjManip {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Toggle {
        std::string cursor, dataref;
        float value1 = 1.0f, value2 = 0.0f;
        bool operator==(const Toggle&) const = default;
    };
    struct DragAxis {
        std::string cursor, dataref;
        float dx = 0.0f, dy = 0.0f, dz = 0.0f;  // drag direction, object units
        float value1 = 0.0f, value2 = 1.0f;
        bool operator==(const DragAxis&) const = default;
    };
    struct DragXy {
        std::string cursor, dataref_x, dataref_y;  // dataref_y may be empty
        float dx = 100.0f, dy = 100.0f;
        float x_min = -1.0f, x_max = 1.0f, y_min = -1.0f, y_max = 1.0f;
        bool operator==(const DragXy&) const = default;
    };
    struct Push {
        std::string cursor, dataref;
        float value_down = 1.0f, value_up = 0.0f;
        bool operator==(const Push&) const = default;
    };
    struct Radio {
        std::string cursor, dataref;
        float value = 1.0f;
        bool operator==(const Radio&) const = default;
    };
    struct Command {
        std::string cursor, command;
        bool operator==(const Command&) const = default;
    };
    struct CommandKnob {
        std::string cursor, command1, command2;
        bool operator==(const CommandKnob&) const = default;
    };
    struct CommandSwitch {
        std::string cursor, command1, command2;
        bool up_down = true;  // false for the left-right switch
        bool operator==(const CommandSwitch&) const = default;
    };
    // The three axis keywords (knob, up-down switch, left-right switch).
    struct Axis {
        std::string cursor, dataref;
        float value1 = 0.0f, value2 = 1.0f;
        float click_step = 0.05f, hold_step = 0.1f;
        bool operator==(const Axis&) const = default;
    };
    struct DragAxisPix {
        std::string cursor, dataref;
        float pixels = 100.0f, step = 1.0f, exponent = 1.0f;
        float value1 = 0.0f, value2 = 1.0f;
        bool operator==(const DragAxisPix&) const = default;
    };
    struct DragRotate {
        std::string cursor, dataref;
        float value1 = 0.0f, value2 = 1.0f;
        bool operator==(const DragRotate&) const = default;
    };

    using Kind = std::variant<None, Toggle, DragAxis, DragXy, Push, Radio, Command, CommandKnob, CommandSwitch,
                              Axis, DragAxisPix, DragRotate>;
    Kind kind;

    // The manipulator's name: `dataref_x` for DragXy, empty for None, else
    // its dataref, command or first command. Valid while the record lives.
    std::string_view name() const;
    // The cursor name; empty for None.
    std::string_view cursor() const;
    bool is_none() const { return std::holds_alternative<None>(kind); }

    template <class T>
    const T* get() const {
        return std::get_if<T>(&kind);
    }

    bool operator==(const ObjManip&) const = default;
};

// Hover text of a manipulator name: the part after the last "/" with every
// "_" turned into a space ("sim/cockpit2/switches/landing_lights_on" gives
// "landing lights on"); "control" when the manipulator has no name.
std::string manip_tooltip(const ObjManip& manip);

}  // namespace corvane
