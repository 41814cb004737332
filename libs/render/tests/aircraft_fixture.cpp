/*
 * Writes two small aircraft folders into a scratch directory and fills the matching aircraft
 * record by hand, without writing an aircraft file. Generators for flat pixels, PNG files and OBJ
 * text feed both folder builders. Each builder makes the root and aircraft folders first, then
 * writes objects and textures, and last lists the attached objects in the order the tests expect
 * to find them. File names, folder depths and pixel colours all carry meaning, because the GL
 * tests tell from them which file a load picked.
 */
#include "aircraft_fixture.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "corvane/gpu/image.hpp"
#include "image_fixtures.hpp"

namespace corvane::test {

namespace fs = std::filesystem;

namespace {

AcfAttachedObject attached(std::string file, std::array<float, 3> position = {}) {
    AcfAttachedObject o;
    o.file = std::move(file);
    o.position = position;
    return o;
}

}  // namespace

std::vector<std::uint8_t> flat_rgba(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> px(std::size_t{4} * w * h);
    // The buffer holds whole pixels, so byte i belongs to channel i % 4: byte 5 is the green of
    // the second pixel.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = rgba[i % 4];
    return px;
}

void write_flat_png(const fs::path& path, std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba) {
    // Livery folders such as liveries/Red/objects are first made here, so the write below has a
    // place to go.
    fs::create_directories(path.parent_path());
    write_file(path, *encode_png(flat_rgba(w, h, rgba), w, h));
}

std::string obj8_triangle(std::string_view texture, std::string_view lit, std::string_view normal) {
    std::string text = "I\n800\nOBJ\n";
    if (!texture.empty()) text += fmt::format("TEXTURE {}\n", texture);
    if (!lit.empty()) text += fmt::format("TEXTURE_LIT {}\n", lit);
    if (!normal.empty()) text += fmt::format("TEXTURE_NORMAL {}\n", normal);
    // Each VT row is position, normal, then texture coordinates. TRIS 0 3 draws three indices from
    // offset 0, so the text gives exactly one triangle.
    text +=
        "VT 0 0 0 0 1 0 0 0\n"
        "VT 1 0 0 0 1 0 1 0\n"
        "VT 0 1 0 0 1 0 0 1\n"
        "IDX 0\nIDX 1\nIDX 2\n"
        "TRIS 0 3\n";
    return text;
}

FixtureAircraft make_fixture_aircraft(const ScratchDir& t) {
    FixtureAircraft f;
    f.root = t.mkdir("root");
    f.dir = t.mkdir("root/Aircraft/Test");
    // The same folder as f.dir, but relative to the scratch directory, as t.write takes it.
    const fs::path rel = "root/Aircraft/Test";
    t.write(rel / "objects/glass_front.obj", obj8_triangle("body.png", "body_LIT.png", "body_NML.png"));
    write_flat_png(f.dir / "objects/body.png", 2, 2, {255, 255, 255, 255});
    write_file(f.dir / "objects/body_LIT.dds", make_dds(4, 4, flat_rgba(4, 4, {255, 200, 0, 255}), DxtFormat::Dxt1));
    t.write(rel / "Objects/Glass_HUD.obj", obj8_triangle());
    t.write(rel / "objects/empty.obj", "I\n800\nOBJ\n\n# nothing here\n");
    t.write(rel / "a.obj", obj8_triangle());
    t.write(rel / "B_cockpit.obj", obj8_triangle("panel.png"));
    write_flat_png(f.dir / "panel.png", 2, 2, {0, 0, 255, 255});
    t.write(rel / "cockpit.OBJ", obj8_triangle("cockpit_tex.png"));
    write_flat_png(f.dir / "liveries/Red/objects/cockpit_tex.png", 2, 2, {0, 255, 0, 255});
    t.write(rel / "x_cockpit_out.obj", obj8_triangle());
    // Differs from the white body.png in green and blue only, so a test must look past the red
    // byte to tell them apart.
    write_flat_png(f.dir / "liveries/Red/objects/body.png", 2, 2, {255, 0, 0, 255});

    f.acf.name = "Fixture";
    f.acf.cg = {0.0f, 0.5f, 1.2f};
    f.acf.attached_objects = {attached("objects/glass_front.obj", {1.0f, 0.5f, 3.0f}),
                              attached("Objects/Glass_HUD.obj"), attached("missing.obj"), attached("empty.obj")};
    return f;
}

FixtureAircraft make_hostile_aircraft(const ScratchDir& t) {
    FixtureAircraft f;
    f.root = t.mkdir("root");
    f.dir = t.mkdir("root/Aircraft/Test");
    const fs::path objects = f.dir / "objects";
    t.write("outside.obj", obj8_triangle());
    write_flat_png(t / "x.png", 2, 2, {255, 0, 255, 255});
    write_flat_png(f.root / "Aircraft/panel_shared.png", 2, 2, {10, 20, 30, 255});
    const struct {
        const char* file;
        const char* texture;
    } objs[] = {
        {"escape.obj", "../../../x.png"},   {"inside.obj", "../../panel_shared.png"},
        {"empty_png.obj", "empty.png"},     {"truncated_dds.obj", "trunc.dds"},
        {"jpeg_png.obj", "photo.png"},
    };
    // The ".." steps count from different folders: "../../panel_shared.png" reaches root/Aircraft
    // from objects/, while "../../../x.png" reaches the scratch directory from the aircraft
    // folder.
    for (const auto& o : objs) t.write(fs::path("root/Aircraft/Test/objects") / o.file, obj8_triangle(o.texture));
    t.write("root/Aircraft/Test/objects/empty.png");
    const auto px = flat_rgba(8, 8, {1, 2, 3, 255});
    const auto dds = make_dds(8, 8, px, DxtFormat::Dxt1);
    // Nine bytes are one more than a DXT1 block, so the header stays whole and the pixel data
    // stops inside a block.
    write_file(objects / "trunc.dds", std::span(dds).first(dds.size() - 9));
    write_file(objects / "photo.png", make_jpeg(8, 8, px));

    f.acf.name = "Hostile";
    f.acf.attached_objects = {attached((t / "outside.obj").string()), attached("../../../outside.obj")};
    // Reuses the table, so attachments keep the order of the files. The names lack "objects/",
    // though the files lie there.
    for (const auto& o : objs) f.acf.attached_objects.push_back(attached(o.file));
    return f;
}

}  // namespace corvane::test
