// Every aircraft of the demo tree seats its pilot's eye where the world
// ahead shows, outside the hull's inner faces: looking level ahead from the
// eye, nothing of the airframe stands in the way (the cockpit's panel,
// glare shield and window frame may, and glass is seen through), and
// looking down to where the cockpit view rests, the airframe shows at most
// from outside (the nose below the windscreen), never from inside.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/render/aircraft_model.hpp"
#include "corvane/render/cockpit_pick.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The cockpit view rests this far below level.
constexpr float kRestingLookDownDeg = 10.0f;
// Objects shown only outside the cockpit view.
constexpr std::uint8_t kOuterCockpitKind = 2;

std::vector<fs::path> demo_aircraft_files() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(CORVANE_DEMO_DIR) / "Aircraft")) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".acf") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The nearest opaque face of the cockpit view that the ray from `eye` along
// `direction` (both in the aircraft frame about the CG) meets: its distance,
// whether it is the airframe's (an object the aircraft file attaches)
// rather than the cockpit's, and whether the ray meets its inner side (the
// back of its winding, which turns counter-clockwise seen from outside).
// None when the ray meets none.
struct Hit {
    float distance_m;
    bool airframe;
    bool inner_side;
    std::string part;
};
std::optional<Hit> nearest_opaque_hit(const AircraftPlan& plan, const Vec3& eye, const Vec3& direction) {
    std::optional<Hit> nearest;
    for (const AircraftPartPlan& part : plan.parts) {
        if (part.translucent || part.cockpit_kind == kOuterCockpitKind) continue;
        const auto& v = part.model.vertices;
        const auto& idx = part.model.indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            const ObjVertex* corner[3] = {&v[idx[i]], &v[idx[i + 1]], &v[idx[i + 2]]};
            const auto at = [&](int k) { return Vec3{corner[k]->x, corner[k]->y, corner[k]->z} + part.offset; };
            const auto t = ray_triangle(eye, direction, at(0), at(1), at(2));
            if (!t || (nearest && *t >= nearest->distance_m)) continue;
            const Vec3 outward = cross(at(1) - at(0), at(2) - at(0));
            nearest = Hit{*t, !is_cockpit_obj(part.file), dot(outward, direction) > 0.0f, part.name};
        }
    }
    return nearest;
}

std::string describe(const std::optional<Hit>& hit) {
    if (!hit) return "nothing";
    return fmt::format("{} {:.2f} m ahead, its {} side", hit->part, hit->distance_m,
                       hit->inner_side ? "inner" : "outer");
}

TEST(CockpitEyes, EveryDemoAircraftSeesTheWorldAheadFromItsEye) {
    const std::vector<fs::path> files = demo_aircraft_files();
    ASSERT_GE(files.size(), 22u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(fs::relative(file, CORVANE_DEMO_DIR).string());
        const auto acf = load_acf(file);
        ASSERT_TRUE(acf.has_value());
        const AircraftPlan plan = plan_aircraft(*acf, file.parent_path(), std::nullopt);
        ASSERT_FALSE(plan.parts.empty());
        const Vec3 eye{acf->pilot_eye[0] - acf->cg[0], acf->pilot_eye[1] - acf->cg[1],
                       acf->pilot_eye[2] - acf->cg[2]};
        const std::string seat = fmt::format(" from the eye at ({:.2f}, {:.2f}, {:.2f})", eye.x, eye.y, eye.z);

        const std::optional<Hit> level = nearest_opaque_hit(plan, eye, Vec3{0.0f, 0.0f, -1.0f});
        EXPECT_FALSE(level && level->airframe) << "level: " << describe(level) << seat;
        const float a = kRestingLookDownDeg * 3.14159265f / 180.0f;
        const std::optional<Hit> down = nearest_opaque_hit(plan, eye, Vec3{0.0f, -std::sin(a), -std::cos(a)});
        EXPECT_FALSE(down && down->airframe && down->inner_side) << "down: " << describe(down) << seat;
    }
}

}  // namespace
}  // namespace corvane
