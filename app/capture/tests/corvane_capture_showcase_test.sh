#!/bin/sh
# The first showcase from the command line, without a display: three PNGs of
# 1600 x 900 and two GIFs of 720 x 405 with 24 frames of 9 cs each, status 0.
#   corvane_capture_showcase_test.sh CORVANE CAPTURE_CHECK DEMO
set -eu
corvane=$1 check=$2 demo=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$corvane" --zephra-dir "$demo" --capture-showcase "$out" 2>"$out.log" || {
    cat "$out.log"; rm -f "$out.log"; exit 1; }
rm -f "$out.log"
cd "$out"
expected="torvik_737_pbr_metal.png: PNG 1600 x 900
torvik_nd_fms_route.png: PNG 1600 x 900
atc_taxi_traffic_ksea.png: PNG 1600 x 900
traffic_and_taxi_live.gif: GIF 720 x 405, 24 frames, delay 9 cs, loop 0 (forever)
touchdown_smoke_and_rain.gif: GIF 720 x 405, 24 frames, delay 9 cs, loop 0 (forever)"
actual=$("$check" torvik_737_pbr_metal.png torvik_nd_fms_route.png atc_taxi_traffic_ksea.png \
    traffic_and_taxi_live.gif touchdown_smoke_and_rain.gif)
test "$actual" = "$expected" || { printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual"; exit 1; }
# Nothing else in the folder.
test "$(ls | wc -l)" -eq 5
