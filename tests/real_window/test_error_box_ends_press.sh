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

LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
APP_PID=$!
main=$(wait_window "Quelm")
wait_window "The Geometry is Out There" >/dev/null
wait_window "Eye Spy" >/dev/null
sleep 1

# The error boxes carry the program's name as their caption, as the control window does.
boxes() { echo $(($(xdotool search --onlyvisible --name '^Quelm$' 2>/dev/null | wc -l) - 1)); }
# Waits up to $2 tenths of a second for exactly $1 boxes.
wait_boxes() {
    local i
    for i in $(seq 1 "$2"); do
        [ "$(boxes)" -eq "$1" ] && return 0
        sleep 0.1
    done
    [ "$(boxes)" -eq "$1" ]
}
dismiss() {
    local box
    box=$(xdotool search --onlyvisible --name '^Quelm$' | grep -vx "$main" | head -n 1)
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
}

# Client coordinates on the "Eye Position" page: its tab, the "Activate" box, the left eye's X
# factor, and the right arrow of the horizontal version bar (the first row of the page).
click() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.3
}
click 30 12
click 22 336
click 125 359
xdotool key End BackSpace
wait_boxes 1 50 || fail "emptying the X factor raised no error box: the clicks missed their controls"
dismiss
wait_boxes 0 50 || fail "the error box did not close"

click 275 59
wait_boxes 1 50 || fail "a step of the horizontal version raised no error box"
# The bar's auto-repeat would step again after half a second and every 50 ms thereafter.
sleep 2
[ "$(boxes)" -eq 1 ] || fail "one click on the arrow raised $(boxes) error boxes"
dismiss
sleep 2
[ "$(boxes)" -eq 0 ] || fail "dismissing the box raised $(boxes) more"

# The stored position tells the steps taken.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
for i in $(seq 1 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
wait "$APP_PID" || fail "the program did not end cleanly (log: $(tail -n 3 "$work/log"))"
APP_PID=
grep -qx 'HV=1' "$work/quelm.ini" || fail "one click stepped the version to $(grep '^HV=' "$work/quelm.ini")"
echo "1 passed, 0 failed"
