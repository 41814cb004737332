// The Wren's model: the committed objects, paint and icon are what the tool
// draws from the committed aircraft file, and the file attaches them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/obj8.hpp"
#include "demo_wren.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const fs::path kWrenDemoRoot = CORVANE_DEMO_DIR;

std::string committed_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A change to the aircraft file's wings, engine, CG or gear leaves a stale
// model: run make_demo_wren_model on the demo folder.
TEST(DemoWren, CommittedModelIsWhatTheToolDrawsFromTheFile) {
    const auto files = tools::demo_wren_model_files(kWrenDemoRoot);
    ASSERT_TRUE(files) << files.error().text;
    std::set<fs::path> written;
    for (const tools::NamedBytes& f : *files) {
        written.insert(f.name);
        const std::string committed = committed_text(kWrenDemoRoot / f.name);
        EXPECT_TRUE(committed == std::string(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size())) << f.name;
    }
    // Nothing in its objects folder that the tool no longer draws.
    const fs::path objects = kWrenDemoRoot / tools::kWrenFolder / "objects";
    for (const auto& e : fs::directory_iterator(objects))
        EXPECT_TRUE(written.contains(fs::relative(e.path(), kWrenDemoRoot))) << e.path();
}

TEST(DemoWren, TheFileAttachesTheModelsObjects) {
    const fs::path folder = kWrenDemoRoot / tools::kWrenFolder;
    const auto acf = load_acf(folder / tools::kWrenAcfFile);
    ASSERT_TRUE(acf) << acf.error().message();
    std::set<std::string> attached;
    for (const AcfAttachedObject& o : acf->attached_objects) {
        attached.insert(o.file);
        EXPECT_TRUE(load_obj8(folder / "objects" / o.file)) << o.file;
    }
    EXPECT_EQ(attached, (std::set<std::string>{"wren_body.obj", "wren_window.obj", "wren_prop.obj"}));
    // It keeps the panel block it never had: the panel paints its built-in
    // glass cockpit on the blank sheet.
    EXPECT_TRUE(acf->panel_instruments.empty());
}

}  // namespace
}  // namespace corvane
