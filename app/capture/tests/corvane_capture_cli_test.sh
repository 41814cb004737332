#!/usr/bin/env bash
# Capture modes from the command line, without a display, on the software
# GPU:
#   corvane_capture_cli_test.sh v46-garbled CORVANE DEMO
#     A demo copy whose 737 file is garbled, with the screenshot set asked
#     for first: v46 runs (it comes first in the dispatch order) and stops
#     with status 101 and "parse Torvik b738.acf: <error>".
#   corvane_capture_cli_test.sh v52-files CORVANE DEMO CAPTURE_CHECK
#     v52 on the demo tree writes two 1600 × 900 PNGs and two 720 × 405
#     GIFs of 24 frames at 8 and 9 hundredths, looping, with one "Saved"
#     record each, and ends with status 0.
set -u
what="$1"
corvane="$2"
demo="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

case "$what" in
v46-garbled)
  cp -r "$demo" "$work/demo"
  printf 'not an aircraft file' > "$work/demo/Aircraft/Heavy Metal/B737-800X/b738.acf"
  "$corvane" --zephra-dir "$work/demo" --capture-screenshots "$work/S" --capture-showcase-v46 "$work/V" \
    2>"$work/log" >/dev/null
  status=$?
  if [ "$status" -ne 101 ] || ! grep -qx 'parse Torvik b738.acf: invalid .acf format' "$work/log"; then
    echo "status $status"; cat "$work/log"; exit 1
  fi
  if [ -e "$work/S" ] || [ -n "$(ls -A "$work/V")" ]; then
    echo "files were written"; exit 1
  fi
  ;;
v52-files)
  check="$4"
  out="$work/out"
  "$corvane" --zephra-dir "$demo" --capture-showcase-v52 "$out" 2>"$work/log" >/dev/null
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "status $status"; cat "$work/log"; exit 1
  fi
  "$check" "$out/ksea_runway_16l_numbers.png" "$out/ksea_night_city_overview.png" \
    "$out/seattle_night_highway_traffic.gif" "$out/cl415_puget_sound_spray.gif" > "$work/check" || exit 1
  printf '%s\n' \
    "$out/ksea_runway_16l_numbers.png: PNG 1600 x 900" \
    "$out/ksea_night_city_overview.png: PNG 1600 x 900" \
    "$out/seattle_night_highway_traffic.gif: GIF 720 x 405, 24 frames, delay 8 cs, loop 0 (forever)" \
    "$out/cl415_puget_sound_spray.gif: GIF 720 x 405, 24 frames, delay 9 cs, loop 0 (forever)" > "$work/expected"
  diff "$work/expected" "$work/check" || exit 1
  saved="$(grep -c ' Saved ' "$work/log")"
  if [ "$saved" -ne 4 ] || [ "$(ls "$out" | wc -l)" -ne 4 ]; then
    echo "$saved Saved records"; ls "$out"; cat "$work/log"; exit 1
  fi
  ;;
*)
  echo "unknown check $what"; exit 2 ;;
esac
