// Writes the demo tree's terrain tile.
//   make_demo_dsf <demo-root>
#include <cstdio>
#include <filesystem>

#include "corvane/formats/fs.hpp"
#include "demo_dsf.hpp"

// Builds the whole tile in memory before writing it to the path derived from the demo root; exits
// with 2 on wrong usage, 1 if the write fails.
int main(int argc, char** argv) {
    // argc counts the program name too, so 2 means exactly one argument.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_dsf <demo-root>\n");
        return 2;
    }
    const std::filesystem::path path = corvane::tools::demo_terrain_tile_path(argv[1]);
    const auto bytes = corvane::tools::demo_terrain_tile();
    if (auto r = corvane::write_file_atomic(path, bytes); !r) {
        std::fprintf(stderr, "make_demo_dsf: %s\n", r.error().text.c_str());
        return 1;
    }
    std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return 0;
}
