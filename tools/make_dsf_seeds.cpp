// Writes the seed corpus of the DSF fuzz target.
//   make_dsf_seeds <corpus-folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "dsf_seeds.hpp"

// Saves each seed from dsf_fuzz_seeds() under its own name in the given folder; exit code 2 means
// a wrong argument count, 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dsf_seeds <corpus-folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const auto& seed : corvane::tools::dsf_fuzz_seeds()) {
        // The first failure ends the run, and seeds saved before it stay in the folder.
        if (auto r = corvane::write_file_atomic(dir / seed.name, seed.bytes); !r) {
            std::fprintf(stderr, "make_dsf_seeds: %s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", seed.name.c_str(), seed.bytes.size());
    }
    return 0;
}
