// Writes the demo trainer's two invented airfoil polars (.afl text) into a
// folder:
//   make_demo_airfoils "demo/Aircraft/General Aviation/Cessna 172SP/airfoils"
// CRV_trainer_wing.afl is a cambered section (zero-lift angle about −2°,
// stall near 15°), CRV_trainer_tail.afl a symmetric one (stall near 13°).
#include <cstdio>
#include <filesystem>

#include "airfoil_polar.hpp"
#include "corvane/formats/fs.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_airfoils <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    struct File {
        const char* name;
        corvane::tools::AirfoilSection section;
    };
    const File files[] = {
        {"CRV_trainer_wing.afl", {"Corvane trainer wing section, cambered", 0.2, 0.095, 15.0, -13.0, -0.05, 0.0075}},
        {"CRV_trainer_tail.afl", {"Corvane trainer tail section, symmetric", 0.0, 0.09, 13.0, -13.0, 0.0, 0.0080}},
    };
    for (const File& f : files) {
        if (auto r = corvane::write_file_atomic(dir / f.name, corvane::tools::airfoil_polar_text(f.section)); !r) {
            std::fprintf(stderr, "%s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s\n", (dir / f.name).string().c_str());
    }
    return 0;
}
