// Image output: resizing (stb_image_resize), PNG (stb_image_write) and the
// file write through a temporary file and a rename.
#include <climits>

#include <fmt/format.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/render/image.hpp"
#include "misuse.hpp"

namespace corvane {

RgbaImage resize_rgba8(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                       std::uint32_t new_width, std::uint32_t new_height) {
    // Extra input bytes are accepted and ignored; too few would let the copy or the filter read
    // past the span, so that aborts.
    CORVANE_GL_EXPECT(rgba.size() >= std::uint64_t{4} * width * height, "resize_rgba8(): fewer bytes than the size");
    // Dividing by 4 keeps a row's byte length, four per pixel, within int as well as the width
    // itself.
    CORVANE_GL_EXPECT(width <= INT_MAX / 4 && new_width <= INT_MAX / 4 && height <= INT_MAX && new_height <= INT_MAX,
                      "resize_rgba8(): size too large");
    RgbaImage out;
    out.width = new_width;
    out.height = new_height;
    out.pixels.assign(std::size_t{4} * new_width * new_height, 0);
    // A zero target size gives no pixels; a zero source size gives an image of the requested size
    // with every byte zero.
    if (out.pixels.empty() || width == 0 || height == 0) return out;
    // Equal sizes are copied byte for byte, so the filter cannot alter them.
    if (width == new_width && height == new_height) {
        std::copy_n(rgba.begin(), out.pixels.size(), out.pixels.begin());
        return out;
    }
    // Channels filtered alike (alpha not treated as coverage), in byte space.
    stbir_resize_uint8_generic(rgba.data(), static_cast<int>(width), static_cast<int>(height), 0, out.pixels.data(),
                               static_cast<int>(new_width), static_cast<int>(new_height), 0, 4,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

namespace {

// The PNG writer's output callback: context is the vector that encode_png passes, and each chunk
// is appended after the earlier ones.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::byte>*>(context);
    if (size <= 0) return;
    const auto* p = static_cast<const std::byte*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

Result<std::vector<std::byte>> encode_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
    // Checked before the size comparison below, so that 4 * width * height fits in 64 bits and the
    // row stride fits in int.
    if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX)
        return fail(fmt::format("PNG: cannot encode a {}x{} picture", width, height));
    // Must match exactly, unlike resize_rgba8, which takes a longer span.
    if (rgba.size() != std::uint64_t{4} * width * height) return fail("invalid RGBA image size");
    std::vector<std::byte> out;
    // Half the raw size is only a starting capacity; the vector grows if the PNG needs more.
    out.reserve(rgba.size() / 2);
    // Zero means failure here. Rows are tightly packed, so the stride is width * 4 bytes.
    if (!stbi_write_png_to_func(append_bytes, &out, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                                static_cast<int>(width * 4)))
        return fail("PNG: encoding failed");
    return out;
}

Result<void> write_rgba_image(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                              std::uint32_t width, std::uint32_t height) {
    // Lower-casing lets ".PNG" through too; a path without an extension is refused.
    const std::string ext = to_lower_ascii(path.extension().string());
    if (ext != ".png") return fail(fmt::format("{}: no image encoder for \"{}\"", path.string(), ext));
    // The whole PNG is built in memory first, so a failed encoding returns before the target path
    // is written.
    auto bytes = encode_png(rgba, width, height);
    if (!bytes) return fail(fmt::format("{}: {}", path.string(), bytes.error().text));
    return write_file_atomic(path, std::span<const std::byte>(*bytes));
}

}  // namespace corvane
