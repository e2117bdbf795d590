#!/usr/bin/env bash
# The two picture windows have no close box of their own, yet window managers offer one: a close
# request from the window manager leaves them open. Closing the control window still ends the
# program, with the settings written.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

start_placed "$work/log" "$work/quelm"
main=$MAIN
passed=0

visible() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }

# The window manager's close (openbox: Alt+F4) on each picture window.
for title in "Eye Spy" "The Geometry is Out There"; do
    id=$(wait_window "$title")
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    wait_until 600 focused "$title" || fail "could not focus '$title'"
    xdotool key alt+F4
    # What must not happen is watched for a second.
    stays 10 visible "$title" || fail "'$title' went away on a close request from the window manager"
    ended && fail "the program ended when '$title' was closed (log: $(tail -n 3 "$work/log"))"
    passed=$((passed + 1))
done

# Closing the control window with both picture windows shown ends the program.
close_program "$main" "$work/log"
ini=$work/quelm.ini
[ -f "$ini" ] || fail "no settings file beside the program"
keys=$(grep -cE '^[A-Za-z_]+=' "$ini")
[ "$keys" -eq 54 ] || fail "settings file holds $keys keys, not 54"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
