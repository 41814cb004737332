// Block execution: statements, if statements, calls and the step budget.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_support.hpp"

namespace corvane {
namespace {

constexpr float kPeriod = 0.02f;

// Runs `lines` as a block of a script declared by `prelude`.
struct BlockRun {
    explicit BlockRun(std::string_view prelude = "") : host(test::host_from(prelude, store)) {}

    void run(const std::vector<std::string>& lines) { exec_zephlua_block(lines, script(), store, kPeriod); }
    ZephLuaScript& script() { return host.scripts[0]; }
    bool has_local(const std::string& name) { return script().locals.contains(name); }
    float local(const std::string& name) { return script().locals.at(name); }

    DatarefMap store;
    ZephLuaHost host;
};

TEST(ZephLuaBlock, StepBudgetOf256Statements) {
    BlockRun b;
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i) lines.push_back(fmt::format("v{} = 1", i));
    b.run(lines);
    EXPECT_TRUE(b.has_local("v255"));
    EXPECT_FALSE(b.has_local("v256"));

    // An if statement counts once however many lines it consumes, and its
    // chosen branch has a budget of its own.
    BlockRun c;
    std::vector<std::string> with_if;
    for (int i = 0; i < 100; ++i) with_if.push_back(fmt::format("a{} = 1", i));
    with_if.push_back("if 1 == 1 then");
    for (int i = 0; i < 300; ++i) with_if.push_back(fmt::format("b{} = 1", i));
    with_if.push_back("end");
    for (int i = 0; i < 200; ++i) with_if.push_back(fmt::format("c{} = 1", i));
    c.run(with_if);
    EXPECT_TRUE(c.has_local("a99"));
    EXPECT_TRUE(c.has_local("b255"));
    EXPECT_FALSE(c.has_local("b256"));
    EXPECT_TRUE(c.has_local("c154"));   // 100 + 1 + 155 = 256 statements
    EXPECT_FALSE(c.has_local("c155"));

    // Ignored lines count too, and the next run starts again at the top.
    BlockRun d;
    std::vector<std::string> ignored(256, "return");
    ignored.push_back("late = 1");
    d.run(ignored);
    EXPECT_FALSE(d.has_local("late"));
}

TEST(ZephLuaBlock, AssignmentsToDatarefsLocalsAndElements) {
    BlockRun b(R"(local flaps = find_dataref("test/flaps")
local arr = find_dataref("test/arr"))");
    b.run({
        "flaps = 0.5",
        "x = 2",
        "local y = x * 3",
        "arr[2.5] = 7",
        "arr[-2.5] = 8",
        "arr[zzz] = 9",
        "arr[1e30] = 10",
        "nobody[1] = 5",
        "z = helper()",
        "w = ",
        "q == 1 = 2",
        "p <= 3",
    });
    EXPECT_EQ(b.store.get("test/flaps"), 0.5f);
    EXPECT_EQ(b.local("x"), 2.0f);
    EXPECT_EQ(b.local("y"), 6.0f);
    EXPECT_EQ(b.store.get("test/arr[3]"), 7.0f);
    EXPECT_EQ(b.store.get("test/arr[-3]"), 8.0f);
    EXPECT_EQ(b.store.get("test/arr[0]"), 9.0f);
    EXPECT_EQ(b.store.get("test/arr[2147483647]"), 10.0f);
    EXPECT_FALSE(b.has_local("nobody[1]"));
    EXPECT_FALSE(b.has_local("nobody"));
    EXPECT_FALSE(b.has_local("z"));
    EXPECT_FALSE(b.has_local("w"));
    EXPECT_FALSE(b.has_local("q"));
    EXPECT_FALSE(b.has_local("p"));
    EXPECT_FALSE(b.script().locals.contains("flaps"));  // a bound name never becomes a local
}

TEST(ZephLuaBlock, IfElseifElseChains) {
    struct Case {
        float x;
        const char* taken;
    };
    for (const Case c : {Case{1, "one"}, Case{2, "two"}, Case{3, "other"}}) {
        SCOPED_TRACE(c.taken);
        BlockRun b;
        b.script().locals["x"] = c.x;
        b.run({
            "if x == 1 then",
            "  one = 1",
            "  if x > 5 then",  // nested statement goes whole into the branch
            "    inner = 1",
            "  else",
            "    inner = 2",
            "  end",
            "elseif x == 2 then",
            "  two = 1",
            "else",
            "  other = 1",
            "end",
            "after = 1",
        });
        for (const char* name : {"one", "two", "other"}) EXPECT_EQ(b.has_local(name), std::string(name) == c.taken);
        EXPECT_EQ(b.has_local("inner"), c.x == 1);
        if (c.x == 1) {
            EXPECT_EQ(b.local("inner"), 2.0f);
        }
        EXPECT_TRUE(b.has_local("after"));
    }
}

TEST(ZephLuaBlock, OneLineIfTakesTheFollowingLines) {
    // The header's condition is everything after "if ": "x > 0 then y = 1 end"
    // compares x with a right side that has no value (0). Its end is not seen,
    // so the lines up to the next end form the branch.
    for (const float x : {1.0f, 0.0f}) {
        BlockRun b;
        b.script().locals["x"] = x;
        b.run({"if x > 0 then y = 1 end", "a = 1", "b = 2", "end", "c = 3"});
        EXPECT_FALSE(b.has_local("y"));
        EXPECT_EQ(b.has_local("a"), x > 0);
        EXPECT_EQ(b.has_local("b"), x > 0);
        EXPECT_TRUE(b.has_local("c"));
    }
}

TEST(ZephLuaBlock, StatementEndsAtTheFirstDepthZeroEnd) {
    BlockRun b;
    b.run({
        "if 1 == 1 then",
        "  for i = 1, 3 do",      // raises the depth: its end stays in the body
        "    inner = 1",
        "  end",
        "  else_like = 1",
        "elsewhere = 1",          // not an else: an ordinary body line
        "x = 5 end",              // ends the statement; its assignment never runs
        "after = 1",
    });
    EXPECT_TRUE(b.has_local("inner"));
    EXPECT_TRUE(b.has_local("else_like"));
    EXPECT_TRUE(b.has_local("elsewhere"));
    EXPECT_FALSE(b.has_local("x"));
    EXPECT_TRUE(b.has_local("after"));

    // Without a closing line the statement takes every remaining line.
    BlockRun c;
    c.run({"if 0 == 1 then", "a = 1", "b = 2"});
    EXPECT_FALSE(c.has_local("a"));
    EXPECT_FALSE(c.has_local("b"));
}

TEST(ZephLuaBlock, Calls) {
    BlockRun b(R"(
function helper()
  n = n + 1
end
)");
    b.script().locals["n"] = 0.0f;
    b.run({"helper()", "helper ()", "helper(1)", "missing()", "x = helper()"});
    EXPECT_EQ(b.local("n"), 2.0f);
    EXPECT_FALSE(b.has_local("x"));

    // A function of another script is not visible.
    load_zephlua_script(b.host, "other.lua", "function elsewhere()\n  seen = 1\nend\n", b.store);
    b.run({"elsewhere()"});
    EXPECT_FALSE(b.has_local("seen"));
}

TEST(ZephLuaBlock, NestingIsBounded) {
    // A function that calls itself runs once per nesting level and stops.
    BlockRun b(R"(
function recurse()
  depth = depth + 1
  recurse()
end
)");
    b.script().locals["depth"] = 0.0f;
    b.run({"recurse()"});
    EXPECT_EQ(b.local("depth"), static_cast<float>(kZephLuaMaxNesting));

    // Nested if statements count as nesting levels too.
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        lines.push_back("if 1 == 1 then");
        lines.push_back(fmt::format("level{} = 1", i));
    }
    for (int i = 0; i < 100; ++i) lines.push_back("end");
    BlockRun c;
    c.run(lines);
    EXPECT_TRUE(c.has_local(fmt::format("level{}", kZephLuaMaxNesting - 1)));
    EXPECT_FALSE(c.has_local(fmt::format("level{}", kZephLuaMaxNesting)));
}

TEST(ZephLuaBlock, SplitAssignment) {
    struct Case {
        const char* line;
        const char* target;  // nullptr: not an assignment
        const char* expr;
    };
    const Case cases[] = {
        {"x = 1", "x", "1"},
        {"local  x = a + b", "x", "a + b"},
        {"arr[i + 1] = 2", "arr[i + 1]", "2"},
        {"x =", "x", ""},
        {"= 1", nullptr, nullptr},
        {"x == 1", nullptr, nullptr},
        {"x <= 1", nullptr, nullptr},
        {"x >= 1", nullptr, nullptr},
        {"x ~= 1", nullptr, nullptr},
        {"x == 1 = 2", nullptr, nullptr},
        {"a, b = 1", nullptr, nullptr},
        {"a.b = 1", nullptr, nullptr},
        {"élan = 1", "élan", "1"},
        {"x\u00a0= 1", "x", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = split_assignment(c.line);
        ASSERT_EQ(r.has_value(), c.target != nullptr);
        if (r) {
            EXPECT_EQ(r->first, c.target);
            EXPECT_EQ(r->second, c.expr);
        }
    }
    EXPECT_FALSE(parse_indexed_name("a[1] x"));
    EXPECT_FALSE(parse_indexed_name("[1]"));
    EXPECT_EQ(parse_indexed_name(" a [ b[1] ]")->second, "b[1]");
}

}  // namespace
}  // namespace corvane
