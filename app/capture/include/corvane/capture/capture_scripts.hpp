#pragma once
// The capture modes' scripts: one function per mode, each in its own file
// (src/showcase_vNN.cpp, …), named by its row in capture_rows.cpp. A script
// is handed its started run (the set-up of its row done, capture_harness.hpp)
// and writes its outputs in its order; it returns at its first stop.
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/capture_rows.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

// The modes' scripts: Result<void> run_showcase_vNN(CaptureRun& run);
Result<void> run_showcase_v110(CaptureRun& run);
Result<void> run_showcase_v108(CaptureRun& run);
Result<void> run_showcase_v106(CaptureRun& run);
Result<void> run_showcase_v104(CaptureRun& run);
Result<void> run_showcase_v102(CaptureRun& run);  // showcase_v92_v102.hpp
Result<void> run_showcase_v100(CaptureRun& run);
Result<void> run_showcase_v98(CaptureRun& run);
Result<void> run_showcase_v96(CaptureRun& run);
Result<void> run_showcase_v94(CaptureRun& run);
Result<void> run_showcase_v92(CaptureRun& run);
Result<void> run_showcase_v90(CaptureRun& run);  // showcase_v88_v90.hpp
Result<void> run_showcase_v88(CaptureRun& run);  // showcase_v88_v90.hpp
Result<void> run_showcase_v86(CaptureRun& run);  // showcase_v86.hpp
Result<void> run_showcase_v84(CaptureRun& run);  // showcase_v84.hpp
Result<void> run_showcase_v82(CaptureRun& run);  // showcase_v78_v82.hpp
Result<void> run_showcase_v80(CaptureRun& run);  // showcase_v78_v82.hpp
Result<void> run_showcase_v78(CaptureRun& run);  // showcase_v78_v82.hpp
Result<void> run_showcase_v76(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v74(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v72(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v70(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v68(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v66(CaptureRun& run);  // showcase_v66_v76.hpp
Result<void> run_showcase_v64(CaptureRun& run);  // showcase_v64.hpp
Result<void> run_showcase_v62(CaptureRun& run);  // showcase_v62.hpp
Result<void> run_showcase_v60(CaptureRun& run);  // showcase_v60.hpp
Result<void> run_showcase_v58(CaptureRun& run);  // showcase_v58.hpp
Result<void> run_showcase_v56(CaptureRun& run);  // showcase_v56.hpp
Result<void> run_showcase_v54(CaptureRun& run);  // showcase_v54.hpp
Result<void> run_showcase_v52(CaptureRun& run);  // showcase_v52.hpp
Result<void> run_showcase_v50(CaptureRun& run);  // showcase_v50.hpp
Result<void> run_showcase_v48(CaptureRun& run);  // showcase_v48.hpp
Result<void> run_showcase_v46(CaptureRun& run);  // showcase_v46.hpp
Result<void> run_capture_showcase(CaptureRun& run);     // first_showcase.cpp
Result<void> run_capture_screenshots(CaptureRun& run);  // screenshot_set.cpp

// The script of a row's version (CaptureRow::version); null while the mode
// is not built or for a version without a row.
CaptureScript capture_script(int version);

}  // namespace corvane
