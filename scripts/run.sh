#!/usr/bin/env bash
# Installs what is missing, builds a release build and runs Corvane on the
# bundled demo data tree. Extra arguments go to the program.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF
cmake --build "$top/build/release" --target corvane
exec "$top/build/release/bin/corvane" --zephra-dir "$top/demo" "$@"
