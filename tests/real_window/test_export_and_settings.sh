#!/usr/bin/env bash
# The export and the settings file as a user meets them: "s" typed in the display opens the save
# dialog, the two data files appear, the next request proposes the same name, a cancel writes
# nothing, and closing the control window writes the settings file beside the program and ends it.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
mkdir "$work/out"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

# The export's decimal separator follows the locale; the checks below expect a point.
start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN
display=$DISPLAY_WINDOW
passed=0

both_files() { [ -e "$work/out/run.pla" ] && [ -e "$work/out/run.epi" ]; }

# Types "s" into the display window and waits for the save dialog; prints its id.
request_export() {
    xdotool windowactivate --sync "$display" 2>/dev/null || true
    xdotool mousemove --window "$display" 100 100 click 1
    xdotool key s
    local dialog
    dialog=$(wait_window "Save As")
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    echo "$dialog"
}

# The export: a full path in the dialog's name field, Return.
answer_window "$(request_export)" enter_name "$work/out/run" || fail "the save dialog did not close"
wait_until 600 both_files || fail "run.pla and run.epi did not appear in $work/out (log: $(tail -n 3 "$work/log"))"

pla=$work/out/run.pla
epi=$work/out/run.epi
number='-?[0-9]*\.[0-9]{3}'
row="^$number  $number   $number   $number\$"
[ "$(wc -l <"$pla")" -eq 121 ] || fail "run.pla has $(wc -l <"$pla") rows, not 121 (11 x 11 dots)"
for f in "$pla" "$epi"; do
    [ "$(tr -cd '\r' <"$f" | wc -c)" -eq "$(wc -l <"$f")" ] || fail "$(basename "$f"): rows not ended by CR LF"
    bad=$(tr -d '\r' <"$f" | grep -cvE "$row" || true)
    [ "$bad" -eq 0 ] || fail "$(basename "$f"): $bad rows not four numbers apart by two and three blanks"
done
[ "$(wc -l <"$epi")" -gt 0 ] || fail "run.epi is empty although epipolar dots are shown"
passed=$((passed + 1))

# The dialog proposes the last confirmed name; a cancel writes nothing.
rm -f "$pla" "$epi"
answer_window "$(request_export)" xdotool key Return || fail "the save dialog did not close on Return"
wait_until 600 both_files || fail "the dialog did not propose the last name run again"
rm -f "$pla" "$epi"
answer_window "$(request_export)" xdotool key Escape || fail "the save dialog did not close on Escape"
# The next request is answered only once the cancelled one's repaint has ended.
dialog=$(request_export)
[ ! -e "$pla" ] && [ ! -e "$epi" ] || fail "a cancelled export wrote files"
answer_window "$dialog" xdotool key Escape || fail "the save dialog did not close on Escape"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after a cancelled export"
passed=$((passed + 1))

# The end: closing the control window writes the settings file and ends the program.
close_program "$main" "$work/log"
passed=$((passed + 1))

ini=$work/quelm.ini
[ -f "$ini" ] || fail "no settings file beside the program"
sections=$(grep -E '^\[' "$ini" | tr '\n' ' ')
[ "$sections" = "[screen layout] [eye_position] [CSeye_position] [target_plane] [options] " ] ||
    fail "settings sections are: $sections"
keys=$(grep -cE '^[A-Za-z_]+=' "$ini")
[ "$keys" -eq 54 ] || fail "settings file holds $keys keys, not 54"
for line in main_top=100 main_left=200 display_width=600 display_height=600 fixtion_lock=0 use_hh=1; do
    grep -qx "$line" "$ini" || fail "settings file lacks '$line'"
done
passed=$((passed + 1))

# Started again with another placement, and ended without changes, the program writes the same
# file: the stored sizes are outer sizes, frame included.
sed -i 's/^main_top=.*/main_top=150/; s/^main_left=.*/main_left=250/; s/^display_width=.*/display_width=700/; s/^display_height=.*/display_height=500/' "$ini"
cp "$ini" "$work/before.ini"
start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN
display=$DISPLAY_WINDOW
stored() { [ "$(outer_rect "$main" | cut -d' ' -f1,2)" = "250 150" ] && outer_size_is "$display" 700 500; }
wait_until 600 stored || true
read -r mx my _ _ <<<"$(outer_rect "$main")"
read -r _ _ dw dh <<<"$(outer_rect "$display")"
[ "$mx $my" = "250 150" ] || fail "control window at $mx,$my, not 250,150 as stored"
[ "$dw $dh" = "700 500" ] || fail "display outer size $dw x $dh, not 700 x 500 as stored"
close_program "$main" "$work/log"
cmp -s "$work/before.ini" "$ini" || fail "the settings file changed: $(diff "$work/before.ini" "$ini" | tr '\n' ' ')"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
