#!/usr/bin/env bash
# A settings file that is a named pipe, as a user meets it: the program starts at once with the
# default settings and an error box, ends when its control window is closed,
# and leaves the pipe as it was. Reading the pipe would wait for a writer that never comes.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
mkfifo "$work/quelm.ini"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
APP_PID=$!

# The error box carries the program's name as its caption, as the control window does; the control
# window is the one of its fixed size.
quelm_windows() { xdotool search --onlyvisible --name '^Quelm$' 2>/dev/null || true; }
two() { [ "$(quelm_windows | wc -l)" -eq 2 ]; }
wait_until 600 two || fail "no error box about the settings file (log: $(tail -n 3 "$work/log"))"
main="" box=""
for id in $(quelm_windows); do
    read -r _ _ w h <<<"$(client_rect "$id")"
    if [ "$w $h" = "298 410" ]; then main=$id; else box=$id; fi
done
[ -n "$main" ] && [ -n "$box" ] || fail "no control window of 298 x 410 beside the error box"
# Its words are the in-process test's to check; here it is there, and goes with a key.
answer_window "$box" xdotool key Return || fail "the error box did not close"
one() { [ "$(quelm_windows)" = "$main" ]; }
wait_until 600 one || fail "the error box did not close"

wait_window "The Geometry is Out There" >/dev/null
wait_window "Eye Spy" >/dev/null
close_program "$main" "$work/log"
[ -p "$work/quelm.ini" ] || fail "the pipe was replaced by $(stat -c %F "$work/quelm.ini")"
[ "$(ls -A "$work" | sort | tr '\n' ' ')" = "log quelm quelm.ini " ] || fail "files left beside the program: $(ls -A "$work")"
echo "1 passed, 0 failed"
