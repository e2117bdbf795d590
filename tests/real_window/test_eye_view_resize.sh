#!/usr/bin/env bash
# The eye view takes the size the user gives it, also before any window was moved: once the three
# windows stand in their places, a resize of the eye view where it stands is the user's, under
# openbox and under icewm alike, and the windows are not placed again over it.
source "$(dirname "$0")/lib.sh"
exe=$1
passed=0

for wm in openbox icewm; do
    command -v "$wm" >/dev/null || fail "$wm is not installed"
    work=$(mktemp -d)
    cp "$exe" "$work/quelm"
    export QUELM_TEST_WM=$wm
    start_desktop
    LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
    APP_PID=$!
    MAIN=$(wait_window "Quelm")
    EYES=$(wait_window "Eye Spy")
    # A person resizes a window once the windows stand still, as they do a quarter of a second
    # after the last placement; a change before that is taken for the window manager's.
    still=$(client_rect "$EYES")
    stands() {
        local now
        now=$(client_rect "$EYES")
        [ "$now" = "$still" ] || { still=$now && return 1; }
    }
    wait_until 600 stays 10 stands || fail "$wm: the eye view did not come to rest: $(client_rect "$EYES")"
    read -r _ _ cw ch <<<"$(client_rect "$EYES")"
    xdotool windowsize "$EYES" 520 300
    resized() { [ "$(client_rect "$EYES" | cut -d' ' -f3,4)" = "520 300" ]; }
    wait_until 600 resized || fail "$wm: the eye view did not take 520 x 300: $(client_rect "$EYES") (was $cw x $ch)"
    stays 30 resized || fail "$wm: the eye view went back to $(client_rect "$EYES")"
    echo "$wm: the eye view keeps $(client_rect "$EYES" | cut -d' ' -f3,4)"
    close_program "$MAIN" "$work/log"
    stop_desktop
    rm -rf "$work"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
