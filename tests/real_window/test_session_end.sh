#!/usr/bin/env bash
# Ending the session ends the program as closing its control window does: SIGTERM (a logout),
# SIGHUP (the terminal closed) and SIGINT (Ctrl-C) each write the settings whole, with what the
# user changed, and the program ends with status 0; also when the signal comes while the program
# starts, or while a box is open (the box is dismissed, so it cannot hang a logout). A signal that
# was ignored when the program started (nohup) stays ignored.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

ini=$work/quelm.ini
passed=0

# A background job of a script starts with SIGINT ignored; the program is started as from a
# terminal, with the three signals at their defaults, unless the env options given say otherwise.
start() {
    LC_ALL=C env "${@:---default-signal=TERM,HUP,INT}" "$work/quelm" >"$work/log" 2>&1 &
    APP_PID=$!
    main=$(wait_window "Quelm")
}

# The start-up has placed the eye view below the control window, as wide as it: the settings are
# applied and what the user does from now on is the user's.
aligned() {
    local mx my mw mh ex ey ew
    read -r mx my mw mh <<<"$(outer_rect "$main")"
    read -r ex ey ew _ <<<"$(outer_rect "$eyes")"
    [ "$ex $ey $ew" = "$mx $((my + mh + 4)) $mw" ]
}
started() {
    eyes=$(wait_window "Eye Spy")
    display=$(wait_window "The Geometry is Out There")
    wait_until 600 aligned || fail "the windows were not placed: $(outer_rect "$main") / $(outer_rect "$eyes")"
}

place() { outer_rect "$main" | cut -d' ' -f1,2; }
moved_from() { [ "$(place)" != "$1" ]; }

# Moves the control window as the user drags it; PLACE is then where it stands.
move_main() {
    local before
    before=$(place)
    xdotool windowmove --sync "$main" "$1" "$2" 2>/dev/null || xdotool windowmove "$main" "$1" "$2"
    wait_until 600 moved_from "$before" || fail "the control window did not move from $before"
    PLACE=$(place)
}

ends_well() { ends_with 0 "$1" "$work/log"; }

keys() { grep -cE '^[A-Za-z_]+=' "$ini"; }

stores_place() {
    local x=${1% *} y=${1#* }
    grep -qx "main_left=$x" "$ini" && grep -qx "main_top=$y" "$ini" ||
        fail "the settings file does not hold the control window's place $x,$y: $(grep '^main_' "$ini" | tr '\n' ' ')"
    [ "$(keys)" -eq 54 ] || fail "the settings file holds $(keys) keys, not 54"
}

# Each signal after a change: the change is written, status 0.
n=0
for signal in TERM HUP INT; do
    rm -f "$ini"
    start
    started
    n=$((n + 1))
    move_main $((300 + 20 * n)) $((150 + 10 * n))
    kill -"$signal" "$APP_PID"
    ends_well "SIG$signal"
    stores_place "$PLACE"
    passed=$((passed + 1))
done

# The About box of the picture menu, open when the terminal closes (the control window moved
# where it does not cover the display).
rm -f "$ini"
start
started
move_main 150 120
open_picture_menu "$display" 100 100
xdotool key --delay 50 Up Return
wait_window "About Quelm" >/dev/null
kill -HUP "$APP_PID"
ends_well "SIGHUP while the About box was open"
stores_place "$PLACE"
passed=$((passed + 1))

# Started with SIGHUP ignored, as nohup starts it: a SIGHUP changes nothing, SIGTERM still ends it.
rm -f "$ini"
start --ignore-signal=HUP --default-signal=TERM,INT
started
kill -HUP "$APP_PID"
move_main 345 166
kill -TERM "$APP_PID"
ends_well "SIGHUP, then SIGTERM"
stores_place "$PLACE"
passed=$((passed + 1))

# Without a window manager the start-up waits longest for the window frames, so a signal sent as
# soon as the control window shows comes while the program starts.
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=

# Such a signal is carried out once the program has started: the stored settings are written
# back, not the form's.
printf '[eye_position]\nHV=15\n[target_plane]\nplane_num_x=3\nplane_num_y=2\n' >"$ini"
start
kill -TERM "$APP_PID"
ends_well "SIGTERM during the start-up"
grep -qx 'HV=15' "$ini" || fail "the stored HV=15 was overwritten: $(grep '^HV=' "$ini")"
grep -qx 'plane_num_x=3' "$ini" || fail "the stored plane_num_x=3 was overwritten"
[ "$(keys)" -eq 54 ] || fail "the settings file holds $(keys) keys, not 54"
passed=$((passed + 1))

# The start-up's error box for a text that is not a number is dismissed by the signal.
printf '[target_plane]\nplane_num_x=abc\n' >"$ini"
start
wait_until 600 program_box "$main" >/dev/null || fail "no error box for plane_num_x=abc at start"
kill -INT "$APP_PID"
ends_well "SIGINT while the start-up's error box was open"
grep -qx 'plane_num_x=abc' "$ini" || fail "the stored plane_num_x=abc was not kept: $(grep '^plane_num_x=' "$ini")"
[ "$(keys)" -eq 54 ] || fail "the settings file holds $(keys) keys, not 54"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
