#!/usr/bin/env bash
# Installs what is missing and builds the Google Benchmark programs (bench/)
# in a Release build, build/release/bin/bench_*. The test command leaves them
# out. Run one with, for example, build/release/bin/bench_fdm_step.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=ON
targets="$(cd "$top/bench" && ls *_bench.cpp | sed 's/^/bench_/; s/_bench\.cpp$//')"
# shellcheck disable=SC2086
cmake --build "$top/build/release" --target $targets
