// The script loader: walks the scripts folder in sorted order and reads each
// script once, line by line. Top-level lines declare datarefs and commands,
// open functions or set numeric locals; a function's lines are kept as its
// body for the executor.
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane {

using namespace zephlua_detail;

namespace {

constexpr std::string_view kCreateDataref = "create_dataref(";
constexpr std::string_view kFindDataref = "find_dataref(";
constexpr std::string_view kCreateCommand = "create_command(";
constexpr std::string_view kReplaceCommand = "replace_command(";

// The name of a function header line, when the line is one ("function f(" or
// "local function f("). The name is taken as written, dotted or not.
std::optional<std::string_view> function_header_name(std::string_view line) {
    std::string_view rest;
    if (line.starts_with(kFunctionKeyword)) {
        rest = line.substr(kFunctionKeyword.size());
    } else if (line.starts_with(kLocalFunctionKeyword)) {
        rest = line.substr(kLocalFunctionKeyword.size());
    } else {
        return std::nullopt;
    }
    const std::size_t paren = rest.find('(');
    if (paren == std::string_view::npos) return std::nullopt;
    return trim_unicode(rest.substr(0, paren));
}

// The handler of a command registration: the plain identifier between the
// last "," and the last ")" of the arguments; empty for anything else (an
// inline function, no such argument).
std::string_view command_handler(std::string_view rest) {
    const std::size_t close = rest.rfind(')');
    if (close == std::string_view::npos) return {};
    const std::size_t comma = rest.rfind(',', close);
    if (comma == std::string_view::npos) return {};
    const std::string_view handler = trim_unicode(rest.substr(comma + 1, close - comma - 1));
    return is_zephlua_identifier(handler) ? handler : std::string_view{};
}

// A dataref declaration line (create_dataref when `create`, else find_dataref).
void declare_dataref(ZephLuaHost& host, ZephLuaScript& script, std::string_view line, std::size_t at,
                     std::size_t keyword_len, bool create, DatarefMap& store) {
    const std::optional<std::string_view> name = zephlua_name_literal(line.substr(at + keyword_len));
    if (!name) return;
    if (create) store.set(*name, 0.0f);
    ++host.declared_dataref_count;
    if (const auto variable = declared_variable_name(line.substr(0, at))) {
        script.variables.insert_or_assign(std::string(*variable), std::string(*name));
    }
}

void load_top_level_line(ZephLuaHost& host, ZephLuaScript& script, std::string_view line, DatarefMap& store) {
    if (const std::size_t at = line.find(kCreateDataref); at != std::string_view::npos) {
        declare_dataref(host, script, line, at, kCreateDataref.size(), true, store);
        return;
    }
    if (const std::size_t at = line.find(kFindDataref); at != std::string_view::npos) {
        declare_dataref(host, script, line, at, kFindDataref.size(), false, store);
        return;
    }
    std::size_t at = line.find(kCreateCommand);
    std::size_t keyword_len = kCreateCommand.size();
    if (at == std::string_view::npos) {
        at = line.find(kReplaceCommand);
        keyword_len = kReplaceCommand.size();
    }
    if (at != std::string_view::npos) {
        const std::string_view rest = line.substr(at + keyword_len);
        const std::optional<std::string_view> name = zephlua_name_literal(rest);
        if (!name) return;
        host.commands.insert_or_assign(std::string(*name),
                                       ZephLuaCommand{host.scripts.size(), std::string(command_handler(rest))});
        return;
    }
    if (const auto assignment = split_assignment(line)) {
        if (const std::optional<float> number = parse_number(assignment->second)) {
            script.locals.insert_or_assign(std::string(assignment->first), *number);
        }
    }
}

}  // namespace

void load_zephlua_script(ZephLuaHost& host, std::string name, std::string_view text, DatarefMap& store) {
    ZephLuaScript script;
    script.name = std::move(name);

    bool in_function = false;
    std::string function_name;
    std::vector<std::string> body;
    std::size_t depth = 0;

    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view raw;
    while (lines.next(raw)) {
        const std::string_view line = trim_unicode(raw.substr(0, raw.find("--")));
        if (line.empty()) continue;

        if (in_function) {
            const BlockTokens tokens = count_block_tokens(line);
            if (depth == 0 && tokens.openers == 0 && tokens.closers > 0) {
                script.functions.insert_or_assign(std::move(function_name), std::move(body));
                function_name.clear();
                body.clear();
                in_function = false;
                continue;
            }
            body.emplace_back(line);
            depth = depth + tokens.openers > tokens.closers ? depth + tokens.openers - tokens.closers : 0;
            continue;
        }

        if (const auto header = function_header_name(line); header && !line.ends_with("end")) {
            in_function = true;
            function_name.assign(*header);
            body.clear();
            depth = 0;
            continue;
        }
        load_top_level_line(host, script, line, store);
    }
    // A function whose closing "end" never came is dropped.
    host.scripts.push_back(std::move(script));
}

void load_zephlua_dir(ZephLuaHost& host, const std::filesystem::path& folder, DatarefMap& store) {
    // Sorted depth-first walk: a subfolder's scripts load at the subfolder's
    // place in the order. Symlinked folders are not entered, so a link loop
    // cannot make the walk endless.
    walk_tree(
        folder,
        [&](const DirEntry& entry) {
            const std::string extension = entry.path.extension().native();
            if (extension.size() != 4 || !iequals_ascii(extension, ".lua")) return true;
            // Only regular files (or links to them) are read: a pipe or a
            // device named like a script would block or never end. Anything
            // else named so is refused with a warning (a folder so named is
            // still walked as a folder).
            if (!entry.is_file) {
                static_cast<void>(is_file_to_read(entry.path));
                return true;
            }
            const Result<std::string> bytes = read_file_text(entry.path, kScriptFileMaxBytes);
            if (!bytes) return true;
            // A script is text: a NUL byte marks a compiled chunk or some
            // other binary file, which no line of it could be read from.
            if (bytes->find('\0') != std::string::npos) {
                warn_about_file(fmt::format("{}: not a text file", entry.path.string()));
                return true;
            }
            const std::string file_name = entry.path.filename().native();
            std::string name = is_valid_utf8(file_name) && !file_name.empty() ? file_name : "script.lua";
            load_zephlua_script(host, std::move(name), utf8_lossy(*bytes), store);
            return true;
        },
        std::numeric_limits<int>::max());
}

}  // namespace corvane
