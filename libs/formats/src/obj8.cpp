/*
 * Turns OBJ8 text into an ObjModel and blends the animation keys such a model carries. The byte
 * and file loaders both end in the text overload of parse_obj8, which feeds a parser one line at a
 * time and then asks it to finish. Lines that are unrecognised or too short are skipped without an
 * error, so a parse fails only when the text yields neither vertices nor commands. Indices and the
 * draw ranges over them are checked once at the end, because a line may refer to data that comes
 * later in the text.
 */
#include "corvane/formats/obj8.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "obj8_operands.hpp"
#include "range_clamp.hpp"

namespace corvane {

using obj8_detail::Operands;

// ---------------------------------------------------------------------------
// Key frames
// ---------------------------------------------------------------------------

namespace {

// The blend fraction of `value` between two key values, or nothing when the
// pair does not bracket it.
std::optional<float> pair_fraction(float lo, float hi, float value) {
    // Written as a negated test so that a NaN in any of the three values also counts as not
    // bracketed.
    if (!(lo <= value && value <= hi)) return std::nullopt;
    // The floor on the divisor covers two keys with the same value: the fraction becomes 0 rather
    // than 0/0. Normally keys 10 and 20 with value 15 give 5 / 10 = 0.5.
    const float t = (value - lo) / std::max(hi - lo, 1e-6f);
    return std::clamp(t, 0.0f, 1.0f);
}

// Index of the pair (i, i + 1) to blend and its fraction; or the single key
// whose output is the answer (fraction absent).
template <class Key>
std::pair<std::size_t, std::optional<float>> locate_key(std::span<const Key> keys, float value) {
    // The span must not be empty, or this subtraction wraps around; both callers return early for
    // that case. Keys are expected in ascending order of value, as nothing here sorts them.
    const std::size_t last = keys.size() - 1;
    // Values outside the key range hold the nearest end key instead of extrapolating.
    if (value <= keys.front().value) return {0, std::nullopt};
    if (value >= keys.back().value || keys.size() == 1) return {last, std::nullopt};
    for (std::size_t i = 0; i < last; ++i) {
        if (auto t = pair_fraction(keys[i].value, keys[i + 1].value, value)) return {i, t};
    }
    // Reached when no pair brackets the value, as with NaN, which fails every comparison above;
    // the last key is then the answer.
    return {last, std::nullopt};
}

}  // namespace

// Blends x, y and z linearly with one shared fraction. With keys at 0 and 10 whose x is 1 and 3,
// value 2.5 gives a fraction of 0.25 and x = 1 * 0.75 + 3 * 0.25 = 1.5. No keys means no offset.
std::array<float, 3> interpolate_trans_keys(std::span<const ObjTransKey> keys, float value) {
    if (keys.empty()) return {0.0f, 0.0f, 0.0f};
    const auto [i, t] = locate_key(keys, value);
    const ObjTransKey& a = keys[i];
    if (!t) return {a.x, a.y, a.z};
    // Reading i + 1 is in bounds because locate_key returns a fraction only for an index below the
    // last one.
    const ObjTransKey& b = keys[i + 1];
    const float s = *t;
    return {a.x * (1.0f - s) + b.x * s, a.y * (1.0f - s) + b.y * s, a.z * (1.0f - s) + b.z * s};
}

// Angles are blended as plain numbers, with no wrap at a full turn: halfway from 350 to 10 is 180,
// not 0. The loop value of a key block is not applied here, so a caller that wants looping must
// reduce the value first.
float interpolate_rotate_keys(std::span<const ObjRotateKey> keys, float value) {
    if (keys.empty()) return 0.0f;
    const auto [i, t] = locate_key(keys, value);
    if (!t) return keys[i].angle;
    return keys[i].angle + (keys[i + 1].angle - keys[i].angle) * *t;
}

// ---------------------------------------------------------------------------
// Commands and model queries
// ---------------------------------------------------------------------------

std::string ObjCommand::tooltip() const {
    if (const auto* m = get<ObjManip>()) return manip_tooltip(*m);
    return "control";
}

// Returns copies of the manipulator commands in file order, leaving out the none kind. Of several
// with the same name only the first is kept, even if their other settings differ.
std::vector<ObjCommand> ObjModel::manipulators() const {
    std::vector<ObjCommand> out;
    std::unordered_set<std::string_view> seen;
    for (const ObjCommand& c : commands) {
        const auto* m = c.get<ObjManip>();
        if (!m || m->is_none()) continue;
        if (seen.insert(m->name()).second) out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

namespace {

enum class Kw {
    Vt, Idx, Tris, PointCounts, Texture, TextureLit, TextureNormal, Specular, NormalMetalness,
    Cockpit, CockpitRegion, NoCockpit, DrawEnable, DrawDisable,
    AnimBegin, AnimEnd, AnimTrans, AnimRotate, AnimHide, AnimShow,
    TransBegin, TransKey, TransEnd, RotateBegin, RotateKey, RotateEnd, KeyframeLoop,
    LightNamed, LightCustom,
    Unknown,
};

struct KwEntry {
    std::string_view name;
    Kw kw;
};

// The geometry keywords come first: they make up almost every line.
constexpr std::array<KwEntry, 30> kObj8Keywords{{
    {"VT", Kw::Vt},
    {"IDX10", Kw::Idx},
    {"IDX", Kw::Idx},
    {"TRIS", Kw::Tris},
    {"POINT_COUNTS", Kw::PointCounts},
    {"TEXTURE", Kw::Texture},
    {"TEXTURE_LIT", Kw::TextureLit},
    {"TEXTURE_NORMAL", Kw::TextureNormal},
    {"GLOBAL_specular", Kw::Specular},
    {"NORMAL_METALNESS", Kw::NormalMetalness},
    {"ATTR_cockpit", Kw::Cockpit},
    {"ATTR_cockpit_region", Kw::CockpitRegion},
    {"ATTR_no_cockpit", Kw::NoCockpit},
    {"ATTR_draw_enable", Kw::DrawEnable},
    {"ATTR_draw_disable", Kw::DrawDisable},
    {"ANIM_begin", Kw::AnimBegin},
    {"ANIM_end", Kw::AnimEnd},
    {"ANIM_trans", Kw::AnimTrans},
    {"ANIM_rotate", Kw::AnimRotate},
    {"ANIM_hide", Kw::AnimHide},
    {"ANIM_show", Kw::AnimShow},
    {"ANIM_trans_begin", Kw::TransBegin},
    {"ANIM_trans_key", Kw::TransKey},
    {"ANIM_trans_end", Kw::TransEnd},
    {"ANIM_rotate_begin", Kw::RotateBegin},
    {"ANIM_rotate_key", Kw::RotateKey},
    {"ANIM_rotate_end", Kw::RotateEnd},
    {"ANIM_keyframe_loop", Kw::KeyframeLoop},
    {"LIGHT_NAMED", Kw::LightNamed},
    {"LIGHT_CUSTOM", Kw::LightCustom},
}};

// Length first, then the characters.
Kw classify(std::string_view word) {
    // Cheap rejection before the table scan. The lower bound must stay at 2 for VT to match, and a
    // longer keyword added to the table must still fit the upper bound.
    if (word.size() < 2 || word.size() > 36) return Kw::Unknown;
    for (const KwEntry& e : kObj8Keywords)
        if (e.name.size() == word.size() && e.name == word) return e.kw;
    // Unknown is not the end for a line: the parser still offers it to parse_manip_line.
    return Kw::Unknown;
}

// An operand that is absent and one spelled "none" both mean the animation has no dataref. The
// match is exact, so other capitalisation is taken as a name.
std::optional<std::string> optional_dataref(const Operands& o, std::size_t i) {
    if (o.count <= i || o.word[i] == "none") return std::nullopt;
    return o.text(i);
}

// Holds the state for one text: call line for each line in order, then finish once, which moves
// the model out.
class Obj8Parser {
public:
    explicit Obj8Parser(std::size_t text_bytes) : text_bytes_(text_bytes) {}

    void line(std::string_view line);
    std::optional<ObjModel> finish();

private:
    void vertex(Words& words);
    void index_list(Words& words);
    void point_counts(const Operands& o);
    void texture(std::optional<std::string>& slot, const Words& words);
    void command(ObjCommand::Kind kind) { m_.commands.push_back(ObjCommand{std::move(kind)}); }
    void make_ranges_safe();

    // Size of the whole text, used only to cap how much memory a POINT_COUNTS line can reserve.
    std::size_t text_bytes_;
    ObjModel m_;
    // Key blocks being collected. They become commands only at their end line, so a block takes
    // its place in the command order where it closes. The two are independent and may be open
    // together.
    std::optional<ObjCommand::TranslateKeys> pending_trans_;
    std::optional<ObjCommand::RotateKeys> pending_rotate_;
};

// Stores a vertex only if all eight numbers parse; otherwise the line adds nothing. Further words
// are ignored. The last coordinate is flipped, so 0.25 in the text is stored as 0.75.
void Obj8Parser::vertex(Words& words) {
    std::array<float, 8> v{};
    std::string_view w;
    for (float& f : v) {
        if (!words.next(w)) return;
        const auto p = parse_f32(w);
        if (!p) return;
        f = *p;
    }
    m_.vertices.push_back(ObjVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], 1.0f - v[7]});
}

// Serves both IDX and IDX10 and takes as many numbers as the line has, without holding IDX10 to
// ten. Words that do not parse are passed over.
void Obj8Parser::index_list(Words& words) {
    std::string_view w;
    while (words.next(w))
        if (const auto i = parse_u32(w)) m_.indices.push_back(*i);
}

// Uses the first and fourth counts only. For a text of 1800 bytes, at most 100 vertices and 900
// indices are reserved, whatever the line claims.
void Obj8Parser::point_counts(const Operands& o) {
    if (o.count < 4) return;
    // Only a hint: never reserve more than the text could hold. A vertex line
    // takes at least 18 bytes ("VT" and eight one-digit numbers), an index
    // at least 2 (a digit and a separator).
    if (const auto nv = parse_u64(o.word[0])) m_.vertices.reserve(std::min<std::uint64_t>(*nv, text_bytes_ / 18));
    if (const auto ni = parse_u64(o.word[3])) m_.indices.reserve(std::min<std::uint64_t>(*ni, text_bytes_ / 2));
}

// Takes the rest of the line as a whole, so a file name with spaces stays in one piece. An empty
// name leaves the earlier value in place.
void Obj8Parser::texture(std::optional<std::string>& slot, const Words& words) {
    const std::string_view rest = trim(words.rest());
    if (!rest.empty()) slot = std::string(rest);
}

void Obj8Parser::line(std::string_view raw) {
    const std::string_view text = trim(raw);
    if (text.empty() || text.front() == '#') return;
    Words words(text);
    std::string_view keyword;
    words.next(keyword);

    const Kw kw = classify(keyword);
    // Geometry and texture lines read their operands straight from the line.
    switch (kw) {
    case Kw::Vt: return vertex(words);
    case Kw::Idx: return index_list(words);
    case Kw::Texture: return texture(m_.texture, words);
    case Kw::TextureLit: return texture(m_.texture_lit, words);
    case Kw::TextureNormal: return texture(m_.texture_normal, words);
    default: break;
    }

    // Built after the keyword has been read, so word[0] is the first operand. Doing it only here
    // spares the frequent geometry lines the work.
    const Operands o(words);
    const std::size_t n = o.count;
    switch (kw) {
    case Kw::Tris: {
        if (n < 2) return;
        const auto off = parse_u32(o.word[0]);
        const auto cnt = parse_u32(o.word[1]);
        if (off && cnt) command(ObjCommand::Tris{*off, *cnt});
        return;
    }
    case Kw::PointCounts: return point_counts(o);
    // The value is limited to 0 to 2, and a later line replaces an earlier one.
    case Kw::Specular:
        if (n >= 1)
            if (const auto v = parse_f32(o.word[0])) m_.specular = clamp_in_range(*v, 0.0f, 2.0f);
        return;
    case Kw::NormalMetalness: m_.normal_metalness = true; return;
    case Kw::Cockpit:
    // A region is treated like the plain cockpit attribute; its operands are not kept.
    case Kw::CockpitRegion: return command(ObjCommand::Cockpit{true});
    case Kw::NoCockpit: return command(ObjCommand::Cockpit{false});
    case Kw::DrawEnable: return command(ObjCommand::Draw{true});
    case Kw::DrawDisable: return command(ObjCommand::Draw{false});
    case Kw::AnimBegin: return command(ObjCommand::AnimBegin{});
    case Kw::AnimEnd: return command(ObjCommand::AnimEnd{});
    // Eight numbers are required; the dataref in ninth place is optional.
    case Kw::AnimTrans:
        if (n < 8) return;
        return command(ObjCommand::Translate{o.f32(0), o.f32(1), o.f32(2), o.f32(3), o.f32(4), o.f32(5), o.f32(6),
                                             o.f32(7), optional_dataref(o, 8)});
    case Kw::AnimRotate:
        if (n < 7) return;
        return command(ObjCommand::Rotate{o.f32(0), o.f32(1), o.f32(2), o.f32(3), o.f32(4), o.f32(5), o.f32(6),
                                          optional_dataref(o, 7)});
    case Kw::AnimHide:
        if (n < 3) return;
        return command(ObjCommand::Hide{o.f32(0), o.f32(1), o.text(2)});
    case Kw::AnimShow:
        if (n < 3) return;
        return command(ObjCommand::Show{o.f32(0), o.f32(1), o.text(2)});
    case Kw::TransBegin:
        if (n < 1) return;
        // Opening a block replaces one that is still open, along with the keys it had collected.
        pending_trans_ = ObjCommand::TranslateKeys{o.text(0), {}, std::nullopt};
        return;
    case Kw::TransKey:
        if (n < 4 || !pending_trans_) return;
        pending_trans_->keys.push_back(ObjTransKey{o.f32(0), o.f32(1), o.f32(2), o.f32(3)});
        return;
    case Kw::TransEnd:
        if (!pending_trans_) return;
        command(std::move(*pending_trans_));
        // The reset is needed because a moved-from optional still holds a value; without it a
        // stray key or second end line would act on the spent block.
        pending_trans_.reset();
        return;
    case Kw::RotateBegin:
        if (n < 4) return;
        // The text gives the three axis numbers first and the dataref fourth, while the command
        // stores the dataref first.
        pending_rotate_ = ObjCommand::RotateKeys{o.text(3), o.f32(0), o.f32(1), o.f32(2), {}, std::nullopt};
        return;
    case Kw::RotateKey:
        if (n < 2 || !pending_rotate_) return;
        pending_rotate_->keys.push_back(ObjRotateKey{o.f32(0), o.f32(1)});
        return;
    case Kw::RotateEnd:
        if (!pending_rotate_) return;
        command(std::move(*pending_rotate_));
        pending_rotate_.reset();
        return;
    case Kw::KeyframeLoop: {
        if (n < 1) return;
        const auto v = parse_f32(o.word[0]);
        if (!v) return;
        // A loop line applies to a block that is still open, and the rotation block wins if both
        // are. Outside any block it does nothing.
        if (pending_rotate_)
            pending_rotate_->loop = *v;
        else if (pending_trans_)
            pending_trans_->loop = *v;
        return;
    }
    case Kw::LightNamed:
        if (n < 4) return;
        return command(ObjCommand::LightNamed{o.text(0), o.f32(1), o.f32(2), o.f32(3)});
    case Kw::LightCustom:
        if (n < 8) return;
        return command(ObjCommand::LightCustom{o.f32(0), o.f32(1), o.f32(2), clamp_in_range(o.f32(3), 0.0f, 1.0f),
                                               clamp_in_range(o.f32(4), 0.0f, 1.0f), clamp_in_range(o.f32(5), 0.0f, 1.0f),
                                               clamp_in_range(o.f32(6), 0.0f, 1.0f),
                                               clamp_in_range(o.f32(7, 0.08f), 0.08f, 4.0f)});
    case Kw::Unknown:
        if (auto manip = obj8_detail::parse_manip_line(keyword, o)) command(std::move(*manip));
        return;
    default: return;
    }
}

// Ensures that each remaining index names an existing vertex and each remaining Tris command stays
// within the index list. Indices must be settled first, since the command check depends on their
// final number.
void Obj8Parser::make_ranges_safe() {
    auto& idx = m_.indices;
    const std::size_t nv = m_.vertices.size();
    if (nv == 0) {
        // With no vertices not even index 0 is valid, so the list is emptied, and the check below
        // then drops every Tris command with a nonzero count.
        idx.clear();
    } else {
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const std::size_t end = std::min(t + 3, idx.size());
            const bool bad = std::any_of(idx.begin() + static_cast<std::ptrdiff_t>(t),
                                         idx.begin() + static_cast<std::ptrdiff_t>(end),
                                         [nv](std::uint32_t i) { return i >= nv; });
            // A bad group is overwritten rather than erased, because erasing would shift the
            // offsets stored in Tris commands. With 4 vertices, 0 1 9 becomes 0 0 0, a triangle
            // without area. A short last group is handled the same way.
            if (bad) std::fill(idx.begin() + static_cast<std::ptrdiff_t>(t), idx.begin() + static_cast<std::ptrdiff_t>(end), 0u);
        }
    }
    const std::uint64_t ni = idx.size();
    std::erase_if(m_.commands, [ni](const ObjCommand& c) {
        const auto* tris = c.get<ObjCommand::Tris>();
        // Added in 64 bits, as offset 4294967295 plus count 1 would wrap to 0 in 32 bits and pass.
        // With 6 indices, offset 3 and count 3 is kept, while count 4 is dropped.
        return tris && std::uint64_t{tris->offset} + tris->count > ni;
    });
}

// Textures, indices or attributes alone do not make a model. One that passes this test may still
// come back with no commands, if all it had were Tris ranges out of bounds.
std::optional<ObjModel> Obj8Parser::finish() {
    // Blocks still open at the end are discarded with the parser. Emptiness
    // is judged on what the text gave, before bad ranges are dropped.
    if (m_.vertices.empty() && m_.commands.empty()) return std::nullopt;
    make_ranges_safe();
    return std::move(m_);
}

}  // namespace

std::optional<ObjModel> parse_obj8(std::string_view text) {
    Obj8Parser parser(text.size());
    // Splitting at LF alone is much faster; it gives the same lines when the
    // text holds no CR.
    const bool has_cr = text.find('\r') != std::string_view::npos;
    LineSplitter lines(text, has_cr ? LineBreaks::Any : LineBreaks::Lf);
    std::string_view line;
    while (lines.next(line)) parser.line(line);
    return parser.finish();
}

std::optional<ObjModel> parse_obj8(std::span<const std::byte> bytes) {
    const std::string_view raw = as_text(bytes);
    if (is_valid_utf8(raw)) return parse_obj8(raw);
    // The repaired text only has to last for this call: a temporary lives until the end of the
    // full expression, which covers the whole parse.
    return parse_obj8(std::string_view(utf8_lossy(raw)));
}

// Read errors are passed on unchanged; a file that was read but holds no vertices or commands gets
// an error of its own, naming the path.
Result<ObjModel> load_obj8(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path, kObjFileMaxBytes);
    if (!bytes) return tl::unexpected(bytes.error());
    auto model = parse_obj8(std::span<const std::byte>(*bytes));
    if (!model) return fail(fmt::format("{}: empty OBJ8 object", path.string()));
    return std::move(*model);
}

}  // namespace corvane
