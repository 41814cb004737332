#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (every library instrumented for coverage) and
# runs each target from its seed corpus.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [JOBS] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 60; JOBS (targets run at once) to 1; with no
# TARGET every fuzz/<name>_fuzz.cpp runs. The seeds in fuzz/corpus/<name> are
# read, never written: new inputs go to build/fuzz/corpus/<name> and crashing
# inputs to build/fuzz/artifacts/<name>/. FUZZ_BUILD_JOBS (default 3) sets
# the build's parallelism. Exits 1 when a target found a crash.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
jobs="${2:-1}"
shift $(( $# > 2 ? 2 : $# ))
build="$top/build/fuzz"

# clang and its libFuzzer runtime, installed only when missing (not part of
# the regular set-up).
fuzzer_lib() {
  command -v clang++ >/dev/null && echo "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
}
if [ ! -f "$(fuzzer_lib)" ]; then
  echo "Installing clang and its libFuzzer runtime"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
  [ -f "$(fuzzer_lib)" ] || { echo "libFuzzer runtime not found after installing clang" >&2; exit 2; }
fi
"$top/scripts/install-deps.sh"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$top"/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" _fuzz.cpp)"
    targets+=("$name")
  done
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCORVANE_SANITIZE=ON -DCORVANE_LIBFUZZER=ON -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
ninja -C "$build" -j "${FUZZ_BUILD_JOBS:-3}" "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local name="$1" work="$build/corpus/$1" art="$build/artifacts/$1" log="$build/logs/$1.log"
  mkdir -p "$work" "$art" "$(dirname "$log")"
  local status=0
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$art/" "$work" "$top/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  local execs cov
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  if [ "$status" -eq 0 ]; then
    printf '%-14s ok     %12s runs  cov %s\n' "$name" "${execs:-?}" "${cov:-?}"
  else
    printf '%-14s FAILED %12s runs  cov %s  (log %s, inputs in %s)\n' "$name" "${execs:-?}" "${cov:-?}" "$log" "$art"
  fi
  return "$status"
}
export -f run_one
export build top seconds

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
if printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}; then
  echo "No crashes found."
else
  echo "Crashes found: see the logs and inputs named above." >&2
  exit 1
fi
