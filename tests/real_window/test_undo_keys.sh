#!/usr/bin/env bash
# Undo and Redo by the keyboard in the picture windows, as a user meets them: Reset All to Defaults
# chosen from the display's menu with the keys and confirmed, Ctrl+Z in the display brings the
# picture of the settings back, Ctrl+Shift+Z in the eye view the reset one; the settings file
# written at the close holds the state the last key left.
source "$(dirname "$0")/lib.sh"
exe=$1
command -v import >/dev/null || fail "ImageMagick (import) is not installed"
work=$(mktemp -d)
cp "$exe" "$work/quelm"
printf '[eye_position]\r\nHV=20\r\n' >"$work/quelm.ini"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN
display=$DISPLAY_WINDOW
eyes=$EYES

# What the display shows, as a checksum of its pixels.
picture() { import -window "$display" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
shows() { [ "$(picture)" = "$1" ]; }
differs() { ! shows "$1"; }
# The picture is the same at two looks a tenth of a second apart; it is then in $last.
last=
steady() {
    local now
    now=$(picture)
    [ "$now" = "$last" ] && return 0
    last=$now
    return 1
}

wait_until 600 steady || fail "the display's picture did not settle"
loaded=$last

# Reset All to Defaults, the seventh entry of the menu, and "Yes" in the question.
open_picture_menu "$display" 100 100
xdotool key Down Down Down Down Down Down Down Return
box=$(wait_until 600 program_box "$main") || fail "no question before Reset All to Defaults"
answer_window "$box" xdotool key y || fail "the question did not close on y"
wait_until 600 differs "$loaded" || fail "Reset All to Defaults did not change the display"
wait_until 600 steady || fail "the display's picture did not settle after the reset"
reset=$last

# Keys sent to a window that has not taken the keyboard yet are lost; they are sent again while
# the picture is not the goal (a key taken twice leaves the same picture: nothing is left to
# undo, or to redo).
key_until() {
    local window=$1 keys=$2 goal=$3 i
    for i in 1 2 3 4 5; do
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        xdotool key --window "$window" --clearmodifiers "$keys" 2>/dev/null || xdotool key "$keys"
        wait_until 100 shows "$goal" && return 0
    done
    return 1
}
key_until "$display" ctrl+z "$loaded" || fail "Ctrl+Z in the display did not bring the loaded picture back"
key_until "$eyes" ctrl+shift+z "$reset" || fail "Ctrl+Shift+Z in the eye view did not redo the reset"
key_until "$display" ctrl+z "$loaded" || fail "Ctrl+Z did not undo the reset again"
# Past the first step: nothing changes.
xdotool windowactivate --sync "$display" 2>/dev/null || true
xdotool key ctrl+z
stays 10 shows "$loaded" || fail "Ctrl+Z past the first step changed the picture"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

close_program "$main" "$work/log"
grep -q '^HV=20' "$work/quelm.ini" || fail "the settings file does not hold the undone state: $(grep '^HV=' "$work/quelm.ini")"
echo "PASS"
