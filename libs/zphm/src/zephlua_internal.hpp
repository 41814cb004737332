#pragma once
// Pieces shared by the script loader, the block executor and the evaluator.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/zphm/zephlua.hpp"

namespace corvane::zephlua_detail {

// Letter or number in the Unicode sense (ASCII letters and digits included).
bool is_unicode_alnum(char32_t cp);

// One code point decoded from the front of `s`; an invalid or truncated
// sequence gives ok = false and len = 1.
struct Decoded {
    char32_t cp = 0;
    std::size_t len = 1;
    bool ok = false;
};
Decoded decode_utf8(std::string_view s, std::size_t pos);

// Block openers ("if", "for", "while", "function") and closers ("end") of
// one line, counted in one pass.
struct BlockTokens {
    std::size_t openers = 0;
    std::size_t closers = 0;
};
BlockTokens count_block_tokens(std::string_view line);

// Work left in one top-level run. Every line read and every expression
// evaluated spends 1 + length / 32 units; once empty, everything stops.
class WorkMeter {
public:
    explicit WorkMeter(std::uint64_t units) : left_(units) {}
    // Spends the cost of a text of `bytes`; false once the budget is gone.
    bool spend(std::size_t bytes) {
        const std::uint64_t cost = 1 + bytes / 32;
        if (left_ < cost) {
            left_ = 0;
            return false;
        }
        left_ -= cost;
        return true;
    }
    bool exhausted() const { return left_ == 0; }

private:
    std::uint64_t left_;
};

// What an evaluation reads: the script, the store, the sim period and phase,
// and the run's work meter.
struct EvalContext {
    const ZephLuaScript& script;
    const DatarefMap& store;
    float sim_period;
    float phase;
    WorkMeter& meter;
};

std::optional<float> eval_expr(std::string_view text, const EvalContext& ctx, int depth);
bool eval_condition(std::string_view text, const EvalContext& ctx);

// Runs a body as one top-level run with its own work budget.
void exec_top_level(std::span<const std::string> lines, ZephLuaScript& script, DatarefMap& store,
                    float sim_period, std::uint64_t work_budget);

// Parses a number by the script's number rule (the program's float rule).
std::optional<float> parse_number(std::string_view text);

// The element index an index text selects: its value rounded half away from
// zero and saturated to a 32-bit integer (no value and NaN select 0).
std::int32_t eval_index(std::string_view index_text, const EvalContext& ctx, int depth);

}  // namespace corvane::zephlua_detail
