// Checks capture outputs: prints each PNG's size and each GIF's size, frame
// count, frame delays and loop count, one line per file.
//   capture_check FILE...
//   a.png: PNG 1600 x 900
//   b.gif: GIF 720 x 405, 24 frames, delay 8 cs, loop 0 (forever)
// A GIF whose frames differ in delay lists them all ("delays 8,8,9 cs").
// Exit status 0 when every file reads, 1 when one does not (it says why),
// 2 without a file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "corvane/gpu/image.hpp"
#include "corvane/testing/gif_file.hpp"

namespace fs = std::filesystem;

namespace {

std::string delays_text(const std::vector<int>& delays) {
    bool same = true;
    for (int d : delays) same = same && d == delays.front();
    if (same) return fmt::format("delay {} cs", delays.front());
    return fmt::format("delays {} cs", fmt::join(delays, ","));
}

bool check(const fs::path& path) {
    const auto type = corvane::image_file_type(path);
    if (type == corvane::ImageFileType::Gif) {
        const auto gif = corvane::test::read_gif_summary(path);
        if (!gif || gif->delays_cs.empty()) {
            fmt::print("{}: not a readable GIF\n", path.string());
            return false;
        }
        const std::string loop = !gif->loop ? "no loop block" : *gif->loop == 0 ? "loop 0 (forever)"
                                                                              : fmt::format("loop {}", *gif->loop);
        fmt::print("{}: GIF {} x {}, {} frames, {}, {}\n", path.string(), gif->width, gif->height,
                   gif->delays_cs.size(), delays_text(gif->delays_cs), loop);
        return true;
    }
    if (type == corvane::ImageFileType::Png) {
        const auto png = corvane::load_image_rgba8(path);
        if (!png) {
            fmt::print("{}: not a readable PNG\n", path.string());
            return false;
        }
        fmt::print("{}: PNG {} x {}\n", path.string(), png->width, png->height);
        return true;
    }
    fmt::print("{}: neither .png nor .gif\n", path.string());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: capture_check FILE...\n", stderr);
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = check(argv[i]) && ok;
    return ok ? 0 : 1;
}
