#!/usr/bin/env bash
# Rewrites the rendered-picture references (tests/data/golden/*.png of each
# library) from the current GL tests: builds the GL test programs and
# reruns every test labelled gl with CORVANE_UPDATE_GOLDENS=1, on Mesa's
# software rasteriser as the test suite runs them (no display needed: window
# tests are labelled win and live in programs of their own). Look at every
# rewritten picture before committing it (git status shows which changed).
#   scripts/update-goldens.sh [build-dir] [ctest options...]
# The build directory defaults to build/asan (configured as in the brief).
# The byte-exact cockpit-panel rasters have their own script.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build/asan}"
shift || true
if [[ ! -f "$build/build.ninja" ]]; then
  echo "no configured build in $build" >&2
  exit 1
fi
ninja -C "$build" -j3 $(ninja -C "$build" -t targets all | sed -n 's/^\(zph-[a-z]*-gl-tests\):.*/\1/p')
export CORVANE_UPDATE_GOLDENS=1
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
ctest --test-dir "$build" -L gl --output-on-failure "$@"
git -C "$top" status --short -- '*/tests/data/golden/*.png'
