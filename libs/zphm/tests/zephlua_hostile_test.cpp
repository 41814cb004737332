// Hostile scripts: every run ends within its budget and nothing crashes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_support.hpp"

namespace corvane {
namespace {

TEST(ZephLuaHostile, RecursionEndsWithinTheBudget) {
    // Every call of "fan" calls itself 256 times: without a bound on the
    // whole run this would never end.
    std::string fan = "local calls = create_dataref(\"test/calls\")\nfunction fan()\n  calls = calls + 1\n";
    for (int i = 0; i < 255; ++i) fan += "  fan()\n";
    fan += "end\nfunction before_physics()\n  fan()\nend\n";
    fan += "function after_physics()\n  ping()\nend\nfunction ping()\n  pong()\nend\nfunction pong()\n  ping()\nend\n";

    DatarefMap store;
    ZephLuaHost host = test::host_from(fan, store);
    host.update(0.02f, store);
    const float calls = store.get("test/calls");
    EXPECT_GT(calls, 1000.0f);
    EXPECT_LT(calls, static_cast<float>(2 * kZephLuaWorkBudget));
}

TEST(ZephLuaHostile, EndlessLoopsRunTheirBodyOnce) {
    // Loops are not statements: their header and end lines are skipped and
    // the lines between them run once, like any other lines.
    DatarefMap store;
    ZephLuaHost host = test::host_from(R"(
n = 0
function before_physics()
  while true do
    n = n + 1
  end
  for i = 1, math.huge do
    n = n + 1
  end
  repeat
    n = n + 1
  until false
  goto top
end
)",
                                       store);
    host.update(0.02f, store);
    EXPECT_EQ(host.scripts[0].locals.at("n"), 3.0f);
}

TEST(ZephLuaHostile, DeepAndLongExpressions) {
    DatarefMap store;
    ZephLuaHost host = test::host_from("x = 1\n", store);
    const ZephLuaScript& s = host.scripts[0];

    const std::string parens = std::string(20000, '(') + "1" + std::string(20000, ')');
    EXPECT_FALSE(eval_zephlua_expr(parens, s, store, 0.02f, 0.0f));
    const std::string minus = std::string(20000, '-') + "1";
    EXPECT_FALSE(eval_zephlua_expr(minus, s, store, 0.02f, 0.0f));
    std::string maths;
    for (int i = 0; i < 10000; ++i) maths += "math.abs(";
    maths += "1" + std::string(10000, ')');
    EXPECT_FALSE(eval_zephlua_expr(maths, s, store, 0.02f, 0.0f));
    const std::string unbalanced = std::string(20000, '(') + "1";
    EXPECT_FALSE(eval_zephlua_expr(unbalanced, s, store, 0.02f, 0.0f));

    // Long flat chains need no stack and keep their value.
    std::string sum = "1";
    for (int i = 0; i < 99999; ++i) sum += "+1";
    EXPECT_EQ(eval_zephlua_expr(sum, s, store, 0.02f, 0.0f), 100000.0f);
    std::string product = "x";
    for (int i = 0; i < 50000; ++i) product += "*x";
    EXPECT_EQ(eval_zephlua_expr(product, s, store, 0.02f, 0.0f), 1.0f);

    // Within the nesting bound, parentheses still work.
    const std::string ok = std::string(100, '(') + "2" + std::string(100, ')');
    EXPECT_EQ(eval_zephlua_expr(ok, s, store, 0.02f, 0.0f), 2.0f);

    std::string ands = "1 == 1";
    for (int i = 0; i < 20000; ++i) ands += " and 1 == 1 or 0";
    EXPECT_TRUE(eval_zephlua_condition(ands, s, store, 0.02f));
}

TEST(ZephLuaHostile, HugeNumbersAndIndices) {
    DatarefMap store;
    ZephLuaHost host = test::host_from(R"(
local arr = create_dataref("test/arr")
local out = create_dataref("test/out")
function before_physics()
  out = -1e38 * 1e999999999999
  arr[1e999] = 1
  arr[-inf] = 2
  arr[nan] = 3
  big = 340282346638528859811704183484516925440 * 10
  arr[big] = 4
  tiny = 1e-999 / 1e-999
end
)",
                                       store);
    host.update(0.02f, store);
    EXPECT_EQ(store.get("test/out"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.get("test/arr[2147483647]"), 4.0f);
    EXPECT_EQ(store.get("test/arr[-2147483648]"), 2.0f);
    EXPECT_EQ(store.get("test/arr[0]"), 3.0f);
    EXPECT_EQ(host.scripts[0].locals.at("tiny"), 0.0f);
}

TEST(ZephLuaHostile, DeeplyNestedBlocksAndHugeBodies) {
    std::string text = "function before_physics()\n";
    for (int i = 0; i < 1000; ++i) text += "if 1 == 1 then\n";
    text += "x = 1\n";
    for (int i = 0; i < 1000; ++i) text += "end\n";
    text += "end\n";
    // A function of many lines of one huge statement each.
    text += "function after_physics()\n";
    for (int i = 0; i < 64; ++i) text += "y = " + std::string(20000, '1') + "\n";
    text += "end\n";
    // The deepest expression at the deepest nesting level still fits the stack.
    text += "function flight_start()\n  deep()\nend\nfunction deep()\n";
    text += "  z = " + std::string(kZephLuaMaxExprDepth - 1, '(') + "-1" + std::string(kZephLuaMaxExprDepth - 1, ')') + "\n";
    text += "  deep()\nend\n";
    DatarefMap store;
    ZephLuaHost host = test::host_from(text, store);
    host.update(0.02f, store);
    EXPECT_FALSE(host.scripts[0].locals.contains("x"));  // beyond the nesting bound
    EXPECT_TRUE(host.scripts[0].locals.contains("y"));
    EXPECT_EQ(host.scripts[0].locals.at("z"), -1.0f);
}

TEST(ZephLuaHostile, BinaryNoise) {
    // Deterministic pseudo-random bytes, with script words mixed in so that
    // the loader and the executor get past their first checks.
    static const char* const kWords[] = {"function f()\n", "end\n", "if ", " then\n", "else\n", "f()\n",
                                         "x = ", "(", ")", "math.max(", ",", "create_command(\"a/b\", f)\n",
                                         "find_dataref(\"a/b\")\n", "arr[", "]", " and ", " == ", "-", "e"};
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0; i < 400; ++i) {
            const std::uint64_t r = next();
            if (r % 3 == 0) {
                text += kWords[(r >> 8) % std::size(kWords)];
            } else {
                text += static_cast<char>(r >> 16);
            }
        }
        SCOPED_TRACE(round);
        DatarefMap store;
        ZephLuaHost host;
        // Noise is never an error: it loads as one script, whatever it holds.
        load_zephlua_script(host, "noise.lua", text, store);
        ASSERT_EQ(host.scripts.size(), 1u);
        EXPECT_EQ(host.scripts[0].name, "noise.lua");
        // What it declares is well formed: body lines are trimmed and free of
        // comments, and every command points at the one script.
        for (const auto& [name, body] : host.scripts[0].functions) {
            for (const std::string& body_line : body) {
                EXPECT_EQ(trim_unicode(body_line), body_line) << name;
                EXPECT_EQ(body_line.find("--"), std::string::npos) << name;
            }
        }
        for (const auto& [name, command] : host.commands) EXPECT_EQ(command.script_index, 0u) << name;

        auto& functions = host.scripts[0].functions;
        if (functions.contains("f")) {
            const std::vector<std::string> body = functions.at("f");
            functions["before_physics"] = body;
        }
        // Running it ends within the budget and does what the host promises.
        host.update(0.02f, store);
        EXPECT_TRUE(host.flight_start_done);
        const auto command = host.commands.find(std::string_view("a/b"));
        const bool runnable = command != host.commands.end() && functions.contains(command->second.handler);
        EXPECT_EQ(host.run_command("a/b", store), runnable);
        std::string_view line;
        LineSplitter lines(text);
        while (lines.next(line)) {
            (void)eval_zephlua_expr(line, host.scripts[0], store, 0.02f, 0.0f);
            (void)eval_zephlua_condition(line, host.scripts[0], store, 0.02f);
        }
    }
}

}  // namespace
}  // namespace corvane
