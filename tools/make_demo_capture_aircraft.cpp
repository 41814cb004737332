// Writes the demo's capture aircraft (see demo_capture_aircraft.hpp): 21
// aircraft folders under "Aircraft/" with their aircraft files, objects,
// paint, icons, cockpit panels, the 737's livery and name lists, and the
// airliners' wing section under "Airfoils/".
//
//   make_demo_capture_aircraft <demo folder>
//
// The output is the same on every run.
#include <cstdio>
#include <filesystem>

#include "corvane/formats/fs.hpp"
#include "demo_capture_aircraft.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_capture_aircraft <demo folder>\n");
        return 2;
    }
    const std::filesystem::path demo = argv[1];
    for (const auto& file : corvane::tools::demo_capture_aircraft_files()) {
        const auto path = demo / file.name;
        if (auto r = corvane::write_file_atomic(path, file.bytes); !r) {
            std::fprintf(stderr, "make_demo_capture_aircraft: %s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s (%zu bytes)\n", path.string().c_str(), file.bytes.size());
    }
    return 0;
}
