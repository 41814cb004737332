#pragma once
// Image files of the data tree turned into materials: the texture file
// search of the aircraft and scenery loaders, and `build_material`, which
// reads a diffuse image with optional lit (emissive) and normal images and
// uploads them as one `Material`.
//
// The CPU half (`read_material_images`) is apart from the upload, so its
// rules are testable without a GPU:
//  - alpha rule: a diffuse file whose name (ASCII-lowercased) contains
//    "glass", "windshield", "tint", "dirt" or "_hud" has every alpha a
//    replaced by floor(a × D / 100), D = 10 for "_hud", "tint" or "dirt",
//    else 28 (an opaque glass pixel ends at 71, a HUD one at 25);
//  - blue-byte rule: a normal map of a model without NORMAL_METALNESS has
//    the blue byte (metalness) of every pixel set to 0;
//  - images larger than the device's texture limit are scaled down to fit,
//    aspect kept.
// Nothing here logs. A load that builds many materials passes one
// TextureCache, so each file is read and uploaded once (per use) and shared.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/gpu/gl_objects.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/render/material.hpp"

namespace corvane {

class GpuDevice;

// The first existing regular file (a folder is no hit) among folder / name
// for each folder in order and, within a folder, each name in order. Every
// path is confined to `root` (find_asset_file): an absolute name or one
// that leads outside the root is found nowhere. What the search passes over
// that stands there but is refused (a folder, a pipe, a device, a file
// outside the root) is named in the log.
std::optional<std::filesystem::path> find_file_in_folders(std::span<const std::filesystem::path> folders,
                                                          std::span<const std::filesystem::path> names,
                                                          const std::filesystem::path& root);

// The texture search: the first existing regular file among, for each
// folder in order: folder / name, folder / name with its last extension set
// to "dds", then to "png" ("a.b.png" tries "a.b.png", "a.dds", "a.png").
// Confined to `root` like find_file_in_folders.
std::optional<std::filesystem::path> find_texture_file(std::span<const std::filesystem::path> folders,
                                                       const std::filesystem::path& name,
                                                       const std::filesystem::path& root);

// The alpha divisor D of the alpha rule for a diffuse file (28 or 10), none
// when its name calls for no scaling or is not valid UTF-8.
std::optional<std::uint32_t> material_alpha_percent(const std::filesystem::path& diffuse);
// a → floor(a × percent / 100) for every pixel; colour untouched.
void scale_alpha(RgbaImage& image, std::uint32_t percent);
// Blue byte of every pixel → 0.
void clear_blue(RgbaImage& image);
// The smallest alpha of an image, 0..1 (1 for one without pixels).
float min_alpha(const RgbaImage& image);

// The size a w × h image is uploaded at under a device limit of `limit`
// texels a side: unchanged when it fits (or the limit is 0, unknown);
// otherwise the longer side becomes `limit` and the other is scaled by the
// same factor, rounded, at least 1.
struct TextureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const TextureSize&) const = default;
};
TextureSize fit_texture_size(std::uint32_t width, std::uint32_t height, std::uint32_t limit);

// A texture's label: the path as text, else `fallback` when the path is not
// valid UTF-8 ("obj8_tex", "obj8_lit", "obj8_nml").
std::string texture_label(const std::filesystem::path& path, std::string_view fallback);

// The pixels of one material as they go to the GPU, rules applied.
struct MaterialImages {
    RgbaImage diffuse;
    std::optional<RgbaImage> lit;     // none: the default lit texture
    std::optional<RgbaImage> normal;  // none: the default flat normal
};

// Reads the three images (one `load_image_rgba8` each) and applies the
// rules above; `max_side` is the device's texture limit. None only when the
// diffuse image cannot be read; a lit or normal image that cannot be read
// is left out.
std::optional<MaterialImages> read_material_images(const std::filesystem::path& diffuse,
                                                   const std::optional<std::filesystem::path>& lit,
                                                   const std::optional<std::filesystem::path>& normal,
                                                   bool normal_metalness, std::uint32_t max_side);

// Textures read and uploaded once for one load (an aircraft, say): a file
// asked for again in the same use gets a view of the texture made the first
// time, so every material naming it shares one GPU copy. The uses differ in
// how the pixels are prepared (the diffuse alpha rule, the normal map's
// metalness), hence the key. A file that could not be read is remembered as
// such. Views keep their storage, so the cache may go before the materials.
class TextureCache {
public:
    enum class Use : std::uint8_t { Diffuse, Lit, Normal, NormalMetalness };

    // Files uploaded so far (one per file and use).
    std::size_t uploads() const;

    // The texture of `path` in `use` (a new view of the one upload), with
    // its smallest alpha; none when the file cannot be read. Needs `device`
    // current.
    struct Found {
        gl::Texture texture;
        float min_alpha = 1.0f;
    };
    std::optional<Found> get(const GpuDevice& device, const std::filesystem::path& path, Use use);

private:
    struct Entry {
        gl::Texture texture;
        float min_alpha = 1.0f;
    };
    std::map<std::pair<std::filesystem::path, Use>, std::optional<Entry>> entries_;
};

// Reads and uploads a material: the diffuse texture (sRGB), the lit texture
// (sRGB) or a view of `black_lit_view`, the normal texture (linear) or a
// view of `flat_normal_view`; labelled by texture_label, with the diffuse
// image's smallest alpha. The two defaults are the renderer's. `normal_metalness` is the owning model's
// NORMAL_METALNESS (false for textures from no OBJ8 file). None only when
// the diffuse image cannot be read; then no GPU object is made. Needs
// `device` current.
std::optional<MaterialRef> build_material(const GpuDevice& device, const gl::Texture& black_lit_view,
                                          const gl::Texture& flat_normal_view,
                                          const std::filesystem::path& diffuse,
                                          const std::optional<std::filesystem::path>& lit,
                                          const std::optional<std::filesystem::path>& normal, bool normal_metalness);
// The same with the textures taken from `cache` (read and uploaded there
// the first time a load asks for them).
std::optional<MaterialRef> build_material(const GpuDevice& device, const gl::Texture& black_lit_view,
                                          const gl::Texture& flat_normal_view,
                                          const std::filesystem::path& diffuse,
                                          const std::optional<std::filesystem::path>& lit,
                                          const std::optional<std::filesystem::path>& normal, bool normal_metalness,
                                          TextureCache& cache);

}  // namespace corvane
