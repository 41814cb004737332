#!/usr/bin/env bash
# Runs a program on an X server of its own (Xvfb, 1280x800x24) and returns
# the program's exit status. Window tests drive the display's one pointer
# and keyboard with xdotool; each on its own server, they can run side by
# side instead of one at a time on a shared display.
set -uo pipefail
fifo="$(mktemp -u "${TMPDIR:-/tmp}/corvane-display.XXXXXX")"
mkfifo "$fifo"
# -displayfd: the server takes the first free display number and writes it
# to the descriptor once it accepts connections, so concurrent starts never
# race for one number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
# Stopped from outside (ctest's time limit): the server goes too.
trap 'kill "$server" 2>/dev/null; exit 143' TERM INT
display=""
read -r -t 30 display <"$fifo"
rm -f "$fifo"
if [[ -z "$display" ]]; then
  echo "run-on-own-display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
