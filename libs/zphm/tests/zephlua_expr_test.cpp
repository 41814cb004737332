// Expressions and conditions of the script language.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_support.hpp"

namespace corvane {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kExprPeriod = 0.02f;
constexpr float kPhase = 0.75f;

class ZephLuaEval : public ::testing::Test {
protected:
    void SetUp() override {
        host = test::host_from(R"(
local flaps = find_dataref("test/flaps")
local arr = find_dataref("test/arr")
rate = 3
ratE = 4
)",
                               store);
        store.set("test/flaps", -0.25f);
        store.set("test/arr", 11.0f);
        store.set("test/arr[3]", 33.0f);
        store.set("test/arr[-3]", -33.0f);
        store.set("test/arr[1]", 1.0f);
        store.set("test/arr[2147483647]", 99.0f);
    }

    std::optional<float> eval(const std::string& text) const {
        return eval_zephlua_expr(text, host.scripts[0], store, kExprPeriod, kPhase);
    }
    bool cond(const std::string& text) const { return eval_zephlua_condition(text, host.scripts[0], store, kExprPeriod); }

    DatarefMap store;
    ZephLuaHost host;
};

struct ExprCase {
    const char* text;
    std::optional<float> expected;  // nullopt: no value
};

TEST_F(ZephLuaEval, ArithmeticAndGrammar) {
    const ExprCase cases[] = {
        // left-associative chains and precedence
        {"10 - 2 - 3", 5.0f},
        {"12 / 2 / 3", 2.0f},
        {"2 + 3 * 4", 14.0f},
        {"1 + 2 * 3 - 4 / 2", 5.0f},
        {"2 * (3 + 4)", 14.0f},
        {"(1 + 2) * 3", 9.0f},
        {"((7))", 7.0f},
        {"(1) + (2)", 3.0f},
        {"(1) * (2) - (3)", -1.0f},
        // unary minus and signs
        {"-2 * 3", -6.0f},
        {"2*-3", -6.0f},
        {"2 * -3", std::nullopt},  // the "-" after a blank splits into "2 *" and "3"
        {"- 5", -5.0f},
        {"--5", 5.0f},
        {"5--3", 8.0f},
        {"-(2 + 3)", -5.0f},
        {"1+-2", -1.0f},
        // exponents
        {"1e-3", 0.001f},
        {"2.5E2", 250.0f},
        {"1E+3", std::nullopt},  // the "+" splits into "1E" and "3"
        {".5 + 5.", 5.5f},
        {".", std::nullopt},
        // a name ending in e before "-" is not subtracted from
        {"rate-1", std::nullopt},
        {"ratE-1", std::nullopt},
        {"rate - 1", 2.0f},
        {"rate+1", 4.0f},
        // division by zero and the threshold
        {"5 / 0", 0.0f},
        {"5 / 0.0000005", 0.0f},
        {"5 / 0.00001", 500000.0f},
        {"5 / nan", 0.0f},
        // keywords
        {"true", 1.0f},
        {"false", 0.0f},
        {"nil", 0.0f},
        {"IN_REPLAY", 0.0f},
        {"SIM_PERIOD", kExprPeriod},
        {"phase", kPhase},
        // names
        {"flaps", -0.25f},
        {"unknown", std::nullopt},
        // unsupported forms
        {"", std::nullopt},
        {"(", std::nullopt},
        {"()", std::nullopt},
        {"\"text\"", std::nullopt},
        {"helper()", std::nullopt},
        {"not flaps", std::nullopt},
        {"2 ^ 3", std::nullopt},
        {"5 % 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"1 +", std::nullopt},
        // Unicode blanks around the text are trimmed
        {"\u00a0 1 + 2\u3000", 3.0f},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> v = eval(c.text);
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (v) {
            EXPECT_FLOAT_EQ(*v, *c.expected);
        }
    }
}

TEST_F(ZephLuaEval, MathFunctions) {
    const ExprCase cases[] = {
        {"math.max(1, 2)", 2.0f},
        {"math.min(1, 2)", 1.0f},
        {"math.max(1)", std::nullopt},
        {"math.min(1, 2, 3)", std::nullopt},
        {"math.floor(-1.5)", -2.0f},
        {"math.ceil(-1.5)", -1.0f},
        {"math.floor(2.7) + 1", 3.0f},
        {"math.abs(flaps)", 0.25f},
        {"math.abs(zzz, -4)", 4.0f},      // the unusable first argument is left out
        {"math.min(zzz, 2)", std::nullopt},
        {"math.max(math.min(1, 2), 3)", std::nullopt},  // split at every comma
        {"math.min(nan, 2)", 2.0f},
        {"math.max(2, nan)", 2.0f},
        {"math.abs()", std::nullopt},
        {"math.sqrt(4)", std::nullopt},
        {"math.Max(1, 2)", std::nullopt},
        {"math.max (1, 2)", std::nullopt},
        {"math.abs(-3) trailing", 3.0f},  // text after the last ")" is ignored
        {"math.abs", std::nullopt},
        {"math.abs)(", std::nullopt},
        {"-math.abs(-2)", -2.0f},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> v = eval(c.text);
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (v) {
            EXPECT_FLOAT_EQ(*v, *c.expected);
        }
    }
    EXPECT_EQ(eval_zephlua_args("1, zzz, 3", host.scripts[0], store, kExprPeriod, kPhase),
              (std::vector<float>{1.0f, 3.0f}));
}

TEST_F(ZephLuaEval, InfinityAndNan) {
    EXPECT_EQ(eval("inf"), kInf);
    EXPECT_EQ(eval("-Infinity"), -kInf);
    EXPECT_EQ(eval("INF * 2"), kInf);
    EXPECT_EQ(eval("1e39"), kInf);
    EXPECT_EQ(eval("1e38 * 1e38"), kInf);
    for (const char* text : {"nan", "NaN", "-nan", "inf - inf", "nan + 1"}) {
        SCOPED_TRACE(text);
        const std::optional<float> v = eval(text);
        ASSERT_TRUE(v);
        EXPECT_TRUE(std::isnan(*v));
    }
    // inf and nan are numbers, never names: a local with that name is unreadable.
    host.scripts[0].locals["nan"] = 5.0f;
    host.scripts[0].locals["inf"] = 5.0f;
    EXPECT_TRUE(std::isnan(*eval("nan")));
    EXPECT_EQ(eval("inf"), kInf);
    // Keywords win over locals of the same name.
    host.scripts[0].locals["true"] = 7.0f;
    EXPECT_EQ(eval("true"), 1.0f);
}

TEST_F(ZephLuaEval, IndexedReads) {
    const ExprCase cases[] = {
        {"arr[2.5]", 33.0f},     // rounds half away from zero
        {"arr[(-2.5)]", -33.0f},
        {"arr[-2.5]", std::nullopt},  // brackets do not shield the "-": "arr[" minus "2.5]"
        {"arr[(1 + 2)]", 33.0f},
        {"arr[1 + 2]", std::nullopt},  // the "+" splits "arr[1" from "2]"
        {"arr[zzz]", 11.0f},     // no value selects element 0, which falls back to the array name
        {"arr[nan]", 11.0f},
        {"arr[1e30]", 99.0f},    // saturates at the largest 32-bit integer
        {"arr[7]", 0.0f},        // absent element reads 0.0
        {"arr[arr[1]]", 1.0f},   // nested brackets
        {"zzz[1]", std::nullopt},
        {"arr[]", std::nullopt},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> v = eval(c.text);
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (v) {
            EXPECT_FLOAT_EQ(*v, *c.expected);
        }
    }
}

TEST_F(ZephLuaEval, Conditions) {
    struct CondCase {
        const char* text;
        bool expected;
    };
    const CondCase cases[] = {
        {"1 == 1", true},
        {"1 == 1.00005", true},   // within the tolerance
        {"1 ~= 2", true},
        {"1 ~= 1.00005", false},
        {"1 <= 1", true},
        {"2 >= 3", false},
        {"1 < 2", true},
        {"2 > 1", true},
        {"rate > 2", true},
        {"zzz == 0", true},       // a side without value counts as 0
        // and binds looser than or: a and b or c is a and (b or c)
        {"1 and 1", true},
        {"1 and 0", false},
        {"0 or 1", true},
        {"0 or 0", false},
        {"0 and 0 or 1", false},
        {"1 and 0 or 1", true},
        {"0 or 1 and 0", false},
        {"1 or 0 and 1", true},
        {"1 == 1 and 2 == 2 and 3 == 4", false},
        {"(1 and 0)", false},     // parentheses do not group: "(1" has no value
        // "==" is tried before "<" wherever it stands
        {"1 < 2 == 0", true},
        // NaN compares false, "~=" included
        {"nan == nan", false},
        {"nan ~= 1", false},
        {"nan < 1", false},
        {"nan > 1", false},
        {"nan", false},
        // bare values: truth above the tolerance
        {"flaps", true},
        {"0.00005", false},
        {"-0.5", true},
        {"not flaps", false},
        {"", false},
    };
    for (const CondCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cond(c.text), c.expected);
    }
}

TEST_F(ZephLuaEval, EqualityToleranceOnDatarefs) {
    store.set("test/flaps", 0.00009f);
    EXPECT_TRUE(cond("flaps == 0"));
    EXPECT_FALSE(cond("flaps"));
    store.set("test/flaps", 0.0001f);
    EXPECT_FALSE(cond("flaps == 0"));
    EXPECT_TRUE(cond("flaps ~= 0"));
    EXPECT_FALSE(cond("flaps"));
    store.set("test/flaps", 0.5f);
    EXPECT_TRUE(cond("flaps"));
}

}  // namespace
}  // namespace corvane
