#pragma once
// Sound definitions of an aircraft: the .snd file in the "fmod" folder beside
// the .acf file, and the GUIDs.txt list next to it. Banks and events are only
// named; nothing is played here.
//
//   1100                                    first digit-only line: version
//   REQUIRES_BANK Master.bank               prefix keywords: the argument is
//   DISABLE_LEGACY_ALERT_SOUNDS             the rest of the line, trimmed
//   BEGIN_SOUND_SPACE                       a sound space
//   SOUND_INDEX 0
//   BLEND_DEPTH 0.5
//   AABB -1 -1 -2 1 1 2
//   END_SOUND_SPACE
//   BEGIN_SOUND_ATTACHMENT                  an event trigger
//   EVENT_NAME /engine/start
//   VEH_XYZ 0 0.2 -1.5
//   EVENT_START_COND sim/flightmodel/engine/ENGN_running[0] > 0.5
//   EVENT_END_COND DELTA=sim/cockpit2/controls/flap_ratio == 0
//   EVENT_AUTO_END_FROM_START_COND
//   END_SOUND_ATTACHMENT
//
// Lines end at LF, CR LF or a lone CR and are trimmed; empty lines and lines
// starting with "#" are skipped; keywords are case-sensitive. Unknown lines,
// unparsable numbers and blocks never closed are skipped silently.
//
//   GUIDs.txt:  {0f1e2d3c-...} /engine/start     braced GUID, white space, event path
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// The comparison of a condition, one byte: 0 "<", 1 "<=", 2 ">", 3 ">=",
// 4 "==", 5 "!=" (equality within 1e-4).
enum class ConditionOp : std::uint8_t { Less = 0, AtMost = 1, Greater = 2, AtLeast = 3, Equal = 4, NotEqual = 5 };

// One comparison against a dataref, "[DELTA=|ABS_DELTA=]name op threshold".
struct DatarefCondition {
    std::string dataref;  // trimmed, never empty
    float threshold = 0.0f;
    bool delta = false;      // compare the change since the previous frame
    bool abs_delta = false;  // compare the absolute change; never both flags
    ConditionOp op = ConditionOp::Less;
    bool operator==(const DatarefCondition&) const = default;
};

// One BEGIN_SOUND_SPACE ... END_SOUND_SPACE block.
struct SoundSpace {
    std::uint32_t sound_index = 0;
    float blend_depth = 0.0f;
    std::array<float, 6> aabb{};  // the AABB numbers in the order written
    bool operator==(const SoundSpace&) const = default;
};

// One BEGIN_SOUND_ATTACHMENT ... END_SOUND_ATTACHMENT block.
struct EventTrigger {
    std::optional<std::string> event_name;
    std::vector<DatarefCondition> start_conditions;
    std::vector<DatarefCondition> end_conditions;
    bool auto_end_from_start_cond = false;
    std::optional<std::string> snapshot_name;
    std::optional<std::string> vehicle_part;
    std::optional<std::array<float, 3>> position;  // VEH_XYZ
    std::optional<std::uint64_t> param_dref_index;
    bool operator==(const EventTrigger&) const = default;
};

struct SoundSet {
    std::vector<std::string> banks;            // REQUIRES_BANK, file order, never empty texts
    std::vector<SoundSpace> spaces;            // completed blocks, file order
    std::vector<EventTrigger> triggers;        // completed blocks, file order
    std::map<std::string, std::string> guids;  // event path -> GUID text, from GUIDs.txt
    std::uint32_t version = 0;                 // 0 when the file has no version line
    bool disable_legacy_alert_sounds = false;

    bool operator==(const SoundSet&) const = default;
};

// The .snd file of an aircraft: in `aircraft_folder`/fmod the file "<stem>.snd",
// else the first file (sorted by name) whose extension is exactly ".snd";
// nothing when the folder is missing or holds none.
std::optional<std::filesystem::path> find_snd_file(const std::filesystem::path& aircraft_folder,
                                                   std::string_view stem);

// Parses .snd text; `guids` stays empty. Never fails.
SoundSet parse_snd(std::string_view text);

// One condition text; nothing when it has no operator, an empty name or a
// threshold that is not a number. Operators are tried in the order "<=",
// ">=", "!=", "==", "<", ">"; the first that occurs is split at its first
// occurrence.
std::optional<DatarefCondition> parse_sound_condition(std::string_view text);

// GUIDs.txt text or file: event path -> GUID; a later line with the same path
// wins. An unreadable file gives an empty map.
std::map<std::string, std::string> parse_guids_txt(std::string_view text);
std::map<std::string, std::string> load_guids_txt(const std::filesystem::path& path);

// Reads and parses a .snd file (the read error is the only failure), then
// reads "GUIDs.txt" from the same folder when it is there.
Result<SoundSet> load_snd(const std::filesystem::path& path);

}  // namespace corvane
