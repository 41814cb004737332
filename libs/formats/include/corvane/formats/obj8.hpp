#pragma once
// OBJ8 object reader: one vertex table, one index table and the list of
// drawing, attribute, animation, light and manipulator commands, in file
// order.
//
//   A                                   header lines carry no keyword the
//   800                                 reader knows and are skipped
//   OBJ
//   TEXTURE body tex.png                rest of the line, spaces kept
//   POINT_COUNTS 4 0 0 6                only a size hint
//   VT 0 0 0  0 1 0  0 1                x y z nx ny nz s t (v = 1 - t)
//   IDX10 0 1 2 0 2 3 0 0 0 0           IDX / IDX10: any number of indices
//   ANIM_begin
//   ANIM_rotate 0 0 1 0 360 0 360 sim/flightmodel2/engines/prop_rotation_angle_deg[0]
//   ATTR_manip_toggle hand 1 0 sim/cockpit2/switches/beacon_on
//   TRIS 0 6                            index offset and count
//   ANIM_end
//
// Lines end at LF, CR LF or a lone CR; each is trimmed; empty lines and lines
// starting with "#" are skipped. Keywords are matched exactly; unknown ones
// and lines with too few operands are skipped; unparsable numbers take their
// defaults. Only a text with neither a vertex nor a command is refused.
//
// Ranges are made safe at the end of the parse, so a consumer may draw the
// whole index list or any `Tris` range without checking:
//   - an index triangle (three consecutive entries from the start of the
//     list) that names a vertex past the vertex list is made degenerate
//     (all three entries 0); with no vertices at all the list is emptied;
//   - a `Tris` range that reaches past the index list is dropped.
// A POINT_COUNTS hint never reserves more than the text can hold.
//
// [SECTION] Vertices and key frames
// [SECTION] Commands
// [SECTION] Model and reading
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvane/formats/error.hpp"
#include "corvane/formats/obj8_manip.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Vertices and key frames
// ---------------------------------------------------------------------------

struct ObjVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float u = 0.0f, v = 0.0f;  // u = file s, v = 1 - file t
    bool operator==(const ObjVertex&) const = default;
};

// One ANIM_trans_key: dataref value and offset (object units).
struct ObjTransKey {
    float value = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
    bool operator==(const ObjTransKey&) const = default;
};

// One ANIM_rotate_key: dataref value and angle (degrees).
struct ObjRotateKey {
    float value = 0.0f, angle = 0.0f;
    bool operator==(const ObjRotateKey&) const = default;
};

// Key-frame evaluation at dataref value `value`; keys in file order, never
// sorted. At or below the first key: its output; at or above the last (or a
// single key): the last output; else the first pair value_i <= value <=
// value_i+1 blended linearly; when no pair brackets the value (keys out of
// order) the last output. An empty key list gives no motion: offset (0, 0, 0),
// angle 0. The blocks' loop values are not applied here.
std::array<float, 3> interpolate_trans_keys(std::span<const ObjTransKey> keys, float value);
float interpolate_rotate_keys(std::span<const ObjRotateKey> keys, float value);

// ---------------------------------------------------------------------------
// [SECTION] Commands
// ---------------------------------------------------------------------------

// One command line (or one key-framed block) of the file. Angles are in
// degrees, offsets in object units; a dataref is a name.
struct ObjCommand {
    // TRIS: `count` entries of the index list from `offset` on.
    struct Tris {
        std::uint32_t offset = 0, count = 0;
        bool operator==(const Tris&) const = default;
    };
    // ATTR_cockpit, ATTR_cockpit_region (true); ATTR_no_cockpit (false).
    struct Cockpit {
        bool enabled = true;
        bool operator==(const Cockpit&) const = default;
    };
    // ATTR_draw_enable (true); ATTR_draw_disable (false).
    struct Draw {
        bool enabled = true;
        bool operator==(const Draw&) const = default;
    };
    struct AnimBegin {
        bool operator==(const AnimBegin&) const = default;
    };
    struct AnimEnd {
        bool operator==(const AnimEnd&) const = default;
    };
    // ANIM_trans: offset (x1, y1, z1) at value1 to (x2, y2, z2) at value2.
    struct Translate {
        float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f, x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
        float value1 = 0.0f, value2 = 0.0f;
        std::optional<std::string> dataref;  // absent when missing or "none"
        bool operator==(const Translate&) const = default;
    };
    // ANIM_rotate: about axis (x, y, z), angle r1 at value1 to r2 at value2.
    struct Rotate {
        float x = 0.0f, y = 0.0f, z = 0.0f, r1 = 0.0f, r2 = 0.0f;
        float value1 = 0.0f, value2 = 0.0f;
        std::optional<std::string> dataref;  // absent when missing or "none"
        bool operator==(const Rotate&) const = default;
    };
    // ANIM_rotate_begin ... ANIM_rotate_end.
    struct RotateKeys {
        std::string dataref;
        float x = 0.0f, y = 0.0f, z = 0.0f;  // axis
        std::vector<ObjRotateKey> keys;      // may be empty
        std::optional<float> loop;           // ANIM_keyframe_loop
        bool operator==(const RotateKeys&) const = default;
    };
    // ANIM_trans_begin ... ANIM_trans_end.
    struct TranslateKeys {
        std::string dataref;
        std::vector<ObjTransKey> keys;  // may be empty
        std::optional<float> loop;
        bool operator==(const TranslateKeys&) const = default;
    };
    // ANIM_hide / ANIM_show: the dataref is kept as written ("none" too).
    struct Hide {
        float value1 = 0.0f, value2 = 0.0f;
        std::string dataref;
        bool operator==(const Hide&) const = default;
    };
    struct Show {
        float value1 = 0.0f, value2 = 0.0f;
        std::string dataref;
        bool operator==(const Show&) const = default;
    };
    struct LightNamed {
        std::string name;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        bool operator==(const LightNamed&) const = default;
    };
    struct LightCustom {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;  // each 0..1
        float size = 0.08f;                           // 0.08..4.0
        bool operator==(const LightCustom&) const = default;
    };

    // An `ObjManip` alternative is a manipulator command (the ATTR_manip_ lines).
    using Kind = std::variant<ObjManip, Tris, Cockpit, Draw, AnimBegin, AnimEnd, Translate, Rotate, RotateKeys,
                              TranslateKeys, Hide, Show, LightNamed, LightCustom>;
    Kind kind;

    // Hover text of a manipulator command (see `manip_tooltip`); "control"
    // for a None manipulator and for every other kind of command.
    std::string tooltip() const;

    template <class T>
    const T* get() const {
        return std::get_if<T>(&kind);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(kind);
    }

    bool operator==(const ObjCommand&) const = default;
};

// ---------------------------------------------------------------------------
// [SECTION] Model and reading
// ---------------------------------------------------------------------------

// One parsed OBJ8 object. Built once, then only read; owns all its lists.
struct ObjModel {
    std::vector<ObjVertex> vertices;      // VT, file order
    std::vector<std::uint32_t> indices;   // IDX and IDX10, file order; every entry < vertices.size()
    std::vector<ObjCommand> commands;     // file order
    std::optional<std::string> texture;         // TEXTURE
    std::optional<std::string> texture_lit;     // TEXTURE_LIT
    std::optional<std::string> texture_normal;  // TEXTURE_NORMAL
    float specular = 1.0f;                // GLOBAL_specular, 0..2
    bool normal_metalness = false;        // NORMAL_METALNESS seen

    // Copies of the manipulator commands other than None, one per distinct
    // name (the first in file order), in file order.
    std::vector<ObjCommand> manipulators() const;
};

// Parses OBJ8 text; nothing for an empty object. Never fails otherwise.
std::optional<ObjModel> parse_obj8(std::string_view text);
// The same for raw file bytes: invalid UTF-8 sequences become U+FFFD first.
std::optional<ObjModel> parse_obj8(std::span<const std::byte> bytes);

// Reads and parses the file. Errors: the file cannot be read, or it holds
// neither a vertex nor a command (an empty object).
Result<ObjModel> load_obj8(const std::filesystem::path& path);

}  // namespace corvane
