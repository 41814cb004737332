#!/usr/bin/env bash
# Capture modes from the command line, without a display, on the software
# GPU:
#   corvane_capture_cli_test.sh v46-garbled CORVANE DEMO
#     A demo copy whose 737 file is garbled, with the screenshot set asked
#     for first: v46 runs (it comes first in the dispatch order) and stops
#     with status 101 and "parse Torvik b738.acf: <error>".
#   corvane_capture_cli_test.sh files CORVANE DEMO CAPTURE_CHECK OPTION LINE...
#     The capture OPTION ("capture-showcase-v52") on the demo tree ends with
#     status 0 having written exactly the files the LINEs describe, as
#     capture_check prints them ("a.png: PNG 1600 x 900", "b.gif: GIF 720 x
#     405, 24 frames, delay 8 cs, loop 0 (forever)"), with one "Saved"
#     record each.
#   corvane_capture_cli_test.sh folders CORVANE DEMO OPTION...
#     Each capture OPTION ("capture-screenshots") given an empty folder
#     name, a dangling symbolic link and a folder under a file ends with
#     status 101, its last line naming the option and the folder
#     ("[create vNN showcase dir: ]--OPTION: output folder "FOLDER": ..."),
#     and nothing is written: not in the working folder, not at the link's
#     target.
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
files)
  check="$4"
  option="$5"
  shift 5
  out="$work/out"
  "$corvane" --zephra-dir "$demo" "--$option" "$out" 2>"$work/log" >/dev/null
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "status $status"; cat "$work/log"; exit 1
  fi
  (cd "$out" && "$check" *) | sort > "$work/check" || exit 1
  printf '%s\n' "$@" | sort > "$work/expected"
  diff "$work/expected" "$work/check" || exit 1
  saved="$(grep -c ' Saved ' "$work/log")"
  if [ "$saved" -ne $# ] || [ "$(ls "$out" | wc -l)" -ne $# ]; then
    echo "$saved Saved records"; ls "$out"; cat "$work/log"; exit 1
  fi
  ;;
folders)
  shift 3
  mkdir "$work/cwd"
  ln -s "$work/gone" "$work/dangling"
  printf 'x' > "$work/file"
  for option in "$@"; do
    for folder in "" "$work/dangling" "$work/file/out"; do
      (cd "$work/cwd" && "$corvane" --zephra-dir "$demo" "--$option" "$folder" 2>"$work/log" >/dev/null)
      status=$?
      last="$(tail -n 1 "$work/log")"
      case "$last" in
        "--$option: output folder \"$folder\": "*|"create v"*" showcase dir: --$option: output folder \"$folder\": "*) ;;
        *) echo "--$option \"$folder\": $last"; exit 1 ;;
      esac
      if [ "$status" -ne 101 ] || [ -n "$(ls -A "$work/cwd")" ] || [ -e "$work/gone" ]; then
        echo "--$option \"$folder\": status $status"; ls -A "$work/cwd"; cat "$work/log"; exit 1
      fi
    done
  done
  ;;
*)
  echo "unknown check $what"; exit 2 ;;
esac
