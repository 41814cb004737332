// Draws the Wren's 3D model from its aircraft file (see demo_wren.hpp):
// its objects, paint and icon, beside the file in the demo tree.
//
//   make_demo_wren_model <demo folder>
//
// The output is the same for the same aircraft file.
#include <cstdio>
#include <filesystem>

#include "corvane/formats/fs.hpp"
#include "demo_wren.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_wren_model <demo folder>\n");
        return 2;
    }
    const std::filesystem::path demo = argv[1];
    auto files = corvane::tools::demo_wren_model_files(demo);
    if (!files) {
        std::fprintf(stderr, "make_demo_wren_model: %s\n", files.error().text.c_str());
        return 1;
    }
    for (const auto& file : *files) {
        const auto path = demo / file.name;
        if (auto r = corvane::write_file_atomic(path, file.bytes); !r) {
            std::fprintf(stderr, "make_demo_wren_model: %s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s (%zu bytes)\n", path.string().c_str(), file.bytes.size());
    }
    return 0;
}
