#!/usr/bin/env bash
# The error box names where the text stands, and once it is closed the user is taken there: a
# magnification that is no number, met by the repaint of an export asked for from the display
# while the Target Plane page is shown, brings the Eye Position page back with the focus in that
# edit, cursor at the end, ahead of the focus the export's dialog hands back to the display; the
# next keys mend it.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
APP_PID=$!
main=$(wait_window "Quelm")
display=$(wait_window "The Geometry is Out There")
wait_window "Eye Spy" >/dev/null
passed=0

# Places in the control window's client area (298 x 410, fixed).
eye_position_tab="39 11"
target_plane_tab="194 11"
activate_box="16 335"
left_eye_x_edit="125 358"

windows_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
box_shown() { [ "$(windows_titled Quelm)" -eq 2 ]; }
box_gone() { [ "$(windows_titled Quelm)" -eq 1 ]; }
focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
click() { xdotool mousemove --window "$main" $1 click 1; }

# The text of the edit at a place, as the user copies it.
edit_text() {
    # xclip stays to serve the text until the program takes the clipboard; not with our output.
    printf 'nothing copied' | xclip -selection clipboard >/dev/null 2>&1
    click "$1"
    xdotool key ctrl+a ctrl+c
    local text="" i
    for i in $(seq 1 50); do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
        [ "$text" != "nothing copied" ] && break
        sleep 0.1
    done
    echo "$text"
}

# Closes the error box with Return, once it shows.
close_box() {
    wait_until 600 box_shown || fail "no error box (log: $(tail -n 3 "$work/log"))"
    local box
    box=$(xdotool search --onlyvisible --name '^Quelm$' | grep -vx "$main" | head -n 1)
    answer_window "$box" xdotool key Return || fail "the error box did not close"
    wait_until 600 box_gone || fail "the error box did not close"
}

xdotool windowactivate --sync "$main" 2>/dev/null || true
click "$eye_position_tab"
click "$activate_box"
click "$left_eye_x_edit"
xdotool key ctrl+a
xdotool type "1x"
close_box

click "$target_plane_tab"
xdotool windowactivate --sync "$display" 2>/dev/null || true
xdotool mousemove --window "$display" 100 100 click 1
wait_until 600 focused "The Geometry is Out There" || fail "a click into the display did not give it the focus"
xdotool key s
type_file_name "Save As" "$work/run" || fail "the save dialog did not close"
close_box
wait_until 600 focused Quelm ||
    fail "after the box the focus is on '$(xdotool getwindowfocus getwindowname 2>/dev/null)', not on the control window"
# The keys go on at the end of the edit, nothing selected: the "x" is mended.
xdotool key BackSpace
xdotool type "5"
got=$(edit_text "$left_eye_x_edit")
[ "$got" = "15" ] || fail "the left eye's magnification reads '$got', not '15'"
box_gone || fail "a box came after the mended text"
passed=$((passed + 1))

close_program "$main" "$work/log"
echo "$passed passed, 0 failed"
