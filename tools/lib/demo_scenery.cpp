/*
 * Builds a demo scenery pack in memory and returns it as a list of paths with their bytes.
 * demo_scenery_files gathers the results: demo_park_tile makes the overlay DSF tile, ObjText makes
 * the object models, and Picture holds pixels until they are encoded as PNG or DDS. The parts meet
 * through plain numbers and names: definition indices in the tile follow the order of its
 * definition lists, and the models' texture rectangles follow the quadrants of park_objects_atlas.
 * Noise comes from a hash of pixel position and seed, not from a random generator, so repeated
 * runs draw the same pixels.
 */
#include "demo_scenery.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "corvane/formats/numeric.hpp"
#include "dds_writer.hpp"
#include "ground_offset.hpp"
#include "png_writer.hpp"

namespace corvane::tools {

namespace {

// ---------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------

// The point `east_m`, `north_m` from the demo origin.
GroundPoint demo_point(double east_m, double north_m) {
    return ground_offset(kDemoOriginLat, kDemoOriginLon, east_m, north_m);
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

struct Picture {
    std::uint32_t width, height;
    std::vector<std::uint8_t> rgba;
    // The size is computed in size_t so that it cannot wrap in 32 bits. Pixels start at zero in
    // all four channels, so one that is not put stays transparent black.
    Picture(std::uint32_t w, std::uint32_t h) : width(w), height(h), rgba(std::size_t{w} * h * 4, 0) {}
    // There is no bounds check: x must be below width and y below height. An x that is too large
    // lands in a later row or past the end.
    void put(std::uint32_t x, std::uint32_t y, double r, double g, double b, double a = 1.0) {
        std::uint8_t* p = &rgba[(std::size_t{y} * width + x) * 4];
        // After the clamp the cast sees 0.5 to 255.5; the added half makes dropping the fraction
        // round to the nearest step.
        const auto byte = [](double v) { return saturating_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        p[0] = byte(r);
        p[1] = byte(g);
        p[2] = byte(b);
        p[3] = byte(a);
    }
};

// A repeatable value in 0..1 per pixel and seed.
double grain(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on every platform. The low
    // 16 bits over 65535 include both ends: 0, 0, 0 gives exactly 0.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

Bytes png_bytes(const Picture& p) {
    const auto png = encode_png_rgba(p.rgba, p.width, p.height);
    Bytes out(png.size());
    std::transform(png.begin(), png.end(), out.begin(), [](std::uint8_t b) { return static_cast<std::byte>(b); });
    return out;
}

// DXT1 blocks cannot hold graded alpha, so this suits opaque skins; pictures with soft edges go
// through png_bytes.
Bytes dds_bytes(const Picture& p) { return encode_dds_rgba(p.rgba, p.width, p.height, DdsBlocks::Dxt1); }

// The objects' atlas, 64 × 64 in four quadrants: corrugated grey walls (top
// left), dark red roofing (top right), white tank steel with a band (bottom
// left), blue shed boards (bottom right).
Picture park_objects_atlas() {
    // The quadrant bounds here and kWallUv, kRoofUv, kTankUv and kShedUv describe the same layout
    // and must change together.
    Picture p(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const double n = 0.9 + 0.1 * grain(x, y, 3);
            if (y < 32 && x < 32) {
                // Ribs repeat every 4 pixels: columns 0 and 1 at full brightness, 2 and 3 at 86
                // percent.
                const double rib = x % 4 < 2 ? 1.0 : 0.86;
                p.put(x, y, 0.70 * rib * n, 0.72 * rib * n, 0.74 * rib * n);
            } else if (y < 32) {
                const double seam = y % 8 == 0 ? 0.7 : 1.0;
                p.put(x, y, 0.55 * seam * n, 0.16 * seam * n, 0.12 * seam * n);
            } else if (x < 32) {
                // The band covers rows 44 to 47 of the atlas. Only green and blue are dimmed by
                // it, which leaves a red stripe: about 0.93, 0.51, 0.50 before the grain.
                const double band = (y % 32) >= 12 && (y % 32) < 16 ? 0.55 : 1.0;
                p.put(x, y, 0.93 * n, 0.93 * n * band, 0.90 * n * band);
            } else {
                const double board = x % 6 == 0 ? 0.7 : 1.0;
                p.put(x, y, 0.20 * board * n, 0.36 * board * n, 0.62 * board * n);
            }
        }
    return p;
}

// A building skin: a wall colour with a grid of windows, `cell` pixels a
// window; `lit` draws the night picture (dark walls, some warm windows).
Picture building_skin(std::array<double, 3> wall, std::array<double, 3> glass, std::uint32_t cell, bool lit,
                      std::uint32_t seed) {
    Picture p(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            // Integer margins leave wall around each window. With cell 8 the window takes columns
            // 2 to 5 and rows 2 to 6 of the cell; with cell 16, columns 4 to 11 and rows 5 to 13.
            const bool window = x % cell >= cell / 4 && x % cell < cell - cell / 4 && y % cell >= cell / 3 &&
                                y % cell < cell - cell / 6;
            const double n = 0.88 + 0.12 * grain(x, y, seed);
            if (lit) {
                // The grain is taken per cell, not per pixel, so a window is lit or dark as a
                // whole. The threshold leaves roughly 45 percent of them lit.
                const bool on = window && grain(x / cell, y / cell, seed + 1) > 0.55;
                if (on) p.put(x, y, 1.0, 0.82, 0.45);
                else p.put(x, y, 0.0, 0.0, 0.0);
            } else if (window) {
                p.put(x, y, glass[0] * n, glass[1] * n, glass[2] * n);
            } else {
                p.put(x, y, wall[0] * n, wall[1] * n, wall[2] * n);
            }
        }
    return p;
}

// 4 × 4 cells of 64 pixels, each a soft puff of overlapping round blobs,
// white on top and greyer below, transparent around.
Picture cloud_puffs() {
    Picture p(256, 256);
    for (std::uint32_t cell = 0; cell < 16; ++cell) {
        // Cells are numbered along the rows: cell 6 starts at pixel 128, 64.
        const std::uint32_t ox = (cell % 4) * 64, oy = (cell / 4) * 64;
        std::array<std::array<double, 3>, 5> blobs{};
        for (std::uint32_t b = 0; b < blobs.size(); ++b) {
            // Centre x, centre y and radius, in pixels of the cell: x from 19 to 45, y from 26 to
            // 42, radius from 11 to 20. Using the cell number as hash input gives each puff its
            // own shape.
            blobs[b] = {32.0 + (grain(cell, b, 5) - 0.5) * 26.0, 34.0 + (grain(cell, b, 7) - 0.5) * 16.0,
                        11.0 + 9.0 * grain(cell, b, 9)};
        }
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = 0; x < 64; ++x) {
                double density = 0.0;
                for (const auto& b : blobs) {
                    // Distance in radii, 0 at the blob's centre and 1 at its rim. The unsigned x
                    // and y become double before the subtraction, so pixels left of or above the
                    // centre do not wrap.
                    const double d = std::hypot(x - b[0], y - b[1]) / b[2];
                    // The strongest blob wins instead of the sum, and starting from 0 keeps pixels
                    // outside all the blobs fully transparent.
                    density = std::max(density, 1.0 - d);
                }
                // The factor 2.2 makes a solid core with a soft edge: the clamp is reached at
                // density 0.45, about 0.55 radii from the centre, and alpha falls to 0 at the rim.
                // The grain then takes off up to 15 percent.
                const double a = std::clamp(density * 2.2, 0.0, 1.0) * (0.85 + 0.15 * grain(x, y, cell));
                const double shade = 1.0 - 0.22 * static_cast<double>(y) / 63.0;
                p.put(ox + x, oy + y, shade, shade, std::min(1.0, shade * 1.03), a);
            }
    }
    return p;
}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

// OBJ8 text built face by face: each face a quad (two triangles) or a
// triangle with its own normal and texture coordinates.
class ObjText {
public:
    // The points must lie in one plane, since the normal comes from the first three, and run
    // counter-clockwise seen from outside, so that it points outwards. `uv` is s0, t0, s1, t1; the
    // first two points form the edge that gets t1.
    void quad(std::array<std::array<double, 3>, 4> p, std::array<double, 4> uv) {
        const auto n = normal(p[0], p[1], p[2]);
        const std::array<std::array<double, 2>, 4> t{{{uv[0], uv[3]}, {uv[2], uv[3]}, {uv[2], uv[1]}, {uv[0], uv[1]}}};
        // Taken before the vertex calls move the counter on: the indices below count from this
        // face's first vertex.
        const std::size_t b = vertices_;
        for (std::size_t i = 0; i < 4; ++i) vertex(p[i], n, t[i]);
        // The two triangles share the diagonal from the first to the third point.
        indices_ += fmt::format("IDX {}\nIDX {}\nIDX {}\nIDX {}\nIDX {}\nIDX {}\n", b, b + 1, b + 2, b, b + 2, b + 3);
        index_count_ += 6;
    }
    // Same winding rule as quad. The third point is the apex and takes the middle of the
    // rectangle's edge at t0.
    void triangle(std::array<std::array<double, 3>, 3> p, std::array<double, 4> uv) {
        const auto n = normal(p[0], p[1], p[2]);
        const std::size_t b = vertices_;
        vertex(p[0], n, {uv[0], uv[3]});
        vertex(p[1], n, {uv[2], uv[3]});
        vertex(p[2], n, {(uv[0] + uv[2]) / 2, uv[1]});
        indices_ += fmt::format("IDX {}\nIDX {}\nIDX {}\n", b, b + 1, b + 2);
        index_count_ += 3;
    }
    // A box on the ground, `w` along x, `d` along z, walls `h` high, with a
    // flat roof.
    void box(double w, double d, double h, std::array<double, 4> wall_uv, std::array<double, 4> roof_uv) {
        walls(w, d, h, wall_uv);
        const double x = w / 2, z = d / 2;
        quad({{{-x, h, z}, {x, h, z}, {x, h, -z}, {-x, h, -z}}}, roof_uv);
    }
    // Four outward-facing sides without roof or floor, centred on the origin, so a caller can put
    // its own roof on top. Each side shows the whole `uv` rectangle, whatever its length.
    void walls(double w, double d, double h, std::array<double, 4> uv) {
        const double x = w / 2, z = d / 2;
        quad({{{-x, 0, -z}, {-x, 0, z}, {-x, h, z}, {-x, h, -z}}}, uv);
        quad({{{-x, 0, z}, {x, 0, z}, {x, h, z}, {-x, h, z}}}, uv);
        quad({{{x, 0, z}, {x, 0, -z}, {x, h, -z}, {x, h, z}}}, uv);
        quad({{{x, 0, -z}, {-x, 0, -z}, {-x, h, -z}, {x, h, -z}}}, uv);
    }

    std::string text(std::string_view texture) const {
        // POINT_COUNTS gives the number of VT lines first and of indices last, and TRIS draws all
        // indices in one go. Both counters must therefore stay in step with the text gathered so
        // far.
        return fmt::format("I\n800\nOBJ\n\nTEXTURE {}\nPOINT_COUNTS {} 0 0 {}\n\n{}\n{}\nTRIS 0 {}\n", texture,
                           vertices_, index_count_, vt_, indices_, index_count_);
    }

private:
    static std::array<double, 3> normal(const std::array<double, 3>& a, const std::array<double, 3>& b,
                                        const std::array<double, 3>& c) {
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const std::array<double, 3> v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // Cross product of the two edges leaving the first point. For the box roof it gives
        // straight up.
        std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // The lower limit keeps a face without area from dividing by zero; its normal comes out as
        // zero.
        const double len = std::max(std::hypot(n[0], n[1], n[2]), 1e-9);
        for (double& x : n) x /= len;
        return n;
    }
    // Vertices are not shared between faces: each face has its own normal, which keeps the edges
    // hard. Positions are rounded to the millimetre.
    void vertex(const std::array<double, 3>& p, const std::array<double, 3>& n, const std::array<double, 2>& t) {
        vt_ += fmt::format("VT {:.3f} {:.3f} {:.3f} {:.4f} {:.4f} {:.4f} {:.4f} {:.4f}\n", p[0], p[1], p[2], n[0], n[1],
                           n[2], t[0], t[1]);
        ++vertices_;
    }

    std::string vt_, indices_;
    std::size_t vertices_ = 0, index_count_ = 0;
};

// Rectangles in fractions of the 64-pixel atlas, as s0, t0, s1, t1, with t growing with the pixel
// row: the tank's rows 32 to 63 become 0.5 to 1.0.
constexpr std::array<double, 4> kWallUv{0.0, 0.0, 0.5, 0.5};
constexpr std::array<double, 4> kRoofUv{0.5, 0.0, 1.0, 0.5};
constexpr std::array<double, 4> kTankUv{0.0, 0.5, 0.5, 1.0};
constexpr std::array<double, 4> kShedUv{0.5, 0.5, 1.0, 1.0};

// A hangar 22 m wide (x), 16 m deep, walls 7 m, gabled roof to 10 m, door
// side towards −z.
std::string hangar_obj() {
    ObjText o;
    // Half the width and half the depth; they must match the 22 and 16 given to walls, or the roof
    // and gables come away from the walls.
    const double x = 11, z = 8, h = 7, ridge = 10;
    o.walls(22, 16, h, kWallUv);
    o.quad({{{-x, h, z}, {x, h, z}, {x, ridge, 0}, {-x, ridge, 0}}}, kRoofUv);
    o.quad({{{x, h, -z}, {-x, h, -z}, {-x, ridge, 0}, {x, ridge, 0}}}, kRoofUv);
    // The gables close the triangles between the wall tops at 7 m and the ridge at 10 m.
    o.triangle({{{-x, h, -z}, {-x, h, z}, {-x, ridge, 0}}}, kWallUv);
    o.triangle({{{x, h, z}, {x, h, -z}, {x, ridge, 0}}}, kWallUv);
    return o.text("park_objects.png");
}

// A fuel tank: an octagonal drum 10 m across and 9 m high with a flat top.
std::string tank_obj() {
    ObjText o;
    const double r = 5, h = 9;
    const double step = std::numbers::pi / 4;
    for (int k = 0; k < 8; ++k) {
        const double a0 = k * step, a1 = (k + 1) * step;
        // The minus on the sine makes the corners run counter-clockwise seen from above, which
        // turns the side normals outwards and the top normals up. The radius goes to the corners,
        // so 10 m is the width from corner to corner.
        const std::array<double, 3> p0{r * std::cos(a0), 0, -r * std::sin(a0)}, p1{r * std::cos(a1), 0, -r * std::sin(a1)};
        o.quad({{p0, p1, {p1[0], h, p1[2]}, {p0[0], h, p0[2]}}}, kTankUv);
        o.triangle({{{p0[0], h, p0[2]}, {p1[0], h, p1[2]}, {0, h, 0}}}, kTankUv);
    }
    return o.text("park_objects.png");
}

// A shed 7 m × 5 m, 3 m high.
std::string shed_obj() {
    ObjText o;
    o.box(7, 5, 3, kShedUv, kRoofUv);
    return o.text("park_objects.png");
}

// ---------------------------------------------------------------------------
// The overlay tile
// ---------------------------------------------------------------------------

// Pool planes cover this box (degrees), fine enough for 0.2 m.
constexpr float kPoolWest = -122.36f;
constexpr float kPoolSouth = 47.42f;
// About 11.1 km of latitude; over the 65535 steps of a 16-bit plane that is some 0.17 m a step.
// Every point put in a pool has to lie within this span of the west and south edges.
constexpr float kPoolSpan = 0.1f;

// Road corridors of the park (metres from the origin), kept free of objects.
constexpr double kParkRoadEastM = 1150.0;   // north-south road, subtype 19
// Both constants also place the road points in demo_park_tile, so moving a road moves its clear
// strip with it.
constexpr double kParkRoadNorthM = 1600.0;  // east-west road, subtype 20

struct Footprint {
    double east, north, half;
};

// Tests only the object's centre. The margins are half widths that leave room for the object
// itself: a hangar's corner is about 13.6 m from its centre.
bool in_corridor(double east, double north) {
    // This road slants: it lies at 1320 m east where north is 3200, and at 1370 m where north is
    // 1600.
    const double builtin_road_east = 1320.0 + 200.0 * (3200.0 - north) / 6400.0;  // the scene's built-in road
    // Slants the other way round: 1400 m north at east 750, falling to 1300 m at east 2600.
    const double builtin_road_north = 1400.0 - 100.0 * (east - 750.0) / 1850.0;
    return std::abs(east - kParkRoadEastM) < 24 || std::abs(north - kParkRoadNorthM) < 22 ||
           std::abs(east - builtin_road_east) < 30 || std::abs(north - builtin_road_north) < 26;
}

// The office block in the park's north-east corner, kept free of objects.
bool in_offices(double east, double north) { return east > 1400 && north > 1625; }

}  // namespace

// Fills two point pools, then writes the commands that refer to them by index. Pool 0 holds object
// placements, pool 1 the corners of polygons and the points of roads.
Bytes demo_park_tile() {
    DsfTileSpec spec;
    // The bounds must agree with the tile name +47-123. The overlay property marks the tile as
    // drawn on top of a base tile instead of replacing it.
    spec.properties = {
        {"sim/west", "-123"},      {"sim/east", "-122"},
        {"sim/south", "47"},       {"sim/north", "48"},
        {"sim/planet", "earth"},   {"sim/overlay", "1"},
        {"sim/creation_agent", "Corvane make_demo_scenery"},
    };
    // The order is the `kind` number used below: 0 hangar, 1 tank, 2 shed. The hangar goes by the
    // name that library.txt exports, the other two by their paths in the pack.
    spec.object_defs = {"corvane/objects/hangar.obj", "objects/tank.obj", "objects/shed.obj"};
    // Polygon definitions are numbered apart from the objects: 0 office, 1 fence, 2 hedge.
    spec.polygon_defs = {"corvane/facades/office.fac", "corvane/facades/chainlink_fence.fac",
                         "corvane/facades/garden_hedge.fac"};

    // Phase: object placements in rows from the north, cycling through the
    // three objects, turned a quarter now and then.
    DsfPoolSpec objects;
    objects.planes = 3;
    // Scale and offset for each plane, in the order of the point values: longitude, latitude,
    // heading. A heading of 90 is a quarter of the 360 range.
    objects.scales = {{{kPoolSpan, kPoolWest}, {kPoolSpan, kPoolSouth}, {360.0f, 0.0f}}};
    std::vector<std::uint8_t> kinds;
    // Both loops check the count, so placement stops in mid-row once it is reached. The row limit
    // ends the search if the clear strips leave too few places; the grid has at most 40 × 26 =
    // 1040.
    for (int row = 0; objects.points.size() < kDemoParkPlacements && row < 40; ++row) {
        const double north = kDemoParkNorthM + 200.0 - 28.0 * row;
        for (int col = 0; col < 26 && objects.points.size() < kDemoParkPlacements; ++col) {
            const double east = kDemoParkEastM - 370.0 + 30.0 * col;
            // A skipped place adds to neither list, so kinds[i] still belongs to
            // objects.points[i].
            if (in_corridor(east, north) || in_offices(east, north)) continue;
            const auto kind = static_cast<std::uint8_t>((row + col) % 3);
            // Works out as one place in four, those where row plus col is divisible by 4.
            const double heading = (row * 7 + col * 3) % 4 == 0 ? 90.0 : 0.0;
            const GroundPoint p = demo_point(east, north);
            objects.points.push_back({p.lon, p.lat, heading});
            kinds.push_back(kind);
        }
    }
    spec.pools.push_back(objects);

    // Phase: polygon and road points.
    DsfPoolSpec lines;
    lines.scales = {{{kPoolSpan, kPoolWest}, {kPoolSpan, kPoolSouth}, {1.0f, 0.0f}}};
    // Returns the index of the point just added, which the commands later use within pool 1.
    const auto add = [&](double east, double north) {
        const GroundPoint p = demo_point(east, north);
        lines.points.push_back({p.lon, p.lat, 0.0});
        return static_cast<std::uint16_t>(lines.points.size() - 1);
    };
    struct Office {
        double east, north, w, d;
        std::uint16_t storeys_m;
    };
    const Office offices[] = {
        {1420, 1640, 60, 40, 24}, {1500, 1640, 45, 45, 36}, {1570, 1650, 80, 30, 14}, {1420, 1700, 40, 55, 18},
        {1480, 1710, 70, 35, 42}, {1570, 1700, 35, 35, 60}, {1620, 1700, 50, 60, 12}, {1470, 1660, 20, 30, 3},
    };
    std::vector<std::vector<std::uint16_t>> office_rings;
    // Corners run counter-clockwise from the south-west, and the first is not repeated at the end.
    // Braced lists are evaluated from left to right, so the add calls number the corners in that
    // order.
    for (const Office& o : offices)
        office_rings.push_back({add(o.east, o.north), add(o.east + o.w, o.north), add(o.east + o.w, o.north + o.d),
                                add(o.east, o.north + o.d)});
    const std::vector<std::uint16_t> fence = {add(960, 1390), add(1640, 1390), add(1640, 1760), add(960, 1760)};
    const std::vector<std::uint16_t> hedge = {add(1405, 1625), add(1690, 1625), add(1690, 1632), add(1405, 1632)};
    std::vector<std::uint16_t> main_road, side_road, loop_road;
    for (double n = 1200; n <= 1900; n += 50) main_road.push_back(add(kParkRoadEastM, n));
    for (double e = 900; e <= 1750; e += 50) side_road.push_back(add(e, kParkRoadNorthM));
    for (int k = 0; k <= 12; ++k) {  // a bend round the offices
        const double a = std::numbers::pi * k / 24.0;
        // A quarter of an ellipse, starting on the side road at 1400, 1600 and ending at 1700,
        // 1790.
        loop_road.push_back(add(1400 + 300 * std::sin(a), 1600 + 190 * (1 - std::cos(a))));
    }
    // Must come after the last add call, so that the stored pool holds every point the indices
    // name.
    spec.pools.push_back(lines);

    // Phase: the command stream.
    DsfCommands c;
    // Pool, definition and road subtype stay selected until changed, so the order of these
    // commands matters. Pool numbers follow the order of the push_back calls above.
    c.pool(0);
    for (std::size_t i = 0; i < kinds.size(); ++i) c.definition8(kinds[i]).object(static_cast<std::uint16_t>(i));
    // The definition is set again because the last object left its own kind selected; from here on
    // it picks from polygon_defs.
    c.pool(1).definition8(0);
    // A facade's parameter is its height in metres, from 3 to 60 for the offices; the fence and
    // the hedge get 2.
    for (std::size_t i = 0; i < office_rings.size(); ++i) c.polygon(offices[i].storeys_m, office_rings[i]);
    c.definition8(1).polygon(2, fence).definition8(2).polygon(2, hedge);
    // The loop road has no subtype command of its own and keeps 20 from the side road.
    c.road_subtype(19).chain(main_road).road_subtype(20).chain(side_road).chain(loop_road);
    spec.commands = c.bytes();
    return write_dsf(spec);
}

std::vector<DemoFile> demo_scenery_files() {
    const std::filesystem::path pack = kDemoParkPack;
    const std::filesystem::path autogen = "Resources/default scenery/1000 autogen/US";
    std::vector<DemoFile> out;
    out.push_back({pack / "Earth nav data/+40-130/+47-123.dsf", demo_park_tile()});
    out.push_back({pack / "library.txt",
                   text_bytes("A\n800\nLIBRARY\n\n"
                              "# Corvane Seattle Park: invented demo scenery north-east of the demo field.\n"
                              "EXPORT corvane/objects/hangar.obj objects/hangar.obj\n"
                              "EXPORT corvane/facades/office.fac facades/office.fac\n"
                              "EXPORT corvane/facades/chainlink_fence.fac facades/chainlink_fence.fac\n")});
    out.push_back({pack / "objects/hangar.obj", text_bytes(hangar_obj())});
    out.push_back({pack / "objects/tank.obj", text_bytes(tank_obj())});
    out.push_back({pack / "objects/shed.obj", text_bytes(shed_obj())});
    // Must stay beside the .obj files, which name this texture without a folder.
    out.push_back({pack / "objects/park_objects.png", png_bytes(park_objects_atlas())});
    out.push_back({pack / "facades/office.fac", text_bytes("A\n800\nFACADE\n\n# Office walls and a flat roof.\n")});
    out.push_back({pack / "facades/chainlink_fence.fac", text_bytes("A\n800\nFACADE\n\n# A chain-link fence.\n")});

    out.push_back({autogen / "urban_high/textures/HighRise1_ALB.dds",
                   dds_bytes(building_skin({0.62, 0.64, 0.68}, {0.22, 0.30, 0.40}, 8, false, 31))});
    // The night picture ignores both colours, hence the zeros. Cell size and seed repeat those of
    // the day picture; the cell size is what puts the lit windows exactly over the day ones.
    out.push_back({autogen / "urban_high/textures/HighRise1_LIT.dds",
                   dds_bytes(building_skin({0, 0, 0}, {0, 0, 0}, 8, true, 31))});
    out.push_back({autogen / "urban_high/textures/LES_res_ALB.dds",
                   dds_bytes(building_skin({0.72, 0.58, 0.46}, {0.25, 0.28, 0.32}, 16, false, 37))});
    out.push_back({autogen / "urban_high/textures/LES_res_LIT.dds",
                   dds_bytes(building_skin({0, 0, 0}, {0, 0, 0}, 16, true, 37))});
    out.push_back({autogen / "suburban/textures/sub_res_SW_ALB.png",
                   png_bytes(building_skin({0.86, 0.82, 0.72}, {0.30, 0.32, 0.36}, 32, false, 41))});
    out.push_back({autogen / "suburban/textures/sub_res_SW_LIT.dds",
                   dds_bytes(building_skin({0, 0, 0}, {0, 0, 0}, 32, true, 41))});
    out.push_back({"Resources/bitmaps/world/clouds/cloud_puff0.png", png_bytes(cloud_puffs())});
    return out;
}

}  // namespace corvane::tools
