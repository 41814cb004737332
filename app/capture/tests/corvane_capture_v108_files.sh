#!/bin/sh
# The v108 capture from the command line, without a display: exit status 0,
# one "Saved" line per file, and exactly the three 1600 x 900 stills and the
# 720 x 405 GIF of 24 frames at 14 cs, looping forever.
#   corvane_capture_v108_files.sh CORVANE CAPTURE_CHECK DEMO_DIR
set -u
corvane=$1 check=$2 demo=$3
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null \
  "$corvane" --zephra-dir "$demo" --capture-showcase-v108 "$out/v108" >"$out/log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$out/log"
  echo "exit status $status"
  exit 1
fi
cd "$out/v108" || exit 1
expected="ui_v108_zp10_dialogs_live_workflow.gif: GIF 720 x 405, 24 frames, delay 14 cs, loop 0 (forever)
ui_v108_zp10_equipment_failures_1to1.png: PNG 1600 x 900
ui_v108_zp10_weather_dialog_1to1.png: PNG 1600 x 900
ui_v108_zp10_weight_balance_1to1.png: PNG 1600 x 900"
got=$("$check" *) || { printf '%s\n' "$got"; exit 1; }
if [ "$got" != "$expected" ]; then
  printf 'files:\n%s\n' "$got"
  exit 1
fi
saved=$(grep -c ' Saved ui_v108_' "$out/log")
if [ "$saved" -ne 4 ]; then
  cat "$out/log"
  echo "$saved Saved lines"
  exit 1
fi
