// Animated GIF output through giflib, encoded in memory and written through a
// temporary file and a rename (giflib's own file opening makes 0600 files
// and leaves half a file behind on failure).
//
//   "GIF89a", logical screen = output size, no global colour table
//   NETSCAPE2.0 application extension, loop count 0 (forever)
//   per frame: graphic control extension (delay, no transparency),
//              image descriptor at (0, 0) with a local colour table,
//              LZW pixel data
//   trailer
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gif_lib.h>

#include "corvane/formats/fs.hpp"
#include "corvane/gpu/image.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t kMaxGifSide = 65535;

int append_output(GifFileType* gif, const GifByteType* data, int len) {
    auto* out = static_cast<std::vector<std::byte>*>(gif->UserData);
    if (len <= 0) return 0;
    const auto* p = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), p, p + len);
    return len;
}

// Closes the encoder on every path; closing writes the trailer.
class GifEncoder {
public:
    explicit GifEncoder(std::vector<std::byte>& out) {
        int error = 0;
        gif_ = EGifOpen(&out, append_output, &error);
        open_error_ = error;
    }
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;
    ~GifEncoder() {
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }

    GifFileType* get() const { return gif_; }
    int open_error() const { return open_error_; }
    // Writes the trailer and frees the encoder; the giflib error code, or 0.
    int close() {
        int error = 0;
        const int rc = EGifCloseFile(std::exchange(gif_, nullptr), &error);
        return rc == GIF_OK ? 0 : (error ? error : E_GIF_ERR_CLOSE_FAILED);
    }

private:
    GifFileType* gif_ = nullptr;
    int open_error_ = 0;
};

Error gif_error(int code) {
    const char* text = GifErrorString(code);
    return Error(fmt::format("GIF encoding failed: {}", text ? text : "unknown error"));
}

std::optional<std::uint64_t> frame_bytes(std::uint32_t width, std::uint32_t height) {
    // u32 × u32 fits u64; the × 4 may not.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > UINT64_MAX / 4) return std::nullopt;
    return pixels * 4;
}

struct Palettised {
    std::vector<GifPixelType> indices;
    std::array<GifColorType, 256> colors{};
    int color_count = 0;  // a power of two, 2..256
};

// Per 6-bit-per-channel cell of colour space, the used palette entry nearest
// to the cell's centre; cells are looked up once per frame.
constexpr int kCellBits = 6;
constexpr int kCellShift = 8 - kCellBits;
constexpr std::size_t kCellCount = std::size_t{1} << (3 * kCellBits);

// Each pixel moved to the used entry nearest its colour. Median cut hands a
// pixel the box its colour fell in, and a box can span dark and bright
// colours: in a busy frame a dark sea or field came out in red blotches.
void map_to_nearest(const std::vector<GifByteType>& r, const std::vector<GifByteType>& g,
                    const std::vector<GifByteType>& b, const std::array<std::uint64_t, 256>& count, Palettised& pal) {
    std::vector<std::int16_t> nearest_cells(kCellCount, -1);
    constexpr int kHalfCell = 1 << (kCellShift - 1);
    // Plain pointers in the per-pixel loops here: unoptimised builds make a
    // call of every element access.
    const GifByteType *rp = r.data(), *gp = g.data(), *bp = b.data();
    std::int16_t* nearest = nearest_cells.data();
    GifPixelType* indices = pal.indices.data();
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::size_t cell = static_cast<std::size_t>(rp[i] >> kCellShift) << (2 * kCellBits) |
                                 static_cast<std::size_t>(gp[i] >> kCellShift) << kCellBits |
                                 static_cast<std::size_t>(bp[i] >> kCellShift);
        if (nearest[cell] < 0) {
            const int cr = ((rp[i] >> kCellShift) << kCellShift) + kHalfCell;
            const int cg = ((gp[i] >> kCellShift) << kCellShift) + kHalfCell;
            const int cb = ((bp[i] >> kCellShift) << kCellShift) + kHalfCell;
            int best = -1;
            int best_d = 0;
            for (int k = 0; k < 256; ++k) {
                if (count[static_cast<std::size_t>(k)] == 0) continue;
                const GifColorType& c = pal.colors[static_cast<std::size_t>(k)];
                const int dr = c.Red - cr, dg = c.Green - cg, db = c.Blue - cb;
                const int d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best_d) best = k, best_d = d;
            }
            nearest[cell] = static_cast<std::int16_t>(best);
        }
        indices[i] = static_cast<GifPixelType>(nearest[cell]);
    }
}

// Each entry set to the true mean of the pixels that use it; the pixel count
// per entry. giflib's entries are built from 5-bit channels and would lose the
// top of the range (white comes out 248).
std::array<std::uint64_t, 256> set_entries_to_means(const std::vector<GifByteType>& r,
                                                    const std::vector<GifByteType>& g,
                                                    const std::vector<GifByteType>& b, Palettised& pal) {
    std::array<std::uint64_t, 256> sum_r{}, sum_g{}, sum_b{}, count{};
    const GifByteType *rp = r.data(), *gp = g.data(), *bp = b.data();
    const GifPixelType* indices = pal.indices.data();
    std::uint64_t *sr = sum_r.data(), *sg = sum_g.data(), *sb = sum_b.data(), *n = count.data();
    for (std::size_t i = 0; i < r.size(); ++i) {
        const GifPixelType k = indices[i];
        sr[k] += rp[i];
        sg[k] += gp[i];
        sb[k] += bp[i];
        ++n[k];
    }
    for (std::size_t k = 0; k < count.size(); ++k) {
        if (count[k] == 0) continue;
        pal.colors[k].Red = static_cast<GifByteType>((sum_r[k] + count[k] / 2) / count[k]);
        pal.colors[k].Green = static_cast<GifByteType>((sum_g[k] + count[k] / 2) / count[k]);
        pal.colors[k].Blue = static_cast<GifByteType>((sum_b[k] + count[k] / 2) / count[k]);
    }
    return count;
}

// Median-cut palette of at most 256 colours (giflib), entries set to their
// pixels' means, pixels moved to their nearest entry, entries set to the
// means again.
std::optional<Palettised> palettise(const RgbaImage& image) {
    const std::size_t n = std::size_t{image.width} * image.height;
    std::vector<GifByteType> r(n), g(n), b(n);
    const std::uint8_t* px = image.pixels.data();
    GifByteType *rp = r.data(), *gp = g.data(), *bp = b.data();
    for (std::size_t i = 0; i < n; ++i) {
        rp[i] = px[4 * i];
        gp[i] = px[4 * i + 1];
        bp[i] = px[4 * i + 2];
    }
    Palettised out;
    out.indices.resize(n);
    int size = 256;
    if (GifQuantizeBuffer(image.width, image.height, &size, r.data(), g.data(), b.data(), out.indices.data(),
                          out.colors.data()) != GIF_OK)
        return std::nullopt;

    map_to_nearest(r, g, b, set_entries_to_means(r, g, b, out), out);
    const std::array<std::uint64_t, 256> count = set_entries_to_means(r, g, b, out);
    std::size_t used = 0;
    for (std::size_t k = 0; k < count.size(); ++k)
        if (count[k] != 0) used = k + 1;
    used = std::max<std::size_t>(used, 1);
    std::size_t pow2 = 2;
    while (pow2 < used) pow2 *= 2;
    for (std::size_t k = used; k < pow2; ++k) out.colors[k] = GifColorType{0, 0, 0};
    out.color_count = static_cast<int>(pow2);
    return out;
}

}  // namespace

Result<std::vector<std::byte>> encode_gif(std::span<const std::vector<std::uint8_t>> frames,
                                          std::uint32_t frame_width, std::uint32_t frame_height,
                                          std::uint32_t output_width, std::uint32_t output_height,
                                          std::uint32_t delay_ms) {
    // A GIF without a picture is no capture: refused rather than written.
    if (frames.empty()) return fail("no GIF frames to write");
    std::vector<std::byte> out;
    // Every frame is checked before any work: a bad one fails the whole call.
    const auto needed = frame_bytes(frame_width, frame_height);
    for (const auto& f : frames)
        if (!needed || f.size() < *needed) return fail("invalid RGBA frame size");
    if (output_width == 0 || output_height == 0 || output_width > kMaxGifSide || output_height > kMaxGifSide)
        return fail(fmt::format("invalid GIF output size {}x{}", output_width, output_height));

    GifEncoder enc(out);
    GifFileType* gif = enc.get();
    if (!gif) return tl::unexpected(gif_error(enc.open_error()));
    EGifSetGifVersion(gif, true);
    const auto ow = static_cast<int>(output_width);
    const auto oh = static_cast<int>(output_height);
    if (EGifPutScreenDesc(gif, ow, oh, 8, 0, nullptr) != GIF_OK) return tl::unexpected(gif_error(gif->Error));

    static const char kNetscape[] = "NETSCAPE2.0";
    const GifByteType loop_forever[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, 11, kNetscape) != GIF_OK || EGifPutExtensionBlock(gif, 3, loop_forever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return tl::unexpected(gif_error(gif->Error));

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(std::min<std::uint32_t>(delay_ms / 10, 65535));
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType gcb_bytes[4];
    const auto gcb_len = static_cast<int>(EGifGCBToExtension(&gcb, gcb_bytes));

    for (const auto& frame : frames) {
        const RgbaImage scaled = resize_rgba8(std::span(frame.data(), static_cast<std::size_t>(*needed)), frame_width,
                                              frame_height, output_width, output_height);
        auto pal = palettise(scaled);
        if (!pal) return fail("GIF encoding failed: colour quantisation failed");
        ColorMapObject* map = GifMakeMapObject(pal->color_count, pal->colors.data());
        if (!map) return tl::unexpected(gif_error(E_GIF_ERR_NOT_ENOUGH_MEM));
        // The image descriptor copies the map.
        const bool desc_ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, gcb_len, gcb_bytes) == GIF_OK &&
                             EGifPutImageDesc(gif, 0, 0, ow, oh, false, map) == GIF_OK;
        GifFreeMapObject(map);
        if (!desc_ok) return tl::unexpected(gif_error(gif->Error));
        for (std::uint32_t y = 0; y < output_height; ++y)
            if (EGifPutLine(gif, pal->indices.data() + std::size_t{y} * output_width, ow) != GIF_OK)
                return tl::unexpected(gif_error(gif->Error));
    }
    if (const int err = enc.close(); err != 0) return tl::unexpected(gif_error(err));
    return out;
}

Result<void> save_gif(const std::filesystem::path& path, std::span<const std::vector<std::uint8_t>> frames,
                      std::uint32_t frame_width, std::uint32_t frame_height, std::uint32_t output_width,
                      std::uint32_t output_height, std::uint32_t delay_ms) {
    auto bytes = encode_gif(frames, frame_width, frame_height, output_width, output_height, delay_ms);
    if (!bytes) return tl::unexpected(bytes.error());
    return write_file_atomic(path, std::span<const std::byte>(*bytes));
}

}  // namespace corvane
