// Image input: the decoder is the one the extension names; PNG, JPEG and GIF
// go through stb_image, DDS through our header parser and libsquish.
#include <climits>
#include <cstring>

#include <fmt/format.h>
#include <stb_image.h>

#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane {

namespace {

// Most bytes of RGBA output one byte of file can decode to: PNG's deflate
// tops out near 1032:1 and a 1-bit palette row widens 32 times; a GIF LZW
// code yields up to 4096 pixels; a JPEG block needs at least a few bits.
// A header that claims more than this is refused before any allocation.
constexpr std::uint64_t kMaxExpansion = 1u << 16;

bool starts_with(std::span<const std::byte> data, std::string_view sig) {
    return data.size() >= sig.size() && std::memcmp(data.data(), sig.data(), sig.size()) == 0;
}

bool has_signature(std::span<const std::byte> data, ImageFileType type) {
    switch (type) {
        case ImageFileType::Png: return starts_with(data, "\x89PNG\r\n\x1a\n");
        case ImageFileType::Jpeg: return starts_with(data, "\xff\xd8\xff");
        case ImageFileType::Gif: return starts_with(data, "GIF87a") || starts_with(data, "GIF89a");
        case ImageFileType::Dds: return starts_with(data, "DDS ");
    }
    return false;
}

const char* type_name(ImageFileType type) {
    switch (type) {
        case ImageFileType::Png: return "PNG";
        case ImageFileType::Jpeg: return "JPEG";
        case ImageFileType::Gif: return "GIF";
        case ImageFileType::Dds: return "DDS";
    }
    return "image";
}

Result<RgbaImage> decode_stb(std::span<const std::byte> data, ImageFileType type) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return fail(fmt::format("{}: file too large", type_name(type)));
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int len = static_cast<int>(data.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &comp))
        return fail(fmt::format("{}: unreadable header", type_name(type)));
    if (w <= 0 || h <= 0) return fail(fmt::format("{}: size {}x{} out of range", type_name(type), w, h));
    const ImageSize size{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    if (auto taken = check_image_size(size, data.size(), type); !taken) return tl::unexpected(taken.error());
    stbi_uc* px = stbi_load_from_memory(bytes, len, &w, &h, &comp, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        return fail(fmt::format("{}: {}", type_name(type), why ? why : "decode failed"));
    }
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    image.pixels.assign(px, px + std::size_t{4} * image.width * image.height);
    stbi_image_free(px);
    return image;
}

}  // namespace

std::optional<ImageFileType> image_file_type(const std::filesystem::path& path) {
    const std::string ext = to_lower_ascii(path.extension().string());
    if (ext == ".png") return ImageFileType::Png;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFileType::Jpeg;
    if (ext == ".gif") return ImageFileType::Gif;
    if (ext == ".dds") return ImageFileType::Dds;
    return std::nullopt;
}

Result<void> check_image_size(ImageSize size, std::size_t file_bytes, ImageFileType type) {
    const std::uint32_t w = size.width, h = size.height;
    if (w > kMaxImageSide || h > kMaxImageSide)
        return fail(fmt::format("{}: size {}x{} out of range", type_name(type), w, h));
    const std::uint64_t pixels = std::uint64_t{w} * h;
    if (pixels > kMaxImagePixels) return fail(fmt::format("picture larger than {} pixels", kMaxImagePixels));
    if (4 * pixels > kMaxExpansion * file_bytes)
        return fail(
            fmt::format("{}: {}x{} is more than the file's {} bytes can hold", type_name(type), w, h, file_bytes));
    return {};
}

Result<RgbaImage> decode_image(std::span<const std::byte> data, ImageFileType type) {
    if (!has_signature(data, type)) return fail(fmt::format("not a {} file", type_name(type)));
    if (type == ImageFileType::Dds) return decode_dds(data);
    return decode_stb(data, type);
}

Result<ImageSize> read_image_size(std::span<const std::byte> data, ImageFileType type) {
    if (!has_signature(data, type)) return fail(fmt::format("not a {} file", type_name(type)));
    if (type == ImageFileType::Dds) {
        const auto info = parse_dds_header(data);
        if (!info) return fail(info.error().text);
        return ImageSize{info->width, info->height};
    }
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return fail(fmt::format("{}: file too large", type_name(type)));
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()), &w, &h,
                               &comp) ||
        w <= 0 || h <= 0)
        return fail(fmt::format("{}: unreadable header", type_name(type)));
    return ImageSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

std::optional<RgbaImage> load_image_rgba8(const std::filesystem::path& path) {
    const auto type = image_file_type(path);
    if (!type) return std::nullopt;
    auto bytes = read_file_bytes(path, kImageFileMaxBytes);
    if (!bytes) return std::nullopt;
    // The header's size decides before a pixel is made.
    if (const auto size = read_image_size(*bytes, *type)) {
        if (auto taken = check_image_size(*size, bytes->size(), *type); !taken) {
            warn_about_file(fmt::format("{}: {}", path.string(), taken.error().text));
            return std::nullopt;
        }
    }
    auto image = decode_image(*bytes, *type);
    if (!image) return std::nullopt;
    return std::move(*image);
}

}  // namespace corvane
