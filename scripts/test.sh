#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite. Tests that need a
# GPU render through Mesa's software driver; window tests run under Xvfb.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
build="$top/build/test"
# Line tables only (-g1): sanitizer reports keep their file and line, and the
# build stays a few gigabytes smaller and links faster.
# lld links the sanitized programs in a third of the time of the default
# linker; there are some ninety of them.
# Sources compile in batches (CORVANE_UNITY, on by default): a third of the
# compile time of one file at a time for the tests.
# The benchmarks are left out: no test runs them, and they measure nothing
# with the sanitizers on; scripts/bench.sh builds them as a Release build.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON -DCORVANE_BUILD_TESTS=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_UNITY=ON
cmake --build "$build"
# Mesa keeps allocations for the life of the process: leak checks off.
# Memory freed stays with the sanitizer's allocator rather than going back to
# the system every five seconds: each return flushed every core's address
# cache, a third of a drawing test's system time. No check is given up; a
# process keeps the memory it once used until it ends.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:allocator_release_to_os_interval_ms=-1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
# Window tests need the X display: no silent fallback to an invisible driver.
export SDL_VIDEODRIVER=x11
# One test per core (nproc follows taskset), so one rasteriser thread per
# test that draws: by default Mesa starts one per core in every such test,
# eight tests of eight threads each on an eight-core machine. (Drawing in the
# test's own thread, LP_NUM_THREADS=0, costs more time than one thread.)
jobs="$(nproc)"
export LP_NUM_THREADS="${LP_NUM_THREADS:-1}"
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
