// Writes the demo's UI pictures (see demo_ui_art.hpp): the QuickFlight
// window's tile sheet "Resources/bitmaps/qflite.png".
//
//   make_demo_ui_art <demo folder>
//
// The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "demo_ui_art.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_ui_art <demo folder>\n");
        return 2;
    }
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "Resources/bitmaps/qflite.png";
    const std::vector<std::uint8_t> png = corvane::tools::demo_quickflight_tile_png();
    if (auto r = corvane::write_file_atomic(path, std::as_bytes(std::span(png))); !r) {
        std::fprintf(stderr, "make_demo_ui_art: %s\n", r.error().text.c_str());
        return 1;
    }
    std::printf("Saved %s (%zu bytes)\n", path.string().c_str(), png.size());
    return 0;
}
