#pragma once
// The host's pieces below its public operations: loading a folder, running a
// block, evaluating expressions and the shared text rules (reached by the
// library's tests and the script fuzz target), and the helpers the loader,
// the block executor and the evaluator share.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

// Loads every file with the extension "lua" (any case) under `folder`,
// recursively, in sorted path order. Unlistable folders are skipped
// silently; symlinked folders are not entered. A script that is refused is
// skipped with a warning naming it: no regular file (a pipe, a device, a
// folder named so, which is still walked as a folder), beyond the Files
// rule's limit, or no text (it holds a NUL byte: "<path>: not a text file").
void load_zephlua_dir(ZephLuaHost& host, const std::filesystem::path& folder, DatarefMap& store);

// ---------------------------------------------------------------------------
// Execution
// ---------------------------------------------------------------------------

// Runs a list of body lines of `script` against `store` with the given sim
// period, within `work_budget` work units (see the limits above).
void exec_zephlua_block(std::span<const std::string> lines, ZephLuaScript& script, DatarefMap& store,
                        float sim_period, std::uint64_t work_budget = kZephLuaWorkBudget);

// The target and the expression text of an assignment line, when it is one.
// The target is an identifier or an indexed name; "local " is dropped.
std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view line);

// ---------------------------------------------------------------------------
// Expressions and conditions
// ---------------------------------------------------------------------------

// The value of an expression, or none when the text does not fit the grammar.
std::optional<float> eval_zephlua_expr(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                                       float sim_period, float phase);

// The truth of a condition ("and", "or", one comparison or a bare value).
bool eval_zephlua_condition(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                            float sim_period);

// The values of a math call's arguments: the text split at every ",", each
// piece that has a value, in order.
std::vector<float> eval_zephlua_args(std::string_view text, const ZephLuaScript& script, const DatarefMap& store,
                                     float sim_period, float phase);

// A name followed by an index expression in square brackets: (name, index
// text), both trimmed; none when the text is not of that form.
std::optional<std::pair<std::string_view, std::string_view>> parse_indexed_name(std::string_view text);

// ---------------------------------------------------------------------------
// Shared text rules
// ---------------------------------------------------------------------------

// The number of tokens (maximal runs of identifier characters) equal to
// `keyword`.
std::size_t count_keyword(std::string_view line, std::string_view keyword);

// The characters between the first two double quotes, when they are not
// empty and contain "/".
std::optional<std::string_view> zephlua_name_literal(std::string_view text);

// The variable a declaration binds, given the text before the declaration
// keyword: the identifier before its last "=" ("local " dropped).
std::optional<std::string_view> declared_variable_name(std::string_view text);

// True for a non-empty text of letters, numbers (Unicode) and "_" only.
bool is_zephlua_identifier(std::string_view text);

}  // namespace corvane

namespace corvane::zephlua_detail {

// Keywords and operators as lines are matched against them, with the white
// space that must stand beside them.
inline constexpr std::string_view kIfKeyword = "if ";
inline constexpr std::string_view kElseifKeyword = "elseif ";
inline constexpr std::string_view kThenKeyword = " then";
inline constexpr std::string_view kFunctionKeyword = "function ";
inline constexpr std::string_view kLocalFunctionKeyword = "local function ";
inline constexpr std::string_view kLocalKeyword = "local ";
inline constexpr std::string_view kMathPrefix = "math.";
inline constexpr std::string_view kAndOperator = " and ";
inline constexpr std::string_view kOrOperator = " or ";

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
