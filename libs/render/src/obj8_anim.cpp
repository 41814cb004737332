#include "corvane/render/obj8_anim.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/obj8.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

// Ranges narrower than this, axes shorter than this and loop periods not
// above it count as zero.
constexpr float kEpsilon = 1e-6f;
static_assert(kRadiansPerDegree == 0.017453292f, "the OBJ8 degree factor");
// The glow walk applies rotations of at least this many degrees only.
constexpr float kMinGlowRotationDeg = 0.0001f;
// Custom lights fainter than this give no glow; the glow is this share of
// the light's size.
constexpr float kMinCustomLightAlpha = 0.05f;
constexpr float kCustomGlowScale = 0.4f;
// Blinking: beacon while sin(3.5 t) > 0.15, strobe while sin(6.5 t) > 0.65.
constexpr float kBeaconRate = 3.5f;
constexpr float kBeaconThreshold = 0.15f;
constexpr float kStrobeRate = 6.5f;
constexpr float kStrobeThreshold = 0.65f;
// Enough for the nesting of ordinary objects; deeper ones grow the stack.
constexpr std::size_t kTypicalDepth = 16;

enum class Blink : std::uint8_t { Never, Beacon, Strobe };

struct NamedLightStyle {
    std::string_view fragment;  // lower case
    float size;
    Rgba color;
    Blink blink;
};

// Tested in this order; the first fragment the light's name contains wins.
constexpr NamedLightStyle kNamedLights[] = {
    {"nav_left", 0.28f, {1.0f, 0.14f, 0.12f, 1.0f}, Blink::Never},
    {"nav_right", 0.28f, {0.12f, 1.0f, 0.28f, 1.0f}, Blink::Never},
    {"nav_tail", 0.24f, {0.95f, 0.96f, 1.0f, 0.95f}, Blink::Never},
    {"beacon", 0.36f, {1.0f, 0.12f, 0.10f, 1.0f}, Blink::Beacon},
    {"strobe", 0.42f, {1.0f, 1.0f, 1.0f, 1.0f}, Blink::Strobe},
    {"landing", 0.38f, {1.0f, 0.96f, 0.84f, 1.0f}, Blink::Never},
    {"taxi", 0.38f, {1.0f, 0.96f, 0.84f, 1.0f}, Blink::Never},
};

const NamedLightStyle* named_light_style(std::string_view name) {
    for (const NamedLightStyle& style : kNamedLights)
        if (icontains_ascii(name, style.fragment)) return &style;
    return nullptr;
}

// One ANIM block: its matrix and whether its geometry is hidden. The base
// entry (identity, shown) stands for the top level and is never popped.
struct Block {
    Mat4 matrix = kIdentityMat4;
    bool hidden = false;
};

class BlockStack {
public:
    BlockStack() {
        blocks_.reserve(kTypicalDepth);
        blocks_.emplace_back();
    }
    Block& top() { return blocks_.back(); }
    // ANIM_begin: the new block starts with its parent's matrix and hidden flag.
    void begin() {
        const Block parent = blocks_.back();
        blocks_.push_back(parent);
    }
    // ANIM_end: an end with no open block is ignored.
    void end() {
        if (blocks_.size() >= 2) blocks_.pop_back();
    }
    void apply(const Mat4& transform) { top().matrix = mat4_mul(top().matrix, transform); }

private:
    std::vector<Block> blocks_;
};

float axis_length(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// The blend fraction of a two-value animation, or nothing when the dataref
// is not needed: no dataref, or a range of at most 1e-6.
std::optional<float> raw_fraction(const std::optional<std::string>& dataref, float d1, float d2,
                                  const DatarefMap& datarefs) {
    if (!dataref || std::abs(d2 - d1) <= kEpsilon) return std::nullopt;
    return (datarefs.get(*dataref) - d1) / (d2 - d1);
}

float clamped_fraction(const std::optional<std::string>& dataref, float d1, float d2,
                       const DatarefMap& datarefs) {
    const auto t = raw_fraction(dataref, d1, d2, datarefs);
    return t ? std::clamp(*t, 0.0f, 1.0f) : 0.0f;
}

// ANIM_trans: from the start offset to the end offset, stopping at both.
Mat4 translate_transform(const ObjCommand::Translate& c, const DatarefMap& datarefs) {
    const float t = clamped_fraction(c.dataref, c.value1, c.value2, datarefs);
    const float s = 1.0f - t;
    return mat4_translation({s * c.x1 + t * c.x2, s * c.y1 + t * c.y2, s * c.z1 + t * c.z2});
}

// The key-frame input: the dataref's value, wrapped into 0..period when the
// block loops (a floating remainder with the value's sign, lifted by one
// period when negative: −30 with period 360 gives 330).
float keyframe_value(std::string_view dataref, const std::optional<float>& loop, const DatarefMap& datarefs) {
    float value = datarefs.get(dataref);
    if (loop && *loop > kEpsilon) {
        value = std::fmod(value, *loop);
        if (value < 0.0f) value += *loop;
    }
    return value;
}

// The commands both walks take alike: block begin and end, ANIM_trans, and
// ANIM_hide / ANIM_show, which only ever hide (the value is not read once the
// block is hidden already).
void block_step(BlockStack& stack, const ObjCommand::AnimBegin&, const DatarefMap&) { stack.begin(); }
void block_step(BlockStack& stack, const ObjCommand::AnimEnd&, const DatarefMap&) { stack.end(); }
void block_step(BlockStack& stack, const ObjCommand::Translate& c, const DatarefMap& datarefs) {
    stack.apply(translate_transform(c, datarefs));
}
void block_step(BlockStack& stack, const ObjCommand::Hide& c, const DatarefMap& datarefs) {
    Block& block = stack.top();
    if (block.hidden) return;
    const float v = datarefs.get(c.dataref);
    if (c.value1 <= v && v <= c.value2) block.hidden = true;
}
void block_step(BlockStack& stack, const ObjCommand::Show& c, const DatarefMap& datarefs) {
    Block& block = stack.top();
    if (block.hidden) return;
    const float v = datarefs.get(c.dataref);
    if (v < c.value1 || v > c.value2) block.hidden = true;
}

template <class T>
constexpr bool kBlockStep = requires(BlockStack& stack, const T& c, const DatarefMap& datarefs) {
    block_step(stack, c, datarefs);
};

// One pass over the command list: the block steps are taken here, every
// other command goes to step(alternative, command).
template <class Step>
void walk_commands(const ObjModel& model, BlockStack& stack, const DatarefMap& datarefs, Step&& step) {
    for (const ObjCommand& command : model.commands) {
        std::visit(
            [&](const auto& c) {
                if constexpr (kBlockStep<std::decay_t<decltype(c)>>)
                    block_step(stack, c, datarefs);
                else
                    step(c, command);
            },
            command.kind);
    }
}

template <class Alternative>
std::size_t count_of(const ObjModel& model) {
    return static_cast<std::size_t>(std::count_if(model.commands.begin(), model.commands.end(),
                                                  [](const ObjCommand& c) { return c.is<Alternative>(); }));
}

// The draw walk shared by the anim and pick batches: calls
// sink(manipulator, matrix, range, cockpit) for every TRIS that is drawn.
template <class Sink>
void walk_draw_batches(const ObjModel& model, const DatarefMap& datarefs, Sink&& sink) {
    BlockStack stack;
    const ObjCommand* manipulator = nullptr;
    bool draw_enabled = true;
    bool cockpit = false;

    walk_commands(model, stack, datarefs, [&](const auto& c, const ObjCommand& command) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ObjCommand::Tris>) {
            if (!draw_enabled || stack.top().hidden || c.count == 0) return;
            const IndexRange range = clamp_triangle_range(c.offset, c.count, model.indices.size());
            if (range.count > 0) sink(manipulator, stack.top().matrix, range, cockpit);
        } else if constexpr (std::is_same_v<T, ObjManip>) {
            manipulator = c.is_none() ? nullptr : &command;
        } else if constexpr (std::is_same_v<T, ObjCommand::Cockpit>) {
            cockpit = c.enabled;
        } else if constexpr (std::is_same_v<T, ObjCommand::Draw>) {
            draw_enabled = c.enabled;
        } else if constexpr (std::is_same_v<T, ObjCommand::Rotate>) {
            // Not clamped: values outside d1..d2 extrapolate the angle.
            const float len = axis_length(c.x, c.y, c.z);
            if (!(len > kEpsilon)) return;
            const auto t = raw_fraction(c.dataref, c.value1, c.value2, datarefs);
            const float angle = t ? c.r1 + *t * (c.r2 - c.r1) : c.r1;
            stack.apply(mat4_axis_angle(Vec3{c.x, c.y, c.z} / len, angle * kRadiansPerDegree));
        } else if constexpr (std::is_same_v<T, ObjCommand::RotateKeys>) {
            const float len = axis_length(c.x, c.y, c.z);
            if (!(len > kEpsilon) || c.keys.empty()) return;
            const float angle = interpolate_rotate_keys(c.keys, keyframe_value(c.dataref, c.loop, datarefs));
            stack.apply(mat4_axis_angle(Vec3{c.x, c.y, c.z} / len, angle * kRadiansPerDegree));
        } else if constexpr (std::is_same_v<T, ObjCommand::TranslateKeys>) {
            if (c.keys.empty()) return;
            const auto o = interpolate_trans_keys(c.keys, keyframe_value(c.dataref, c.loop, datarefs));
            stack.apply(mat4_translation({o[0], o[1], o[2]}));
        }
        // Lights are the glow walk's.
    });
}

}  // namespace

IndexRange clamp_triangle_range(std::uint32_t first, std::uint32_t count, std::size_t list_size) {
    if (first >= list_size) return {first, 0};
    const std::size_t available = list_size - first;
    std::size_t n = std::min<std::size_t>(count, available);
    n -= n % 3;
    return {first, static_cast<std::uint32_t>(n)};
}

std::vector<AnimBatch> build_anim_batches(const ObjModel& model, const DatarefMap& datarefs) {
    std::vector<AnimBatch> out;
    out.reserve(count_of<ObjCommand::Tris>(model));
    walk_draw_batches(model, datarefs,
                      [&](const ObjCommand* manipulator, const Mat4& matrix, IndexRange range, bool cockpit) {
                          out.push_back({manipulator, matrix, range.first, range.count, cockpit});
                      });
    return out;
}

std::vector<PickBatch> build_pick_batches(const ObjModel& model, const DatarefMap& datarefs) {
    std::vector<PickBatch> out;
    out.reserve(count_of<ObjCommand::Tris>(model));
    walk_draw_batches(model, datarefs,
                      [&](const ObjCommand* manipulator, const Mat4& matrix, IndexRange range, bool /*cockpit*/) {
                          out.push_back({matrix, range.first, range.count, manipulator});
                      });
    return out;
}

std::vector<GlowSprite> collect_light_glows(const ObjModel& model, const DatarefMap& datarefs, float time_s) {
    std::vector<GlowSprite> out;
    out.reserve(count_of<ObjCommand::LightNamed>(model) + count_of<ObjCommand::LightCustom>(model));
    const float beacon_wave = std::sin(kBeaconRate * time_s);
    const float strobe_wave = std::sin(kStrobeRate * time_s);
    BlockStack stack;

    walk_commands(model, stack, datarefs, [&](const auto& c, const ObjCommand&) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ObjCommand::Rotate>) {
            // Clamped here: a light stops at the end angles.
            const float len_sq = c.x * c.x + c.y * c.y + c.z * c.z;
            if (!(len_sq > kEpsilon)) return;
            const float t = clamped_fraction(c.dataref, c.value1, c.value2, datarefs);
            const float angle = c.r1 + t * (c.r2 - c.r1);
            if (!(std::abs(angle) > kMinGlowRotationDeg)) return;
            stack.apply(mat4_axis_angle(Vec3{c.x, c.y, c.z} / std::sqrt(len_sq), angle * kRadiansPerDegree));
        } else if constexpr (std::is_same_v<T, ObjCommand::LightNamed>) {
            const Block& block = stack.top();
            if (block.hidden) return;
            const NamedLightStyle* style = named_light_style(c.name);
            if (!style) return;
            if (style->blink == Blink::Beacon && !(beacon_wave > kBeaconThreshold)) return;
            if (style->blink == Blink::Strobe && !(strobe_wave > kStrobeThreshold)) return;
            out.push_back({mat4_transform_point(block.matrix, {c.x, c.y, c.z}), style->size, style->color});
        } else if constexpr (std::is_same_v<T, ObjCommand::LightCustom>) {
            const Block& block = stack.top();
            if (block.hidden || c.a < kMinCustomLightAlpha) return;
            out.push_back({mat4_transform_point(block.matrix, {c.x, c.y, c.z}), kCustomGlowScale * c.size,
                           {c.r, c.g, c.b, c.a}});
        }
        // Key-framed animations, draws and attributes: the draw walk's.
    });
    return out;
}

}  // namespace corvane
