// Image output: resizing (stb_image_resize), PNG (libpng's simplified API,
// which keeps its setjmp error handling inside the library) and the file
// write through a temporary file and a rename.
#include <climits>

#include <fmt/format.h>
#include <png.h>
#include <stb_image_resize.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/gpu/misuse.hpp"

namespace corvane {

RgbaImage resize_rgba8(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                       std::uint32_t new_width, std::uint32_t new_height) {
    CORVANE_GL_EXPECT(rgba.size() >= std::uint64_t{4} * width * height, "resize_rgba8(): fewer bytes than the size");
    CORVANE_GL_EXPECT(width <= INT_MAX / 4 && new_width <= INT_MAX / 4 && height <= INT_MAX && new_height <= INT_MAX,
                      "resize_rgba8(): size too large");
    RgbaImage out;
    out.width = new_width;
    out.height = new_height;
    out.pixels.assign(std::size_t{4} * new_width * new_height, 0);
    if (out.pixels.empty() || width == 0 || height == 0) return out;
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

Result<std::vector<std::byte>> encode_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height) {
    if (width == 0 || height == 0 || width > INT_MAX / 4 || height > INT_MAX)
        return fail(fmt::format("PNG: cannot encode a {}x{} picture", width, height));
    if (rgba.size() != std::uint64_t{4} * width * height) return fail("invalid RGBA image size");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // Captures are written in bulk: libpng's fast setting encodes 3 to 10
    // times faster than its default for files a little larger.
    image.flags = PNG_IMAGE_FLAG_FAST;
    // An upper bound of the encoded size, so one pass fills the buffer.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::byte> out(static_cast<std::size_t>(size));
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), static_cast<png_int_32>(width * 4),
                                   nullptr)) {
        std::string why = image.message[0] ? image.message : "encoding failed";
        png_image_free(&image);
        return fail(fmt::format("PNG: {}", why));
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

Result<void> write_rgba_image(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                              std::uint32_t width, std::uint32_t height) {
    const std::string ext = to_lower_ascii(path.extension().string());
    if (ext != ".png") return fail(fmt::format("{}: no image encoder for \"{}\"", path.string(), ext));
    auto bytes = encode_png(rgba, width, height);
    if (!bytes) return fail(fmt::format("{}: {}", path.string(), bytes.error().text));
    return write_file_atomic(path, std::span<const std::byte>(*bytes));
}

}  // namespace corvane
