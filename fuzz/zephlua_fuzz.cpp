// Fuzz target for the script host: the input is one script's text. It is
// loaded, its callbacks and command handlers run for a few frames, every
// function body runs as a block, and every line is evaluated as an
// expression and as a condition. Nothing may crash or run away.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A small budget keeps every run short; the limits are the same code
    // paths whatever the budget.
    constexpr std::uint64_t kBudget = std::uint64_t{1} << 13;

    DatarefMap store;
    ZephLuaHost host;
    host.work_budget = kBudget;
    load_zephlua_script(host, "fuzz.lua", text, store);
    for (int frame = 0; frame < 3; ++frame) host.update(0.02f, store);

    std::vector<std::string> commands;
    for (const auto& [name, entry] : host.commands) commands.push_back(name);
    for (const std::string& name : commands) host.run_command(name, store);

    ZephLuaScript& script = host.scripts.front();
    std::vector<std::vector<std::string>> bodies;
    for (const auto& [name, body] : script.functions) bodies.push_back(body);
    for (const auto& body : bodies) exec_zephlua_block(body, script, store, 0.02f, kBudget);

    LineSplitter lines(text);
    std::string_view line;
    int count = 0;
    while (lines.next(line) && count++ < 64) {
        (void)eval_zephlua_expr(line, script, store, 0.02f, 0.0f);
        (void)eval_zephlua_condition(line, script, store, 0.02f);
        (void)split_assignment(line);
        (void)parse_indexed_name(line);
        (void)count_keyword(line, "end");
    }
    return 0;
}
