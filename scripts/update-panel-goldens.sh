#!/usr/bin/env bash
# Rewrites the byte-exact references of the CPU-drawn cockpit panel
# (libs/panel/tests/data/panel/*.png) from the current code: every test
# named PanelGolden.* or HeadingCard.* runs with CORVANE_UPDATE_GOLDENS=1. Look at each
# rewritten picture before committing it. References are made with
# Debian 12's libm (sin and cos feed the rotated blits and needles).
#
# Usage: scripts/update-panel-goldens.sh [build-dir]   (default: build/asan)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build/asan}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON
fi
cmake --build "$build" --target zph-panel-tests -- -j3
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The program runs as a few ctest shards: run the references' tests directly.
CORVANE_UPDATE_GOLDENS=1 "$build/bin/zph-panel-tests" --gtest_filter='PanelGolden.*:HeadingCard.*'
git -C "$top" status --short -- libs/panel/tests/data/panel
