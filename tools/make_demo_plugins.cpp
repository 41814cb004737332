// Writes the demo's sample plug-in and the seed corpus of the plug-in scan's
// fuzz target.
//
//   make_demo_plugins <demo-folder> <corpus-folder>
//
// writes "Resources/plugins/Corvane Sample/<platform>/corvane_sample.zph"
// under the demo folder for lin_x64, mac_arm64, mac_x64 and win_x64: bare
// file headers of an ELF, two Mach-O and a PE image, with no code in them.
// The registry lists beside them (DataRefs.txt, Commands.txt) are kept by
// hand. The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "plugin_stubs.hpp"

namespace {

bool write_all(const std::filesystem::path& dir, const std::vector<corvane::tools::NamedBytes>& files) {
    for (const auto& file : files) {
        if (auto r = corvane::write_file_atomic(dir / file.name, file.bytes); !r) {
            std::fprintf(stderr, "make_demo_plugins: %s\n", r.error().text.c_str());
            return false;
        }
        std::printf("%s (%zu bytes)\n", (dir / file.name).c_str(), file.bytes.size());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_plugins <demo-folder> <corpus-folder>\n");
        return 2;
    }
    const std::filesystem::path demo = argv[1];
    const std::filesystem::path corpus = argv[2];
    if (!write_all(demo / "Resources" / "plugins", corvane::tools::demo_plugin_files())) return 1;
    if (!write_all(corpus, corvane::tools::plugin_scan_fuzz_seeds())) return 1;
    return 0;
}
