#!/usr/bin/env bash
# The program as a user starts it, without a settings file: three windows with their captions,
# the display 4 pixels right of the control window and top-aligned, the eye view 4 pixels below
# it and exactly as wide (outer rectangles).
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
"$work/quelm" >"$work/log" 2>&1 &
APP_PID=$!

main=$(wait_window "Quelm")
display=$(wait_window "The Geometry is Out There")
eyes=$(wait_window "Eye Spy")
sleep 1

read -r mx my mw mh <<<"$(outer_rect "$main")"
read -r dx dy dw dh <<<"$(outer_rect "$display")"
read -r ex ey ew eh <<<"$(outer_rect "$eyes")"
read -r _ _ cw ch <<<"$(client_rect "$main")"
read -r _ _ dcw dch <<<"$(client_rect "$display")"
echo "main $mx $my $mw $mh (client $cw x $ch); display $dx $dy $dw $dh (client $dcw x $dch); eyes $ex $ey $ew $eh"

[ "$cw $ch" = "298 410" ] || fail "control window client is $cw x $ch, not 298 x 410"
[ "$mx $my" = "200 100" ] || fail "control window at $mx,$my, not 200,100"
[ "$mw" -gt "$cw" ] || fail "no window frame seen: the test needs a window manager"
[ "$dx" -eq $((mx + mw + 4)) ] || fail "display left $dx, expected $((mx + mw + 4))"
[ "$dy" -eq "$my" ] || fail "display top $dy, expected $my"
[ "$dw $dh" = "600 600" ] || fail "display outer size $dw x $dh, not 600 x 600"
[ "$ey" -eq $((my + mh + 4)) ] || fail "eye view top $ey, expected $((my + mh + 4))"
[ "$ex" -eq "$mx" ] || fail "eye view left $ex, expected $mx"
[ "$ew" -eq "$mw" ] || fail "eye view width $ew, expected $mw"
echo "1 passed, 0 failed"
