#!/usr/bin/env bash
# An error raised by a scroll bar's step is reported once, and the press that caused it ends with
# it: one click on an arrow gives one step and one error box, and dismissing the box adds
# neither. The failing step: with "Activate" ticked and the left eye's X factor emptied, every
# repaint of the display meets a text that is not a number.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN

# The error boxes carry the program's name as their caption, as the control window does.
boxes() { echo $(($(xdotool search --onlyvisible --name '^Quelm$' 2>/dev/null | wc -l) - 1)); }
boxes_are() { [ "$(boxes)" -eq "$1" ]; }
# Waits up to $2 tenths of a second for exactly $1 boxes.
wait_boxes() { wait_until "$2" boxes_are "$1"; }
dismiss() {
    local box
    box=$(xdotool search --onlyvisible --name '^Quelm$' | grep -vx "$main" | head -n 1)
    answer_window "$box" xdotool key Return || fail "the error box did not close"
}

# Client coordinates on the "Eye Position" page: its tab, the "Activate" box, the left eye's X
# factor, and the right arrow of the horizontal version bar (the first row of the page).
# The keys that follow a click go to the control window only once the window manager has given it
# the focus.
click() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" "$1" "$2" click 1
}
click 30 12
click 22 336
click 125 359
xdotool key End BackSpace
wait_boxes 1 600 || fail "emptying the X factor raised no error box: the clicks missed their controls"
dismiss
wait_boxes 0 600 || fail "the error box did not close"

click 275 59
wait_boxes 1 600 || fail "a step of the horizontal version raised no error box"
# The bar's auto-repeat would step again after half a second and every 50 ms thereafter: what must
# not happen is watched for two seconds.
stays 20 boxes_are 1 || fail "one click on the arrow raised $(boxes) error boxes"
dismiss
wait_boxes 0 600 || fail "the error box did not close"
stays 20 boxes_are 0 || fail "dismissing the box raised $(boxes) more"

# The stored position tells the steps taken.
close_program "$main" "$work/log"
grep -qx 'HV=1' "$work/quelm.ini" || fail "one click stepped the version to $(grep '^HV=' "$work/quelm.ini")"
echo "1 passed, 0 failed"
