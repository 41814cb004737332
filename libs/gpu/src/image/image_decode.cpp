// Image input: a picture by its extension, decoded by its content; PNG,
// JPEG and GIF go through stb_image, DDS through our header parser and
// libsquish. Sizes come from our own header readers (stb's PNG reader
// refuses a large header without saying its size), JPEG's from stb.
#include <algorithm>
#include <climits>
#include <cstring>

#include <fmt/format.h>
#include <stb_image.h>

#include "corvane/formats/binary.hpp"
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

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

bool has_signature(std::span<const std::byte> data, ImageFileType type) {
    switch (type) {
        case ImageFileType::Png: return starts_with(data, kPngSignature);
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

std::uint32_t big_endian_u32(const std::byte* p) {
    return std::uint32_t{std::to_integer<std::uint8_t>(p[0])} << 24 |
           std::uint32_t{std::to_integer<std::uint8_t>(p[1])} << 16 |
           std::uint32_t{std::to_integer<std::uint8_t>(p[2])} << 8 | std::to_integer<std::uint8_t>(p[3]);
}

// PNG: the signature, then the IHDR chunk (length 13) with the width and
// height big-endian at bytes 16 and 20.
constexpr std::size_t kPngIhdrEnd = 24;
constexpr std::uint32_t kPngIhdrLength = 13;
// GIF: the signature, then the logical screen's width and height,
// little-endian, from byte 6.
constexpr std::size_t kGifScreenAt = 6;

Result<ImageSize> header_size(std::span<const std::byte> data, ImageFileType type) {
    switch (type) {
        case ImageFileType::Png:
            if (data.size() < kPngIhdrEnd || big_endian_u32(data.data() + 8) != kPngIhdrLength ||
                !starts_with(data.subspan(12), "IHDR"))
                break;
            return ImageSize{big_endian_u32(data.data() + 16), big_endian_u32(data.data() + 20)};
        case ImageFileType::Gif: {
            ByteCursor c(data);
            if (!c.seek(kGifScreenAt)) break;
            const auto w = c.u16();
            const auto h = c.u16();
            if (!w || !h) break;
            return ImageSize{*w, *h};
        }
        case ImageFileType::Dds: {
            const auto info = parse_dds_header(data, DdsExtent::Header);
            if (!info) return fail(info.error().text);
            return ImageSize{info->width, info->height};
        }
        case ImageFileType::Jpeg: {
            if (data.size() > static_cast<std::size_t>(INT_MAX)) break;
            int w = 0, h = 0, comp = 0;
            if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()),
                                       &w, &h, &comp))
                break;
            return ImageSize{static_cast<std::uint32_t>(std::max(w, 0)), static_cast<std::uint32_t>(std::max(h, 0))};
        }
    }
    return fail(fmt::format("{}: unreadable header", type_name(type)));
}

Result<RgbaImage> decode_stb(std::span<const std::byte> data, ImageFileType type) {
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return fail(fmt::format("{}: file too large", type_name(type)));
    const auto size = read_image_size(data, type);
    if (!size) return tl::unexpected(size.error());
    if (auto taken = check_image_size(*size, data.size(), type); !taken) return tl::unexpected(taken.error());
    int w = 0, h = 0, comp = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()), static_cast<int>(data.size()),
                                        &w, &h, &comp, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        return fail(fmt::format("{}: {}", type_name(type), why && *why ? why : "does not decode"));
    }
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    image.pixels.assign(px, px + std::size_t{4} * image.width * image.height);
    stbi_image_free(px);
    return image;
}

// A picture file judged from its head: its type by content, once known, and
// whether its header's size has been checked (a JPEG's may lie past the
// head, and is checked once the whole file is in).
struct PictureJudge {
    std::optional<ImageFileType> named;
    const ImageSizeCheck& accept;
    std::optional<ImageFileType> content;
    bool size_checked = false;

    Result<void> operator()(std::span<const std::byte> data, std::uint64_t file_bytes, bool whole) {
        if (!named) return fail("not named as a picture (.png, .jpg, .jpeg, .gif, .dds)");
        content = image_content_type(data);
        if (!content) return fail("not a PNG, JPEG, GIF or DDS picture");
        const auto size = read_image_size(data, *content);
        if (!size) {
            if (*content == ImageFileType::Jpeg && !whole) return {};
            return tl::unexpected(size.error());
        }
        size_checked = true;
        const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(file_bytes, SIZE_MAX));
        if (auto taken = check_image_size(*size, bytes, *content); !taken) return taken;
        if (accept) return accept(*size);
        return {};
    }
};

}  // namespace

std::optional<ImageFileType> image_file_type(const std::filesystem::path& path) {
    const std::string ext = to_lower_ascii(path.extension().string());
    if (ext == ".png") return ImageFileType::Png;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFileType::Jpeg;
    if (ext == ".gif") return ImageFileType::Gif;
    if (ext == ".dds") return ImageFileType::Dds;
    return std::nullopt;
}

std::optional<ImageFileType> image_content_type(std::span<const std::byte> data) {
    for (const ImageFileType type : {ImageFileType::Png, ImageFileType::Jpeg, ImageFileType::Gif, ImageFileType::Dds})
        if (has_signature(data, type)) return type;
    return std::nullopt;
}

Result<void> check_image_size(ImageSize size, std::size_t file_bytes, ImageFileType type) {
    const std::uint32_t w = size.width, h = size.height;
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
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
    return header_size(data, type);
}

Result<RgbaImage> read_image_file(const std::filesystem::path& path, const ImageSizeCheck& accept) {
    PictureJudge judge{image_file_type(path), accept, std::nullopt, false};
    const auto refused = [&](const Error& e) {
        Error named{e.kind, fmt::format("{}: {}", path.string(), e.text), e.os_code};
        warn_about_file(named.text);
        return tl::unexpected(std::move(named));
    };
    auto bytes = read_file_bytes_checked(path, kImageFileMaxBytes, kImageHeadBytes,
                                         [&](std::span<const std::byte> head, std::uint64_t file_bytes) {
                                             return judge(head, file_bytes, false);
                                         });
    if (!bytes) {
        // The Files rule has named its own refusals.
        if (bytes.error().kind == ErrorKind::Io) return tl::unexpected(std::move(bytes.error()));
        return refused(bytes.error());
    }
    if (!judge.size_checked)
        if (auto taken = judge(*bytes, bytes->size(), true); !taken) return refused(taken.error());
    if (*judge.content != *judge.named)
        warn_about_file(fmt::format("{}: a {} picture named {}; read as {}", path.string(), type_name(*judge.content),
                                    path.extension().string(), type_name(*judge.content)));
    auto image = decode_image(*bytes, *judge.content);
    if (!image) return refused(image.error());
    return image;
}

std::optional<RgbaImage> load_image_rgba8(const std::filesystem::path& path) {
    auto image = read_image_file(path);
    if (!image) return std::nullopt;
    return std::move(*image);
}

}  // namespace corvane
