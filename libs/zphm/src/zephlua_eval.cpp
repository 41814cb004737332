// Expressions and conditions of the script language, evaluated straight on
// the text: the text is cut at its loosest operators and the parts are
// evaluated the same way, all in 32-bit floats.
//
// Precedence, loosest first: and; or; comparison; + and -; * and /; unary
// minus; parentheses, math calls, numbers, keywords and names. Chains of one
// precedence level are evaluated from left to right in one pass (the same
// result as cutting at the rightmost operator again and again), so a long
// sum costs no stack.
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "corvane/formats/numeric.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane {

namespace zephlua_detail {

namespace {

constexpr float kTolerance = 1e-4f;
constexpr float kDivisionThreshold = 1e-6f;

// True when s, which begins with "(" and ends with ")", is enclosed whole by
// that pair.
bool enclosed_by_parens(std::string_view s) {
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') {
            ++depth;
        } else if (s[i] == ')') {
            --depth;
            if (depth == 0 && i + 1 != s.size()) return false;
        }
    }
    return depth == 0;
}

enum class OpLevel { Additive, Multiplicative };

bool is_operator_at(std::string_view s, std::size_t i, OpLevel level) {
    const char c = s[i];
    if (level == OpLevel::Multiplicative) return c == '*' || c == '/';
    if (c == '+') return true;
    if (c != '-') return false;
    switch (s[i - 1]) {
    case '(': case '*': case '+': case '-': case '/': case 'E': case 'e':
        return false;  // a sign, or the sign of an exponent
    default:
        return true;
    }
}

// What one pass over an expression finds: whether operator characters occur
// after position 0, and the difference of closing and opening parentheses
// over the whole text.
struct Shape {
    bool additive = false;
    bool multiplicative = false;
    long long paren_offset = 0;
};

Shape shape_of(std::string_view s) {
    Shape sh;
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (s[i]) {
        case '(': --sh.paren_offset; break;
        case ')': ++sh.paren_offset; break;
        case '+': case '-': sh.additive |= i > 0; break;
        case '*': case '/': sh.multiplicative |= i > 0; break;
        default: break;
        }
    }
    return sh;
}

// Evaluates s as a chain of operands joined by the operators of `level` at
// parenthesis depth 0 (position 0 never counts). The depth is the one a scan
// from the end of s sees: closing parentheses to the right raise it, opening
// ones lower it. `found` is false when s holds no such operator.
std::optional<float> eval_chain(std::string_view s, long long paren_offset, OpLevel level, const EvalContext& ctx,
                                int depth, bool& found) {
    // Depth seen from the end at position i = (closes - opens over s) + (opens
    // - closes over s[0..i)), so one forward walk finds every operator.
    const long long offset = paren_offset;
    long long running = s.empty() ? 0 : (s[0] == '(' ? 1 : s[0] == ')' ? -1 : 0);

    found = false;
    std::optional<float> acc;
    char pending = 0;
    std::size_t piece_start = 0;
    const auto combine = [&](std::string_view piece) -> bool {
        const std::optional<float> v = eval_expr(piece, ctx, depth + 1);
        if (!v) return false;
        if (!acc) {
            acc = v;
        } else if (pending == '+') {
            acc = *acc + *v;
        } else if (pending == '-') {
            acc = *acc + (-*v);
        } else if (pending == '*') {
            acc = *acc * *v;
        } else {
            acc = std::fabs(*v) > kDivisionThreshold ? *acc / *v : 0.0f;
        }
        return true;
    };
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(') {
            ++running;
        } else if (c == ')') {
            --running;
        } else if (running + offset == 0 && is_operator_at(s, i, level)) {
            found = true;
            if (!combine(s.substr(piece_start, i - piece_start))) return std::nullopt;
            pending = c;
            piece_start = i + 1;
        }
    }
    if (!found) return std::nullopt;
    if (!combine(s.substr(piece_start))) return std::nullopt;
    return acc;
}

// Up to three argument values of a math call (more are never usable).
struct MathArgs {
    float v[3] = {};
    int count = 0;
};

template <class F>
void for_each_arg_value(std::string_view text, const EvalContext& ctx, int depth, F&& value) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        if (const std::optional<float> v = eval_expr(piece, ctx, depth + 1)) {
            if (!value(*v)) return;
        }
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

std::optional<float> eval_math_call(std::string_view name, std::string_view args, const EvalContext& ctx,
                                    int depth) {
    int arity = 0;
    if (name == "floor" || name == "ceil" || name == "abs") {
        arity = 1;
    } else if (name == "min" || name == "max") {
        arity = 2;
    } else {
        return std::nullopt;
    }
    MathArgs a;
    for_each_arg_value(args, ctx, depth, [&a](float v) {
        if (a.count < 3) a.v[a.count] = v;
        ++a.count;
        return a.count < 3;  // a third value already makes the call unusable
    });
    if (a.count != arity) return std::nullopt;
    if (name == "floor") return std::floor(a.v[0]);
    if (name == "ceil") return std::ceil(a.v[0]);
    if (name == "abs") return std::fabs(a.v[0]);
    if (name == "min") return std::fmin(a.v[0], a.v[1]);
    return std::fmax(a.v[0], a.v[1]);
}

std::optional<float> eval_operand(std::string_view s, const EvalContext& ctx, int depth) {
    if (const std::optional<float> n = parse_number(s)) return n;

    if (s == "nil" || s == "false" || s == "IN_REPLAY") return 0.0f;
    if (s == "true") return 1.0f;
    if (s == "phase") return ctx.phase;
    if (s == "SIM_PERIOD") return ctx.sim_period;

    const ZephLuaScript& script = ctx.script;
    if (const auto indexed = parse_indexed_name(s)) {
        const auto bound = script.variables.find(indexed->first);
        if (bound != script.variables.end()) {
            const std::int32_t index = eval_index(indexed->second, ctx, depth);
            fmt::memory_buffer name;
            fmt::format_to(std::back_inserter(name), "{}[{}]", bound->second, index);
            return ctx.store.get(std::string_view(name.data(), name.size()));
        }
    }
    if (const auto bound = script.variables.find(s); bound != script.variables.end()) {
        return ctx.store.get(bound->second);
    }
    if (const auto local = script.locals.find(s); local != script.locals.end()) return local->second;
    return std::nullopt;
}

}  // namespace

std::int32_t eval_index(std::string_view index_text, const EvalContext& ctx, int depth) {
    const float v = eval_expr(index_text, ctx, depth + 1).value_or(0.0f);
    return saturating_cast<std::int32_t>(std::round(v));
}

std::optional<float> eval_expr(std::string_view text, const EvalContext& ctx, int depth) {
    const std::string_view s = trim_unicode(text);
    if (depth > kZephLuaMaxExprDepth || !ctx.meter.spend(s.size())) return std::nullopt;
    if (s.empty()) return std::nullopt;

    if (s.size() >= 2 && s.front() == '(' && s.back() == ')' && enclosed_by_parens(s)) {
        return eval_expr(s.substr(1, s.size() - 2), ctx, depth + 1);
    }

    const Shape shape = shape_of(s);
    bool found = false;
    if (shape.additive) {
        std::optional<float> v = eval_chain(s, shape.paren_offset, OpLevel::Additive, ctx, depth, found);
        if (found) return v;
    }
    if (shape.multiplicative) {
        std::optional<float> v = eval_chain(s, shape.paren_offset, OpLevel::Multiplicative, ctx, depth, found);
        if (found) return v;
    }

    if (s.front() == '-') {
        const std::optional<float> rest = eval_expr(s.substr(1), ctx, depth + 1);
        if (!rest) return std::nullopt;
        return -*rest;
    }

    if (s.starts_with(kMathPrefix)) {
        const std::string_view rest = s.substr(kMathPrefix.size());
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.rfind(')');
        if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
            return eval_math_call(rest.substr(0, open), rest.substr(open + 1, close - open - 1), ctx, depth);
        }
    }

    return eval_operand(s, ctx, depth);
}

namespace {

bool eval_comparison(std::string_view c, const EvalContext& ctx) {
    static constexpr std::string_view kOps[] = {"==", "~=", "<=", ">=", "<", ">"};
    for (const std::string_view op : kOps) {
        const std::size_t at = c.find(op);
        if (at == std::string_view::npos) continue;
        const float l = eval_expr(c.substr(0, at), ctx, 0).value_or(0.0f);
        const float r = eval_expr(c.substr(at + op.size()), ctx, 0).value_or(0.0f);
        if (op == "==") return std::fabs(l - r) < kTolerance;
        if (op == "~=") return std::fabs(l - r) >= kTolerance;
        if (op == "<=") return l <= r;
        if (op == ">=") return l >= r;
        if (op == "<") return l < r;
        return l > r;
    }
    const std::optional<float> v = eval_expr(c, ctx, 0);
    return v && std::fabs(*v) > kTolerance;
}

// A condition without " and ": "or" chains, then one comparison or value.
bool eval_or_chain(std::string_view text, const EvalContext& ctx) {
    std::string_view c = trim_unicode(text);
    while (true) {
        const std::size_t at = c.find(kOrOperator);
        if (at == std::string_view::npos) return eval_comparison(c, ctx);
        if (eval_comparison(trim_unicode(c.substr(0, at)), ctx)) return true;
        c = trim_unicode(c.substr(at + kOrOperator.size()));
    }
}

}  // namespace

bool eval_condition(std::string_view text, const EvalContext& ctx) {
    // a and b or c is a and (b or c); a or b and c is (a or b) and c.
    std::string_view c = trim_unicode(text);
    while (true) {
        if (ctx.meter.exhausted()) return false;
        const std::size_t at = c.find(kAndOperator);
        if (at == std::string_view::npos) return eval_or_chain(c, ctx);
        if (!eval_or_chain(c.substr(0, at), ctx)) return false;
        c = trim_unicode(c.substr(at + kAndOperator.size()));
    }
}

}  // namespace zephlua_detail

using namespace zephlua_detail;

std::optional<float> eval_zephlua_expr(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                                       float sim_period, float phase) {
    WorkMeter meter(kZephLuaWorkBudget);
    return eval_expr(text, EvalContext{script, store, sim_period, phase, meter}, 0);
}

bool eval_zephlua_condition(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                            float sim_period) {
    WorkMeter meter(kZephLuaWorkBudget);
    return eval_condition(text, EvalContext{script, store, sim_period, 0.0f, meter});
}

std::vector<float> eval_zephlua_args(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                                     float sim_period, float phase) {
    WorkMeter meter(kZephLuaWorkBudget);
    const EvalContext ctx{script, store, sim_period, phase, meter};
    std::vector<float> out;
    for_each_arg_value(text, ctx, 0, [&out](float v) {
        out.push_back(v);
        return true;
    });
    return out;
}

}  // namespace corvane
