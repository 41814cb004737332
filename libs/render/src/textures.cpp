/*
 * Turns image files into the textures and materials the renderer draws with. An image is read, has
 * its alpha or blue channel adjusted for its use, is shrunk to the device limit and uploaded;
 * TextureCache keeps the result per file and use, and build_material puts three such textures
 * together. read_material_images does the same preparation but stops at the pixels, so a change to
 * the rules must be made in both paths. A missing diffuse image means no material, while missing
 * lit or normal images are replaced or left out.
 */
#include "corvane/render/textures.hpp"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/gpu_device.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Alpha rule: the words that make a diffuse texture see-through, and the
// share of its alpha that is kept.
constexpr std::string_view kTranslucentWords[] = {"glass", "windshield", "tint", "dirt", "_hud"};
// These words are in the list above as well, which is tested first; a word added only here would
// have no effect. A name with both "glass" and "dirt" takes the faint share.
constexpr std::string_view kFaintWords[] = {"_hud", "tint", "dirt"};
// Shares are percentages of the image's own alpha: an opaque 255 becomes 71 for glass and 25 for
// the faint kinds.
constexpr std::uint32_t kGlassAlphaPercent = 28;
constexpr std::uint32_t kFaintAlphaPercent = 10;

// Byte offsets within a four-byte RGBA pixel; the loops below start at one of them and step by 4.
constexpr std::size_t kBlueByte = 2;
constexpr std::size_t kAlphaByte = 3;

// Scales an image down to the device limit (aspect kept); unchanged when it fits.
void fit_to_limit(RgbaImage& image, std::uint32_t limit) {
    const TextureSize size = fit_texture_size(image.width, image.height, limit);
    if (size.width == image.width && size.height == image.height) return;
    image = resize_rgba8(image.pixels, image.width, image.height, size.width, size.height);
}

std::uint32_t device_texture_limit(const GpuDevice& device) {
    // A limit reported as zero or less becomes 0, which fit_texture_size takes as no limit.
    return static_cast<std::uint32_t>(std::max(device.info().max_texture_size, 0));
}

}  // namespace

// Folders come before names: any of the names in an earlier folder wins over the first name in a
// later one.
std::optional<fs::path> find_file_in_folders(std::span<const fs::path> folders, std::span<const fs::path> names,
                                             const fs::path& root) {
    for (const fs::path& folder : folders)
        for (const fs::path& name : names)
            if (auto path = find_asset_file(root, folder, name)) return path;
    return std::nullopt;
}

// For panel.tga the order is panel.tga, panel.dds, panel.png, all tried in one folder before the
// next folder is looked at.
std::optional<fs::path> find_texture_file(std::span<const fs::path> folders, const fs::path& name,
                                          const fs::path& root) {
    fs::path stem = name;
    stem.replace_extension();
    const fs::path candidates[] = {name, fs::path(stem).replace_extension("dds"), fs::path(stem).replace_extension("png")};
    return find_file_in_folders(folders, candidates, root);
}

// Judges by the file name alone, ignoring case and folders. The words match anywhere in the name,
// so "tinted" counts as "tint". No value means that the alpha stays as it is.
std::optional<std::uint32_t> material_alpha_percent(const fs::path& diffuse) {
    const std::string file = diffuse.filename().native();
    if (!is_valid_utf8(file)) return std::nullopt;
    const std::string key = to_lower_ascii(file);
    if (!contains_any(key, kTranslucentWords)) return std::nullopt;
    return contains_any(key, kFaintWords) ? kFaintAlphaPercent : kGlassAlphaPercent;
}

// Integer division rounds down, and `percent` must not exceed 100, or the result could wrap in its
// byte.
void scale_alpha(RgbaImage& image, std::uint32_t percent) {
    for (std::size_t i = kAlphaByte; i < image.pixels.size(); i += 4)
        image.pixels[i] = static_cast<std::uint8_t>(std::uint32_t{image.pixels[i]} * percent / 100);
}

// The lowest alpha as a share from 0 to 1; an image without pixels counts as fully opaque.
float min_alpha(const RgbaImage& image) {
    std::uint8_t lowest = 255;
    for (std::size_t i = kAlphaByte; i < image.pixels.size(); i += 4) lowest = std::min(lowest, image.pixels[i]);
    return static_cast<float>(lowest) / 255.0f;
}

void clear_blue(RgbaImage& image) {
    for (std::size_t i = kBlueByte; i < image.pixels.size(); i += 4) image.pixels[i] = 0;
}

// Both sides shrink by the same factor, taken from the longer one: 8192 x 2048 under a limit of
// 4096 becomes 4096 x 1024. The clamp keeps a very thin image at least one texel wide, as 10000 x
// 1 would otherwise round to a height of 0.
TextureSize fit_texture_size(std::uint32_t width, std::uint32_t height, std::uint32_t limit) {
    if (limit == 0 || (width <= limit && height <= limit)) return {width, height};
    const double scale = static_cast<double>(limit) / static_cast<double>(std::max(width, height));
    const auto scaled = [&](std::uint32_t side) {
        return std::clamp(round_half_away<std::uint32_t>(static_cast<double>(side) * scale), 1u, limit);
    };
    return {scaled(width), scaled(height)};
}

std::string texture_label(const fs::path& path, std::string_view fallback) {
    const std::string& text = path.native();
    return is_valid_utf8(text) ? text : std::string(fallback);
}

std::optional<MaterialImages> read_material_images(const fs::path& diffuse, const std::optional<fs::path>& lit,
                                                   const std::optional<fs::path>& normal, bool normal_metalness,
                                                   std::uint32_t max_side) {
    auto base = load_image_rgba8(diffuse);
    // Without the diffuse image the whole read fails; a lit or normal image that cannot be read
    // just stays empty in the result.
    if (!base) return std::nullopt;
    MaterialImages images;
    images.diffuse = std::move(*base);
    if (const auto percent = material_alpha_percent(diffuse)) scale_alpha(images.diffuse, *percent);
    fit_to_limit(images.diffuse, max_side);

    if (lit) {
        images.lit = load_image_rgba8(*lit);
        if (images.lit) fit_to_limit(*images.lit, max_side);
    }
    if (normal) {
        images.normal = load_image_rgba8(*normal);
        if (images.normal) {
            // The blue channel of a normal map is kept only when the caller says that it carries
            // metalness; otherwise it is zeroed so that it cannot be taken for such.
            if (!normal_metalness) clear_blue(*images.normal);
            fit_to_limit(*images.normal, max_side);
        }
    }
    return images;
}

std::size_t TextureCache::uploads() const {
    // Files that could not be read also have an entry, an empty one, and are not counted.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e.second.has_value(); }));
}

std::optional<TextureCache::Found> TextureCache::get(const GpuDevice& device, const fs::path& path, Use use) {
    // Diffuse and lit images hold colour and are sampled as sRGB; normal maps hold plain numbers,
    // which that conversion would bend.
    const bool srgb = use == Use::Diffuse || use == Use::Lit;
    const gl::TextureFormat format = srgb ? gl::TextureFormat::Rgba8UnormSrgb : gl::TextureFormat::Rgba8Unorm;
    // The use is part of the key because the same file is prepared differently for each use: alpha
    // scaled, blue cleared or left alone.
    const auto key = std::make_pair(path, use);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // First time: read, prepare for the use, upload.
        std::optional<Entry> entry;
        if (auto image = load_image_rgba8(path)) {
            if (use == Use::Diffuse) {
                if (const auto percent = material_alpha_percent(path)) scale_alpha(*image, *percent);
            } else if (use == Use::Normal) {
                clear_blue(*image);
            }
            fit_to_limit(*image, device_texture_limit(device));
            // Indexed by the value of Use, so the table must keep the order of that enum and grow
            // with it.
            static constexpr std::string_view kFallbackLabels[] = {"obj8_tex", "obj8_lit", "obj8_nml", "obj8_nml"};
            const std::string label = texture_label(path, kFallbackLabels[static_cast<std::size_t>(use)]);
            // The minimum alpha is measured on the prepared pixels, after scaling and shrinking,
            // so it describes what is really sampled.
            entry = Entry{srgb ? gl::upload_texture_srgb(image->width, image->height, image->pixels, label)
                               : gl::upload_texture_linear(image->width, image->height, image->pixels, label),
                          min_alpha(*image)};
        }
        // A failed read is stored too, as an empty entry, so the file is not tried again while
        // this cache lives.
        it = entries_.emplace(key, std::move(entry)).first;
    }
    if (!it->second) return std::nullopt;
    const Entry& e = *it->second;
    // The view's format must agree with the one chosen for the upload above; both follow from
    // `srgb`.
    return Found{e.texture.view(format, texture_label(path, "obj8_view")), e.min_alpha};
}

std::optional<MaterialRef> build_material(const GpuDevice& device, const gl::Texture& black_lit_view,
                                          const gl::Texture& flat_normal_view, const fs::path& diffuse,
                                          const std::optional<fs::path>& lit, const std::optional<fs::path>& normal,
                                          bool normal_metalness) {
    // This cache ends with the call, so nothing is shared between calls; the views taken from it
    // live on in the material. Callers with many materials can pass a cache of their own to the
    // other form.
    TextureCache cache;
    return build_material(device, black_lit_view, flat_normal_view, diffuse, lit, normal, normal_metalness, cache);
}

std::optional<MaterialRef> build_material(const GpuDevice& device, const gl::Texture& black_lit_view,
                                          const gl::Texture& flat_normal_view, const fs::path& diffuse,
                                          const std::optional<fs::path>& lit, const std::optional<fs::path>& normal,
                                          bool normal_metalness, TextureCache& cache) {
    using Use = TextureCache::Use;
    auto base = cache.get(device, diffuse, Use::Diffuse);
    if (!base) return std::nullopt;
    auto material = std::make_shared<Material>();
    material->diffuse = std::move(base->texture);
    material->min_alpha = base->min_alpha;
    auto lit_texture = lit ? cache.get(device, *lit, Use::Lit) : std::nullopt;
    material->black_lit = !lit_texture;
    material->lit = lit_texture ? std::move(lit_texture->texture)
                                : black_lit_view.view(gl::TextureFormat::Rgba8UnormSrgb, "black_lit_1x1");
    // The choice of use decides whether the blue channel survives, so one normal map asked for in
    // both ways takes two cache entries.
    auto normal_texture = normal ? cache.get(device, *normal, normal_metalness ? Use::NormalMetalness : Use::Normal)
                                 : std::nullopt;
    material->flat_normal = !normal_texture;
    material->normal = normal_texture ? std::move(normal_texture->texture)
                                      : flat_normal_view.view(gl::TextureFormat::Rgba8Unorm, "flat_normal_1x1");
    return MaterialRef(std::move(material));
}

}  // namespace corvane
