#!/usr/bin/env bash
# The keyboard focus goes back where it was after a dialog: after the export's save dialog, saved
# or cancelled, the geometry display has it, so the next "s" asks again instead of typing into an
# edit of the control window; after "Save Picture…" the window it came from has it.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
mkdir "$work/out"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN
display_title="The Geometry is Out There"
display=$DISPLAY_WINDOW
passed=0

focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
exists() { [ -e "$1" ]; }

# Waits for the dialog titled $1, answers it with the keys that follow, and waits until it is gone.
answer() {
    local title=$1
    shift
    answer_window "$(wait_window "$title")" "$@" || fail "the dialog '$title' did not close"
}
save_as() { enter_name "$1"; }
cancel() { xdotool key Escape; }
expect_focus() {
    wait_until 600 focused "$1" ||
        fail "after $2 the focus is on '$(xdotool getwindowfocus getwindowname 2>/dev/null)', not on '$1'"
}

# The export: "s" typed in the display, cancelled; the next "s" asks again and saves; and again.
xdotool windowactivate --sync "$display" 2>/dev/null || true
xdotool mousemove --window "$display" 100 100 click 1
expect_focus "$display_title" "a click into the display"
xdotool key s
answer "Save As" cancel
expect_focus "$display_title" "a cancelled export"
xdotool key s
answer "Save As" save_as "$work/out/run"
wait_until 600 exists "$work/out/run.epi" || fail "the second 's' did not export"
expect_focus "$display_title" "a saved export"
xdotool key s
answer "Save As" cancel
expect_focus "$display_title" "a second export"
passed=$((passed + 1))

# "Save Picture…" from the right mouse button of each picture window, saved and cancelled.
for title in "Eye Spy" "$display_title"; do
    id=$(wait_window "$title")
    for how in save_as cancel; do
        open_picture_menu "$id" 60 60
        xdotool key Down Return
        answer "Save Picture" $how "$work/out/picture-$how.png"
        expect_focus "$title" "'Save Picture…' from '$title' ($how)"
    done
    [ -e "$work/out/picture-save_as.png" ] || fail "no picture saved from '$title'"
    rm -f "$work/out/picture-save_as.png"
    passed=$((passed + 1))
done

# No key went into an edit of the control window on the way.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
wait_until 600 ended || fail "the program did not end after its control window was closed"
APP_PID=
typed=$(grep -E '=.*[sS]' "$work/quelm.ini" || true)
[ -z "$typed" ] || fail "keys went into the control window: $typed"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
