// The block executor: runs a function body (or the chosen branch of an if
// statement) line by line. Each line is an if statement, an assignment or a
// call of a function without arguments; every other line is skipped. Nested
// blocks run through the same loop, one level deeper.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include <fmt/format.h>

#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane {

namespace zephlua_detail {

namespace {

struct Run {
    ZephLuaScript& script;
    DatarefMap& store;
    float sim_period;
    WorkMeter meter;

    EvalContext eval() { return EvalContext{script, store, sim_period, 0.0f, meter}; }
};

void exec_block(std::span<const std::string> lines, Run& run, int nesting);

void exec_assignment(std::string_view target, std::string_view expr, Run& run) {
    const EvalContext ctx = run.eval();
    const std::optional<float> value = eval_expr(expr, ctx, 0);
    if (!value) return;
    ZephLuaScript& script = run.script;
    if (const auto indexed = parse_indexed_name(target)) {
        const auto bound = script.variables.find(indexed->first);
        if (bound == script.variables.end()) return;
        const std::int32_t index = eval_index(indexed->second, ctx, 0);
        fmt::memory_buffer name;
        fmt::format_to(std::back_inserter(name), "{}[{}]", bound->second, index);
        run.store.set(std::string_view(name.data(), name.size()), *value);
        return;
    }
    if (const auto bound = script.variables.find(target); bound != script.variables.end()) {
        run.store.set(bound->second, *value);
        return;
    }
    if (const auto local = script.locals.find(target); local != script.locals.end()) {
        local->second = *value;
    } else {
        script.locals.emplace(std::string(target), *value);
    }
}

// The condition of an "if" or "elseif" line that begins with `keyword`: the
// text after it, with a trailing " then" dropped where it does not overlap
// the keyword; trimmed.
std::string_view branch_condition(std::string_view line, std::string_view keyword) {
    std::string_view rest = line.substr(keyword.size());
    if (rest.ends_with(kThenKeyword)) rest.remove_suffix(kThenKeyword.size());
    return trim_unicode(rest);
}

// Reads the if statement whose header is lines[at], runs the branch it
// chooses and returns the position after the last line it consumed.
//
// A branch's body is always a contiguous run of lines (everything between its
// header and the next branch or the closing end), so branches are kept as
// index ranges. Conditions have no effects, so evaluating an elseif while
// reading, and only when no earlier branch was taken, chooses exactly what
// choosing after reading would.
std::size_t exec_if(std::span<const std::string> lines, std::size_t at, Run& run, int nesting) {
    const std::string_view header = trim_unicode(lines[at]);
    const EvalContext ctx = run.eval();

    bool current_taken = eval_condition(branch_condition(header, kIfKeyword), ctx);

    bool chosen = false;
    std::size_t chosen_begin = 0, chosen_end = 0;
    std::size_t branch_begin = at + 1;
    const auto close_branch = [&](std::size_t end) {
        if (current_taken && !chosen) {
            chosen = true;
            chosen_begin = branch_begin;
            chosen_end = end;
        }
    };

    std::size_t depth = 0;
    std::size_t next = lines.size();
    bool closed = false;
    for (std::size_t i = at + 1; i < lines.size(); ++i) {
        const std::string_view line = trim_unicode(lines[i]);
        if (!run.meter.spend(line.size())) return lines.size();
        const BlockTokens tokens = count_block_tokens(line);
        if (depth == 0) {
            if (line.starts_with(kElseifKeyword)) {
                close_branch(i);
                current_taken = !chosen && eval_condition(branch_condition(line, kElseifKeyword), ctx);
                branch_begin = i + 1;
                continue;
            }
            if (line == "else") {
                close_branch(i);
                current_taken = !chosen;
                branch_begin = i + 1;
                continue;
            }
            if (tokens.openers == 0 && tokens.closers > 0) {
                close_branch(i);
                next = i + 1;
                closed = true;
                break;
            }
        }
        depth = depth + tokens.openers > tokens.closers ? depth + tokens.openers - tokens.closers : 0;
    }
    if (!closed) close_branch(lines.size());

    if (chosen) exec_block(lines.subspan(chosen_begin, chosen_end - chosen_begin), run, nesting + 1);
    return next;
}

void exec_block(std::span<const std::string> lines, Run& run, int nesting) {
    if (nesting > kZephLuaMaxNesting) return;
    std::size_t pos = 0;
    int statements = 0;
    while (pos < lines.size() && statements < kZephLuaStatementBudget) {
        ++statements;
        const std::string_view line = trim_unicode(lines[pos]);
        if (!run.meter.spend(line.size())) return;

        if (line.starts_with(kIfKeyword)) {
            pos = exec_if(lines, pos, run, nesting);
            continue;
        }
        if (const auto assignment = split_assignment(line)) {
            exec_assignment(assignment->first, assignment->second, run);
        } else if (line.size() >= 2 && line.ends_with("()")) {
            const std::string_view name = trim_unicode(line.substr(0, line.size() - 2));
            const auto fn = run.script.functions.find(name);
            // Bodies never change while scripts run, so the body is run in
            // place rather than from a copy.
            if (fn != run.script.functions.end()) exec_block(fn->second, run, nesting + 1);
        }
        ++pos;
    }
}

}  // namespace

void exec_top_level(std::span<const std::string> lines, ZephLuaScript& script, DatarefMap& store,
                    float sim_period, std::uint64_t work_budget) {
    Run run{script, store, sim_period, WorkMeter(work_budget)};
    exec_block(lines, run, 0);
}

}  // namespace zephlua_detail

void exec_zephlua_block(std::span<const std::string> lines, ZephLuaScript& script, DatarefMap& store,
                        float sim_period, std::uint64_t work_budget) {
    zephlua_detail::exec_top_level(lines, script, store, sim_period, work_budget);
}

}  // namespace corvane
