// Writes the demo's airports away from Seattle (see demo_airports.hpp) into
// the demo tree's apt.dat, after its hand-written airports and in place of
// any airport of the same ICAO.
//
//   make_demo_airports <demo folder>
//
// A second run changes nothing.
#include <cstdio>
#include <filesystem>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "demo_airports.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_airports <demo folder>\n");
        return 2;
    }
    const std::filesystem::path path = std::filesystem::path(argv[1]) / corvane::tools::kDemoAptDatPath;
    auto text = corvane::read_file_text(path, 64 * corvane::kMiB);
    if (!text) {
        std::fprintf(stderr, "make_demo_airports: %s\n", text.error().text.c_str());
        return 1;
    }
    auto written = corvane::tools::with_demo_airports(*text);
    if (!written) {
        std::fprintf(stderr, "make_demo_airports: %s: %s\n", path.string().c_str(), written.error().text.c_str());
        return 1;
    }
    if (auto r = corvane::write_file_atomic(path, *written); !r) {
        std::fprintf(stderr, "make_demo_airports: %s\n", r.error().text.c_str());
        return 1;
    }
    std::printf("Saved %s (%zu airports written, %zu bytes)\n", path.string().c_str(),
                corvane::tools::demo_airport_specs().size(), written->size());
    return 0;
}
