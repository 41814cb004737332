// Feeds arbitrary text to the sound-definition and GUID list readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "corvane/formats/snd.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Beyond not crashing, the parsed triggers must hold a rule: every start condition names a
    // dataref and never has both delta and abs_delta set. A breach aborts, which the fuzzer
    // records as a finding.
    const SoundSet set = parse_snd(text);
    for (const EventTrigger& t : set.triggers)
        for (const DatarefCondition& c : t.start_conditions)
            if (c.dataref.empty() || (c.delta && c.abs_delta)) std::abort();
    (void)parse_guids_txt(text);
    (void)parse_sound_condition(text);
    return 0;
}
