/*
 * Finds an aircraft's .snd file and reads it, with the GUIDs.txt beside it, into a SoundSet.
 * load_snd reads the bytes and hands the text to parse_snd, which feeds it line by line to an
 * SndParser. The parser keeps the block it is in between lines and adds it to the set when the
 * block's end line arrives. Lines it does not understand are passed over, so only a failure to
 * read the .snd file itself is reported as an error.
 */
#include "corvane/formats/snd.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Finding the file
// ---------------------------------------------------------------------------

std::optional<fs::path> find_snd_file(const fs::path& aircraft_folder, std::string_view stem) {
    const fs::path folder = aircraft_folder / "fmod";
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable folder from throwing; it simply counts
    // as no sound file.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    const fs::path named = folder / fmt::format("{}.snd", stem);
    if (is_file_to_read(named)) return named;
    // Without a file named after the stem, the first regular .snd file in listing order is taken.
    // The extension is compared with its case, so ".SND" does not match.
    for (const DirEntry& e : list_dir_sorted(folder)) {
        if (e.path.extension() != ".snd") continue;
        if (e.is_file) return e.path;
        static_cast<void>(is_file_to_read(e.path));  // refused, and named
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

std::optional<DatarefCondition> parse_sound_condition(std::string_view text) {
    // "ABS_DELTA=sim/speed >= 2.5" sets abs_delta, then splits the rest at ">=" into the dataref
    // "sim/speed" and the threshold 2.5.
    DatarefCondition c;
    std::string_view s = trim(text);
    if (s.starts_with("ABS_DELTA=")) {
        c.abs_delta = true;
        s = trim(s.substr(10));
    } else if (s.starts_with("DELTA=")) {
        c.delta = true;
        s = trim(s.substr(6));
    }

    struct OpText {
        std::string_view text;
        ConditionOp op;
    };
    // The two-character operators must come first. Were "<" tried before "<=", "a <= 5" would
    // split at "<" and leave "= 5", which is not a number.
    static constexpr OpText ops[] = {
        {"<=", ConditionOp::AtMost}, {">=", ConditionOp::AtLeast}, {"!=", ConditionOp::NotEqual},
        {"==", ConditionOp::Equal},  {"<", ConditionOp::Less},     {">", ConditionOp::Greater},
    };
    for (const OpText& o : ops) {
        const auto at = s.find(o.text);
        if (at == std::string_view::npos) continue;
        const std::string_view name = trim(s.substr(0, at));
        const auto threshold = parse_f32(trim(s.substr(at + o.text.size())));
        // The first operator found in table order decides: if its sides are unusable, the others
        // are not tried.
        if (name.empty() || !threshold) return std::nullopt;
        c.dataref = std::string(name);
        c.threshold = *threshold;
        c.op = o.op;
        return c;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The .snd text
// ---------------------------------------------------------------------------

namespace {

// The argument of a prefix keyword: the rest of the line, trimmed.
std::optional<std::string_view> argument(std::string_view line, std::string_view keyword) {
    // No space is required after the keyword. If one keyword begins another, the longer must be
    // tested first or the shorter one takes its lines.
    if (!line.starts_with(keyword)) return std::nullopt;
    return trim(line.substr(keyword.size()));
}

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every token of `text` that reads as a float, in order.
std::vector<float> float_tokens(std::string_view text) {
    std::vector<float> out;
    Words words(text);
    std::string_view w;
    while (words.next(w))
        if (const auto v = parse_f32(w)) out.push_back(*v);
    return out;
}

// Holds at most one open sound space and one open attachment, each set from its begin line to its
// end line. finish() moves the set out, so it must be the last call.
class SndParser {
public:
    void line(std::string_view line);
    SoundSet finish() { return std::move(set_); }  // open blocks are dropped

private:
    void space_line(std::string_view line);
    void attachment_line(std::string_view line);

    SoundSet set_;
    std::optional<SoundSpace> space_;
    std::optional<EventTrigger> attachment_;
};

void SndParser::line(std::string_view raw) {
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') return;

    // Version 0 stands for not read yet. Once it is set to something else, a line of digits is no
    // longer taken as the version.
    if (set_.version == 0 && all_digits(line)) {
        const auto v = parse_u32(line);
        set_.version = v ? *v : 1000;  // only an overflow fails
        return;
    }
    if (line == "DISABLE_LEGACY_ALERT_SOUNDS") {
        set_.disable_legacy_alert_sounds = true;
        return;
    }
    if (const auto bank = argument(line, "REQUIRES_BANK")) {
        if (!bank->empty()) set_.banks.emplace_back(*bank);
        return;
    }
    // Without an open space this end line falls through to attachment_line, where it matches
    // nothing.
    if (line == "END_SOUND_SPACE" && space_) {
        set_.spaces.push_back(*space_);
        space_.reset();
        return;
    }
    // A begin line inside an open space starts over, and the unfinished space is lost.
    if (line == "BEGIN_SOUND_SPACE") {
        space_ = SoundSpace{};
        return;
    }
    // An open space takes all remaining lines, even BEGIN_SOUND_ATTACHMENT, which has no effect
    // there. An attachment already open is untouched and goes on after END_SOUND_SPACE.
    if (space_)
        space_line(line);
    else
        attachment_line(line);
}

void SndParser::space_line(std::string_view line) {
    if (const auto a = argument(line, "SOUND_INDEX")) {
        const auto v = parse_u32(*a);
        space_->sound_index = v ? *v : 0;
    } else if (const auto b = argument(line, "BLEND_DEPTH")) {
        const auto v = parse_f32(*b);
        space_->blend_depth = v ? *v : 0.0f;
    } else if (const auto box = argument(line, "AABB")) {
        const auto nums = float_tokens(*box);
        // Takes the first six numbers and ignores further ones; with fewer, the box stays as it
        // was.
        if (nums.size() >= 6) std::copy_n(nums.begin(), 6, space_->aabb.begin());
    }
}

void SndParser::attachment_line(std::string_view line) {
    if (line == "END_SOUND_ATTACHMENT" && attachment_) {
        set_.triggers.push_back(*attachment_);
        attachment_.reset();
        return;
    }
    if (line == "BEGIN_SOUND_ATTACHMENT") {
        attachment_ = EventTrigger{};
        return;
    }
    // Attachment keywords outside a block have no trigger to fill and are ignored.
    if (!attachment_) return;
    EventTrigger& t = *attachment_;
    if (const auto a = argument(line, "EVENT_NAME")) {
        t.event_name = std::string(*a);
    } else if (const auto b = argument(line, "SNAPSHOT_NAME")) {
        t.snapshot_name = std::string(*b);
    } else if (const auto c = argument(line, "VEH_PART")) {
        t.vehicle_part = std::string(*c);
    } else if (const auto d = argument(line, "VEH_XYZ")) {
        const auto nums = float_tokens(*d);
        if (nums.size() >= 3) t.position = std::array<float, 3>{nums[0], nums[1], nums[2]};
    } else if (const auto e = argument(line, "EVENT_START_COND")) {
        // Repeated lines add up to a list in file order. A condition that can't be parsed is left
        // out, but the trigger is kept.
        if (auto cond = parse_sound_condition(*e)) t.start_conditions.push_back(std::move(*cond));
    } else if (const auto f = argument(line, "EVENT_END_COND")) {
        if (auto cond = parse_sound_condition(*f)) t.end_conditions.push_back(std::move(*cond));
    } else if (line == "EVENT_AUTO_END_FROM_START_COND") {
        t.auto_end_from_start_cond = true;
    } else if (const auto g = argument(line, "PARAM_DREF_IDX")) {
        t.param_dref_index = parse_u64(*g);  // anything unreadable clears it
    }
}

}  // namespace

SoundSet parse_snd(std::string_view text) {
    SndParser parser;
    LineSplitter lines(text, LineBreaks::Any);
    std::string_view line;
    while (lines.next(line)) parser.line(line);
    return parser.finish();
}

Result<SoundSet> load_snd(const fs::path& path) {
    auto bytes = read_file_bytes(path, kSoundSetMaxBytes);
    if (!bytes) return tl::unexpected(bytes.error());
    // The bytes are local to this function, so the set has to own its strings and not refer to the
    // text.
    SoundSet set = parse_snd(utf8_lossy(as_text(*bytes)));
    const fs::path guids = path.parent_path() / "GUIDs.txt";
    // GUIDs.txt is optional: without it, or when it can't be read, the set is still returned.
    if (is_file_to_read(guids)) set.guids = load_guids_txt(guids);
    return set;
}

// ---------------------------------------------------------------------------
// GUIDs.txt
// ---------------------------------------------------------------------------

std::map<std::string, std::string> parse_guids_txt(std::string_view text) {
    // "{1a2b} event:/engine/start" maps the path "event:/engine/start" to the id "{1a2b}", braces
    // included. Only the first white space splits the line, so a path may contain spaces.
    std::map<std::string, std::string> out;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view raw;
    while (lines.next(raw)) {
        const std::string_view line = trim(raw);
        const auto gap = std::find_if(line.begin(), line.end(), is_ascii_space);
        if (gap == line.end()) continue;  // empty, or no white space
        const auto split = static_cast<std::size_t>(gap - line.begin());
        const std::string_view guid = line.substr(0, split);
        const std::string_view path = trim(line.substr(split + 1));
        if (!guid.starts_with('{') || path.empty()) continue;
        // When a path occurs twice, the later line wins.
        out.insert_or_assign(std::string(path), std::string(guid));
    }
    return out;
}

std::map<std::string, std::string> load_guids_txt(const fs::path& path) {
    auto bytes = read_file_bytes(path, kSoundSetMaxBytes);
    // A file that can't be read gives an empty map, the same as one without entries.
    if (!bytes) return {};
    return parse_guids_txt(utf8_lossy(as_text(*bytes)));
}

}  // namespace corvane
