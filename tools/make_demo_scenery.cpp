// Writes the demo tree's scenery: the business-park overlay pack north-east
// of the demo field and the default-scenery textures (autogen, road
// asphalt, cloud puffs).
//   make_demo_scenery <demo-root>
#include <cstdio>
#include <filesystem>

#include "corvane/formats/fs.hpp"
#include "demo_scenery.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_scenery <demo-root>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const auto& file : corvane::tools::demo_scenery_files()) {
        if (auto r = corvane::write_file_atomic(root / file.path, file.bytes); !r) {
            std::fprintf(stderr, "make_demo_scenery: %s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", (root / file.path).string().c_str(), file.bytes.size());
    }
    return 0;
}
