// The table of the capture modes' scripts, by row version.
#include "corvane/capture/capture_scripts.hpp"

#include <initializer_list>

namespace corvane {

namespace {

// Pairs a row version with the function that renders it. The script is a plain function pointer,
// so the whole table can be a compile-time constant.
struct ScriptEntry {
    int version = 0;
    // An entry written without a script would give null, the same answer as a version that has no
    // entry.
    CaptureScript script = nullptr;
};

// One entry per built mode: {66, run_showcase_v66}.
constexpr std::initializer_list<ScriptEntry> kScripts = {
    {110, run_showcase_v110},
    {108, run_showcase_v108},
    {106, run_showcase_v106},
    {104, run_showcase_v104},
    {102, run_showcase_v102},
    {100, run_showcase_v100},
    {98, run_showcase_v98},
    {96, run_showcase_v96},
    {94, run_showcase_v94},
    {92, run_showcase_v92},
    {90, run_showcase_v90},
    {88, run_showcase_v88},
    {86, run_showcase_v86},
    {84, run_showcase_v84},
    {82, run_showcase_v82},
    {80, run_showcase_v80},
    {78, run_showcase_v78},
    {76, run_showcase_v76},
    {74, run_showcase_v74},
    {72, run_showcase_v72},
    {70, run_showcase_v70},
    {68, run_showcase_v68},
    {66, run_showcase_v66},
    {64, run_showcase_v64},
    {62, run_showcase_v62},
    {60, run_showcase_v60},
    {58, run_showcase_v58},
    {56, run_showcase_v56},
    {54, run_showcase_v54},
    {52, run_showcase_v52},
    {50, run_showcase_v50},
    {48, run_showcase_v48},
    {46, run_showcase_v46},
    {kFirstShowcaseSet, run_capture_showcase},
    {kScreenshotSet, run_capture_screenshots},
};

}  // namespace

// Scans the entries in order and returns the first match: 66 gives run_showcase_v66. The caller
// must test the result before calling it.
CaptureScript capture_script(int version) {
    for (const ScriptEntry& entry : kScripts)
        if (entry.version == version) return entry.script;
    // No entry has this version, for instance 67.
    return nullptr;
}

}  // namespace corvane
