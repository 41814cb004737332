#pragma once
// A surface material: the three textures a lit mesh samples. Shared between
// meshes by `std::shared_ptr<const Material>`; two meshes have "the same
// material" when they hold the same pointer.
#include <cstdint>
#include <memory>

#include "corvane/gpu/gl_objects.hpp"

namespace corvane {

// Texture units of a material while a mesh draws (the renderer binds its
// material sampler to all three).
inline constexpr std::uint32_t kDiffuseUnit = 2;
inline constexpr std::uint32_t kLitUnit = 3;
inline constexpr std::uint32_t kNormalUnit = 4;

struct Material {
    gl::Texture diffuse;  // sRGB colour; alpha cuts out below kCutoutAlpha
    gl::Texture lit;      // sRGB emissive colour, shown at night
    gl::Texture normal;   // linear: rg tangent-space normal, b metalness, a gloss
    // The smallest alpha of `diffuse`, 0..1: with the vertex alpha it tells
    // whether a mesh can cut out at all (GpuMesh::cutout). 0 (may cut out)
    // unless whoever uploads the texture knows better.
    float min_alpha = 0.0f;
    // `normal` is the renderer's flat default: no fragment's normal tilts.
    bool flat_normal = false;
    // `lit` is the renderer's black default: nothing of it glows.
    bool black_lit = false;
};

// A fragment whose diffuse × vertex alpha is below this is cut out.
inline constexpr float kCutoutAlpha = 0.05f;

// A texture that a material lacks is a view of the renderer's 1 × 1 default
// (`Renderer::black_lit_view`, `flat_normal_view`): `Texture::view` gives a
// new name over the same storage, which the view keeps alive.
using MaterialRef = std::shared_ptr<const Material>;

}  // namespace corvane
