#!/usr/bin/env bash
# The program in its window on a copy of the demo tree, driven by key
# presses from xdotool: the window "Corvane — <aircraft>" opens, P pauses,
# Escape ends the program with status 0 and the profile is left untouched.
# Needs an X display (xvfb-run) and SDL_VIDEODRIVER=x11.
set -u
corvane="$1"
demo="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$demo" "$work/demo"
profile="$work/demo/corvane/corvane.toml"
mkdir -p "$(dirname "$profile")"
printf '[profile]\ncallsign = "CRV123"\n' > "$profile"
before="$(sha256sum "$profile")"

export SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null
"$corvane" --zephra-dir "$work/demo" 2>"$work/log" &
pid=$!
wid="$(timeout 90 xdotool search --sync --name '^Corvane' | head -1)"
if [ -z "$wid" ]; then
  echo "no window"; kill "$pid" 2>/dev/null; cat "$work/log"; exit 1
fi
name="$(xdotool getwindowname "$wid")"
case "$name" in
  "Corvane — Corvane Trainer") ;;
  *) echo "unexpected title: $name"; kill "$pid"; exit 1 ;;
esac
xdotool windowfocus --sync "$wid"
xdotool key p
sleep 1
xdotool key Escape
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then echo "exit status $status"; cat "$work/log"; exit 1; fi
after="$(sha256sum "$profile")"
if [ "$before" != "$after" ]; then echo "profile changed"; exit 1; fi
echo "ok: $name"
