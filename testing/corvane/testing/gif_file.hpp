#pragma once
// Reading animated GIFs back with giflib, for tests and tools/capture_check:
// the screen size, the frames, each frame's delay and the loop count of the
// NETSCAPE2.0 block. Header-only; users link giflib.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <gif_lib.h>

namespace corvane::test {

// A whole GIF file read into memory (DGifSlurp); `gif` is null when the file
// does not open or does not decode.
struct GifFile {
    GifFileType* gif = nullptr;

    explicit GifFile(const std::filesystem::path& path) {
        int err = 0;
        gif = DGifOpenFileName(path.c_str(), &err);
        if (gif && DGifSlurp(gif) != GIF_OK) {
            DGifCloseFile(gif, &err);
            gif = nullptr;
        }
    }
    ~GifFile() {
        int err = 0;
        if (gif) DGifCloseFile(gif, &err);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
};

// The loop count of the NETSCAPE2.0 application block among a frame's
// extension blocks (0: forever); none without one.
inline std::optional<std::uint16_t> gif_loop_count(const SavedImage& frame) {
    for (int i = 0; i + 1 < frame.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = frame.ExtensionBlocks[i];
        const ExtensionBlock& sub = frame.ExtensionBlocks[i + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.Function == CONTINUE_EXT_FUNC_CODE &&
            sub.ByteCount == 3 && sub.Bytes[0] == 1)
            return static_cast<std::uint16_t>(sub.Bytes[1] | (sub.Bytes[2] << 8));
    }
    return std::nullopt;
}

// What a GIF holds, as capture_check prints it.
struct GifSummary {
    int width = 0;                      // the logical screen
    int height = 0;
    std::vector<int> delays_cs;         // one per frame, hundredths of a second
    std::optional<std::uint16_t> loop;  // of the first frame; 0: forever
};

// None when the file does not read as a GIF.
inline std::optional<GifSummary> read_gif_summary(const std::filesystem::path& path) {
    const GifFile file(path);
    if (!file.gif) return std::nullopt;
    GifSummary s;
    s.width = file.gif->SWidth;
    s.height = file.gif->SHeight;
    for (int i = 0; i < file.gif->ImageCount; ++i) {
        GraphicsControlBlock gcb{};
        s.delays_cs.push_back(DGifSavedExtensionToGCB(file.gif, i, &gcb) == GIF_OK ? gcb.DelayTime : 0);
    }
    if (file.gif->ImageCount > 0) s.loop = gif_loop_count(file.gif->SavedImages[0]);
    return s;
}

}  // namespace corvane::test
