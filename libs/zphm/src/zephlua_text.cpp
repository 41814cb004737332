// Text rules shared by the script loader and the executor: Unicode trimming,
// identifiers, keyword tokens, declaration names and assignment lines.
#include <cstdint>

#include "corvane/formats/text.hpp"
#include "corvane/zphm/zephlua.hpp"
#include "zephlua_internal.hpp"

namespace corvane {

namespace zephlua_detail {

// Splits script text into code points, tokens, names and assignments for the loader and the
// executor. The decoder is the base: token scanning and the identifier test both step through text
// with it, and the name and assignment parsers accept only what the identifier test passes. Parsed
// names and expressions are views into the caller's text, so that text must outlive them.
Decoded decode_utf8(std::string_view s, std::size_t pos) {
    Decoded d;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead byte keeps the defaults, so callers step
        // one byte and try again.
        return d;
    }
    if (pos + len > s.size()) return d;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return d;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Comparing with min rejects overlong forms: bytes C1 81 decode to 0x41, below 0x80.
    // Surrogates and values past 0x10FFFF are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return d;
    return {cp, len, true};
}

namespace {

bool is_ident_char(char32_t c) {
    if (c < 0x80) return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return is_unicode_alnum(c);
}

// Calls `token(text)` for every maximal run of identifier characters.
template <class F>
void for_each_token(std::string_view line, F&& token) {
    std::size_t i = 0, start = std::string_view::npos;
    while (i < line.size()) {
        const Decoded d = decode_utf8(line, i);
        const bool ident = d.ok && is_ident_char(d.cp);
        if (ident && start == std::string_view::npos) start = i;
        // An invalid byte is no identifier character, so it ends a token just as a space does.
        if (!ident && start != std::string_view::npos) {
            token(line.substr(start, i - start));
            start = std::string_view::npos;
        }
        i += d.len;
    }
    if (start != std::string_view::npos) token(line.substr(start));
}

}  // namespace

BlockTokens count_block_tokens(std::string_view line) {
    BlockTokens t;
    // Only whole tokens count, so "elseif" opens nothing and "endpoint" closes nothing. "if x then
    // y() end" gives one opener and one closer, which leaves the caller's depth unchanged.
    for_each_token(line, [&t](std::string_view tok) {
        if (tok == "end") {
            ++t.closers;
        } else if (tok == "if" || tok == "for" || tok == "while" || tok == "function") {
            ++t.openers;
        }
    });
    return t;
}

std::optional<float> parse_number(std::string_view text) { return parse_f32(text); }

}  // namespace zephlua_detail

using namespace zephlua_detail;

bool is_zephlua_identifier(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode_utf8(text, i);
        if (!d.ok || !is_ident_char(d.cp)) return false;
        i += d.len;
    }
    return true;
}

std::size_t count_keyword(std::string_view line, std::string_view keyword) {
    std::size_t n = 0;
    for_each_token(line, [&](std::string_view tok) { n += tok == keyword ? 1 : 0; });
    return n;
}

std::optional<std::string_view> zephlua_name_literal(std::string_view text) {
    const std::size_t open = text.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (name.empty() || name.find('/') == std::string_view::npos) return std::nullopt;
    return name;
}

namespace {

std::string_view drop_local(std::string_view s) {
    // The keyword includes its space, so a name such as "localizer" stays whole.
    if (s.starts_with(kLocalKeyword)) return trim_unicode(s.substr(kLocalKeyword.size()));
    return s;
}

}  // namespace

std::optional<std::string_view> declared_variable_name(std::string_view text) {
    // With "local x = " before the declaration keyword this yields x; "a = b = " leaves "a = b",
    // which is no identifier, so no variable is bound.
    const std::size_t eq = text.rfind('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = drop_local(trim_unicode(text.substr(0, eq)));
    if (!is_zephlua_identifier(name)) return std::nullopt;
    return name;
}

std::optional<std::pair<std::string_view, std::string_view>> split_assignment(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    // Only the first "=" is judged: "a == b" is refused here and "a <= b" by the check below,
    // while "x = a == b" still splits into x and "a == b".
    if (eq + 1 < line.size() && line[eq + 1] == '=') return std::nullopt;
    const char before = line[eq - 1];
    if (before == '<' || before == '>' || before == '~') return std::nullopt;
    const std::string_view target = drop_local(trim_unicode(line.substr(0, eq)));
    if (!is_zephlua_identifier(target) && !parse_indexed_name(target)) return std::nullopt;
    // The expression may be empty, as in "x =", so callers must cope with text that has no value.
    return std::pair{target, trim_unicode(line.substr(eq + 1))};
}

std::optional<std::pair<std::string_view, std::string_view>> parse_indexed_name(std::string_view text) {
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) return std::nullopt;
    // A "[" was found, so back() has a character to read. The size test wants at least one
    // character between the brackets: "a[]" fails with 2 < 3, "a[1]" passes with 3 < 3 false.
    if (text.back() != ']' || text.size() - 1 < open + 2) return std::nullopt;
    const std::string_view name = trim_unicode(text.substr(0, open));
    if (!is_zephlua_identifier(name)) return std::nullopt;
    // Taking the first "[" and the final "]" keeps nested indexes whole: "a[b[1]]" gives a and
    // "b[1]".
    return std::pair{name, trim_unicode(text.substr(open + 1, text.size() - open - 2))};
}

}  // namespace corvane
