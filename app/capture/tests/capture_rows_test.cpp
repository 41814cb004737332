// The capture rows' texts, written out as the program has always shown
// them: the option, the GPU device's label, the stop text without a GPU
// adapter and the stop text when the output folder can't be made.
#include <array>
#include <string_view>

#include <gtest/gtest.h>

#include "corvane/capture/capture_rows.hpp"

namespace corvane {
namespace {

struct RowTexts {
    int version = 0;
    std::string_view option;
    std::string_view device_label;
    std::string_view adapter_failure;
    std::string_view folder_failure;
};

// Every row in the dispatch order.
constexpr std::array<RowTexts, 35> kRowTexts = {{
    {110, "capture-showcase-v110", "corvane_showcase_v110", "No GPU adapter found for v11.0 showcase", "create v110 showcase dir"},
    {108, "capture-showcase-v108", "corvane_showcase_v108", "No GPU adapter found for v10.8 showcase", "create v108 showcase dir"},
    {106, "capture-showcase-v106", "corvane_showcase_v106", "No GPU adapter found for v10.6 showcase", "create v106 showcase dir"},
    {104, "capture-showcase-v104", "corvane_showcase_v104", "No GPU adapter found for v10.4 showcase", "create v104 showcase dir"},
    {102, "capture-showcase-v102", "corvane_showcase_v102", "No GPU adapter found for v10.2 showcase", "create v102 showcase dir"},
    {100, "capture-showcase-v100", "corvane_showcase_v100", "No GPU adapter found for v10.0 showcase", "create v100 showcase dir"},
    {98, "capture-showcase-v98", "corvane_showcase_v98", "No GPU adapter found for v9.8 showcase", "create v98 showcase dir"},
    {96, "capture-showcase-v96", "corvane_showcase_v96", "No GPU adapter found for v9.6 showcase", "create v96 showcase dir"},
    {94, "capture-showcase-v94", "corvane_showcase_v94", "No GPU adapter found for v9.4 showcase", "create v94 showcase dir"},
    {92, "capture-showcase-v92", "corvane_showcase_v92", "No GPU adapter found for v9.2 showcase", "create v92 showcase dir"},
    {90, "capture-showcase-v90", "corvane_showcase_v90", "No GPU adapter found for v9.0 showcase", "create v90 showcase dir"},
    {88, "capture-showcase-v88", "corvane_showcase_v88", "No GPU adapter found for v8.8 showcase", "create v88 showcase dir"},
    {86, "capture-showcase-v86", "corvane_showcase_v86", "No GPU adapter found for v8.6 showcase", "create v86 showcase dir"},
    {84, "capture-showcase-v84", "corvane_showcase_v84", "No GPU adapter found for v8.4 showcase", "create v84 showcase dir"},
    {82, "capture-showcase-v82", "corvane_showcase_v82", "No GPU adapter found for v8.2 showcase", "create v82 showcase dir"},
    {80, "capture-showcase-v80", "corvane_showcase_v80", "No GPU adapter found for v8.0 showcase", "create v80 showcase dir"},
    {78, "capture-showcase-v78", "corvane_showcase_v78", "No GPU adapter found for v7.8 showcase", "create v78 showcase dir"},
    {76, "capture-showcase-v76", "corvane_showcase_v76", "No GPU adapter found for v7.6 showcase", "create v76 showcase dir"},
    {74, "capture-showcase-v74", "corvane_showcase_v74", "No GPU adapter found for v7.4 showcase", "create v74 showcase dir"},
    {72, "capture-showcase-v72", "corvane_showcase_v72", "No GPU adapter found for v7.2 showcase", "create v72 showcase dir"},
    {70, "capture-showcase-v70", "corvane_showcase_v70", "No GPU adapter found for v7.0 showcase", "create v70 showcase dir"},
    {68, "capture-showcase-v68", "corvane_showcase_v68", "No GPU adapter found for v6.8 showcase", "create v68 showcase dir"},
    {66, "capture-showcase-v66", "corvane_showcase_v66", "No GPU adapter found for v6.6 showcase", "create v66 showcase dir"},
    {64, "capture-showcase-v64", "corvane_showcase_v64", "No GPU adapter found for v6.4 showcase", "create v64 showcase dir"},
    {62, "capture-showcase-v62", "corvane_showcase_v62", "No GPU adapter found for v6.2 showcase", "create v62 showcase dir"},
    {60, "capture-showcase-v60", "corvane_showcase_v60", "No GPU adapter found for v6.0 showcase", ""},
    {58, "capture-showcase-v58", "corvane_showcase_v58", "No GPU adapter found for v5.8 showcase", ""},
    {56, "capture-showcase-v56", "corvane_showcase_v56", "No GPU adapter found for v5.6 showcase", ""},
    {54, "capture-showcase-v54", "corvane_showcase_v54", "No GPU adapter found for v5.4 showcase", ""},
    {52, "capture-showcase-v52", "corvane_showcase_v52", "No GPU adapter found for v5.2 showcase", ""},
    {50, "capture-showcase-v50", "corvane_showcase_v50", "No GPU adapter found for v5.0 showcase", ""},
    {48, "capture-showcase-v48", "corvane_showcase_v48", "No GPU adapter found for v4.8 showcase", ""},
    {46, "capture-showcase-v46", "corvane_showcase_v46", "No GPU adapter found for v4.6 showcase", ""},
    {kFirstShowcaseSet, "capture-showcase", "corvane_showcase", "No GPU adapter found for showcase capture", ""},
    {kScreenshotSet, "capture-screenshots", "corvane_headless", "No GPU adapter found for headless screenshots", ""},
}};

TEST(CaptureRows, TextsAsEverShown) {
    ASSERT_EQ(kCaptureRows.size(), kRowTexts.size());
    for (std::size_t i = 0; i < kRowTexts.size(); ++i) {
        const RowTexts& want = kRowTexts[i];
        const CaptureRow& row = kCaptureRows[i];
        SCOPED_TRACE(want.option);
        EXPECT_EQ(row.version, want.version);
        EXPECT_EQ(row.option, want.option);
        EXPECT_EQ(row.device_label, want.device_label);
        EXPECT_EQ(row.adapter_failure, want.adapter_failure);
        EXPECT_EQ(row.folder_failure, want.folder_failure);
    }
}

}  // namespace
}  // namespace corvane
