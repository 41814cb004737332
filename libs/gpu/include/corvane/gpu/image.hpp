#pragma once
// Image files in and out, with no GPU.
//
// In: a file is a picture by its extension, ASCII case ignored:
//   .png            PNG (any bit depth, palette, grey, alpha)
//   .jpg, .jpeg     JPEG (baseline and progressive)
//   .gif            GIF (the first frame)
//   .dds            DDS with DXT1, DXT3 or DXT5 blocks (FourCC, or a DX10
//                   header naming BC1..BC3), top mip level only
// and a picture file is decoded by what it holds: a JPEG named .png decodes
// as the JPEG it is (named in the log, so its author can mend the name).
// Every picture becomes 8-bit RGBA rows, top to bottom. Pictures larger than
// 16384 texels on a side, of more than kMaxImagePixels pixels, or larger
// than their file's data can encode, are refused from their header, before
// the rest of the file is read and before anything is allocated for their
// pixels.
//
// Out: PNG stills and looping animated GIFs, each written through a temporary
// file and a rename, so a failed write never leaves a file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// A decoded picture: 4 bytes per pixel (R, G, B, A), rows top to bottom.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

enum class ImageFileType : std::uint8_t { Png, Jpeg, Gif, Dds };

// Largest side accepted by the decoders, texels.
inline constexpr std::uint32_t kMaxImageSide = 16384;
// Largest picture accepted by the decoders, pixels: an 8192 x 8192 texture,
// 256 MiB as RGBA, four times the largest texture of the data tree. A
// 16384 x 16384 picture would take 1 GiB, from a file of a few hundred
// kilobytes.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{8192} * 8192;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// The type named by the path's last extension, case ignored; none for a
// path without one or with one we do not decode.
std::optional<ImageFileType> image_file_type(const std::filesystem::path& path);

// The type file contents are, by their signature; none for anything else.
std::optional<ImageFileType> image_content_type(std::span<const std::byte> data);

// Decodes file contents of the given type. Error text names what failed.
Result<RgbaImage> decode_image(std::span<const std::byte> data, ImageFileType type);

// The picture size file contents of the given type declare, read from the
// header alone (nothing is decoded), so a caller can refuse a picture
// before paying for its pixels. The header of a PNG, GIF or DDS lies in
// the first kImageHeadBytes of its file; a JPEG's lies there unless
// metadata before it fills them. `data` may be the file's head alone.
// Error text names what failed.
struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
inline constexpr std::size_t kImageHeadBytes = 64 * 1024;
Result<ImageSize> read_image_size(std::span<const std::byte> data, ImageFileType type);

// Whether the decoders take a picture of `size` from a file of `file_bytes`
// bytes: each side within kMaxImageSide, at most kMaxImagePixels pixels, and
// no more pixels than the file's data can encode. Errors: "<type>: size WxH
// out of range", "picture larger than <kMaxImagePixels> pixels", "<type>:
// WxH is more than the file's N bytes can hold".
Result<void> check_image_size(ImageSize size, std::size_t file_bytes, ImageFileType type);

// Reads and decodes a picture file, judging it from its head first: its
// extension must name a picture, its content must be one, and the size its
// header declares must pass check_image_size and `accept` (when given),
// before the rest of the file is read. Errors, "<path>: <why>":
//   the Files rule's (read_file_bytes_checked)
//   "not named as a picture (.png, .jpg, .jpeg, .gif, .dds)"
//   "not a PNG, JPEG, GIF or DDS picture"
//   check_image_size's and `accept`'s refusals ("picture larger than N pixels")
//   the decoder's ("PNG: unreadable header", "DDS: pixel data truncated")
// Every error but "no such file" is logged once (warn_about_file), and so
// is a picture decoded as another type than its name says ("<path>: a JPEG
// picture named .png; read as JPEG").
using ImageSizeCheck = std::function<Result<void>(ImageSize)>;
Result<RgbaImage> read_image_file(const std::filesystem::path& path, const ImageSizeCheck& accept = {});

// read_image_file without a check of its own, for callers that only tell a
// picture from none.
std::optional<RgbaImage> load_image_rgba8(const std::filesystem::path& path);

enum class DxtFormat : std::uint8_t { Dxt1, Dxt3, Dxt5 };

// The part of a DDS header the decoder uses.
struct DdsInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mip_count = 1;
    DxtFormat format = DxtFormat::Dxt1;
    std::size_t data_offset = 0;  // first byte of the top level's blocks
    std::size_t top_level_bytes = 0;
};

// Parses "DDS " + the 124-byte header (+ the 20-byte DX10 header when the
// FourCC is "DX10") and, with DdsExtent::TopLevel, checks that the top
// level's blocks are all present; with DdsExtent::Header `data` may be the
// file's head alone.
enum class DdsExtent : std::uint8_t { Header, TopLevel };
Result<DdsInfo> parse_dds_header(std::span<const std::byte> data, DdsExtent extent = DdsExtent::TopLevel);
Result<RgbaImage> decode_dds(std::span<const std::byte> data);

// ---------------------------------------------------------------------------
// Resizing
// ---------------------------------------------------------------------------

// Scales RGBA8 with a triangle (linear) filter, edges clamped, alpha not
// premultiplied. A 0-sized source gives a zero-filled picture of the new
// size.
RgbaImage resize_rgba8(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height,
                       std::uint32_t new_width, std::uint32_t new_height);

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

// PNG bytes of 4 × width × height RGBA bytes, rows top to bottom.
Result<std::vector<std::byte>> encode_png(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                          std::uint32_t height);

// Writes an RGBA picture in the format named by the path's extension (.png;
// others are an error). Creates missing parent folders.
Result<void> write_rgba_image(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                              std::uint32_t width, std::uint32_t height);

// An animated GIF89a: the logical screen is output_width × output_height
// (1..65535 each); every frame, 4 × frame_width × frame_height RGBA bytes
// (a longer frame counts only that much), is scaled to the output size with
// a triangle filter and reduced to its own palette of at most 256 colours,
// shown for delay_ms / 10 hundredths of a second (at most 65535); the
// animation loops forever. A frame shorter than its size (or a size whose
// byte count overflows) fails the call with "invalid RGBA frame size"; an
// empty frame list fails with "no GIF frames to write". `save_gif` creates
// missing parent folders; on failure it leaves no file behind and an
// existing file as it was.
Result<std::vector<std::byte>> encode_gif(std::span<const std::vector<std::uint8_t>> frames,
                                          std::uint32_t frame_width, std::uint32_t frame_height,
                                          std::uint32_t output_width, std::uint32_t output_height,
                                          std::uint32_t delay_ms);
Result<void> save_gif(const std::filesystem::path& path, std::span<const std::vector<std::uint8_t>> frames,
                      std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t output_width,
                      std::uint32_t output_height, std::uint32_t delay_ms);

}  // namespace corvane
