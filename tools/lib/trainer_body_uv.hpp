#pragma once
// The layout of the demo trainer's body texture "CRV_trainer_body.png",
// shared by make_trainer_objects (which maps the body's shapes into it) and
// make_demo_trainer_art (which paints it).
//
// s and t run from 0 to 1, t up (an image's bottom row is t = 0). The
// fuselage loft takes the left half: s goes once around the loft's sides,
// starting at the right side's middle and turning upwards, t runs from the
// nose to the tail. The other shapes sit inside flat colour patches of the
// right half, kept clear of the patch edges so that filtering never mixes
// two colours.
#include "obj_builder.hpp"

namespace trainer_uv {

using UvRect = corvane::tools::UvRect;

inline constexpr UvRect fuselage{0.0f, 0.0f, 0.5f, 1.0f};
inline constexpr UvRect paint{0.53f, 0.53f, 0.72f, 0.97f};  // body colour: wing, tailplane, surfaces
inline constexpr UvRect trim{0.78f, 0.53f, 0.97f, 0.97f};   // stripe colour: fin and rudder
inline constexpr UvRect metal{0.53f, 0.03f, 0.72f, 0.47f};  // grey: struts and gear legs
inline constexpr UvRect tyre{0.78f, 0.03f, 0.97f, 0.47f};   // near black: wheels

// Patches of the right half, each a quarter of the texture.
inline constexpr UvRect paint_patch{0.5f, 0.5f, 0.75f, 1.0f};
inline constexpr UvRect trim_patch{0.75f, 0.5f, 1.0f, 1.0f};
inline constexpr UvRect metal_patch{0.5f, 0.0f, 0.75f, 0.5f};
inline constexpr UvRect tyre_patch{0.75f, 0.0f, 1.0f, 0.5f};

// Fuselage paint, in loft coordinates (s around, t nose to tail): the cheat
// line on both sides just below the middle, the cabin windows above it.
inline constexpr UvRect stripe_right{0.960f, 0.0f, 0.992f, 1.0f};
inline constexpr UvRect stripe_left{0.508f, 0.0f, 0.540f, 1.0f};
inline constexpr UvRect window_right{0.024f, 0.396f, 0.143f, 0.633f};
inline constexpr UvRect window_left{0.357f, 0.396f, 0.476f, 0.633f};

}  // namespace trainer_uv
