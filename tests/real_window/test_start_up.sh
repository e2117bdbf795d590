#!/usr/bin/env bash
# The program as a user starts it: three windows with their captions, the control window where
# the settings put it (200,100 without a file), the display at its stored outer size (600 x 600
# without a file), 4 pixels right of the control window and top-aligned, the eye view 4 pixels
# below it and exactly as wide (outer rectangles), and the same places and sizes stored when it
# ends. However late the window manager frames the windows: before it runs, the windows are
# already placed (nothing waits for frames that do not come), and once it has framed them they
# are placed again by their frames, unless the user has moved one of them before.
source "$(dirname "$0")/lib.sh"
exe=$1
passed=0

# Seconds from the program's start to the window manager's ("-": it runs before the program), and
# the stored placement "LEFT TOP WIDTH HEIGHT" ("-": no settings file, the defaults).
cases=(
    "- -"
    "2.5 -"
    "10 250 150 700 500"
)

for c in "${cases[@]}"; do
    read -r delay left top width height <<<"$c"
    what="with the window manager $([ "$delay" = - ] && echo "from the start" || echo "${delay} s late")"
    work=$(mktemp -d)
    cp "$exe" "$work/quelm"
    if [ "$left" = - ]; then
        read -r left top width height <<<"200 100 600 600"
    else
        printf '[screen layout]\nmain_top=%s\nmain_left=%s\ndisplay_width=%s\ndisplay_height=%s\n' \
            "$top" "$left" "$width" "$height" >"$work/quelm.ini"
    fi
    if [ "$delay" = - ]; then start_desktop; else start_desktop --no-window-manager; fi
    started=$(date +%s.%N)
    LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
    APP_PID=$!
    main=$(wait_window "Quelm")
    display=$(wait_window "The Geometry is Out There")
    eyes=$(wait_window "Eye Spy")

    if [ "$delay" != - ]; then
        # The scenario itself: the window manager comes this long after the program.
        sleep "$(awk -v s="$started" -v now="$(date +%s.%N)" -v d="$delay" 'BEGIN { r = d - (now - s); print (r > 0 ? r : 0) }')"
        placed "$main" "$display" "$eyes" ||
            fail "$what: before it ran the windows were not placed yet (control window $(outer_rect "$main"), display $(outer_rect "$display"), eye view $(outer_rect "$eyes"))"
        start_window_manager
    fi

    final() { placed "$main" "$display" "$eyes" && [ "$(outer_rect "$main" | cut -d' ' -f1,2)" = "$left $top" ] &&
        outer_size_is "$display" "$width" "$height"; }
    wait_until 600 final || true
    read -r mx my mw mh <<<"$(outer_rect "$main")"
    read -r dx dy dw dh <<<"$(outer_rect "$display")"
    read -r ex ey ew eh <<<"$(outer_rect "$eyes")"
    read -r _ _ cw ch <<<"$(client_rect "$main")"
    echo "$what: main $mx $my $mw $mh (client $cw x $ch); display $dx $dy $dw $dh; eyes $ex $ey $ew $eh"
    [ "$cw $ch" = "298 410" ] || fail "$what: control window client is $cw x $ch, not 298 x 410"
    [ "$mx $my" = "$left $top" ] || fail "$what: control window at $mx,$my, not $left,$top"
    [ "$mw" -gt "$cw" ] || fail "$what: no window frame seen"
    [ "$dx" -eq $((mx + mw + 4)) ] || fail "$what: display left $dx, expected $((mx + mw + 4))"
    [ "$dy" -eq "$my" ] || fail "$what: display top $dy, expected $my"
    [ "$dw $dh" = "$width $height" ] || fail "$what: display outer size $dw x $dh, not $width x $height"
    [ "$ey" -eq $((my + mh + 4)) ] || fail "$what: eye view top $ey, expected $((my + mh + 4))"
    [ "$ex" -eq "$mx" ] || fail "$what: eye view left $ex, expected $mx"
    [ "$ew" -eq "$mw" ] || fail "$what: eye view width $ew, expected $mw"

    close_program "$main" "$work/log"
    for line in "main_left=$left" "main_top=$top" "display_width=$width" "display_height=$height"; do
        grep -qx "$line" "$work/quelm.ini" ||
            fail "$what: the settings file holds $(grep -E '^(main_|display_)' "$work/quelm.ini" | tr '\n' ' '), not $line"
    done
    stop_desktop
    rm -rf "$work"
    passed=$((passed + 1))
done

# A window the user has moved before the window manager runs stays where the user put it: frames
# that come after that no longer place the windows.
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop --no-window-manager
start_placed "$work/log" env LC_ALL=C "$work/quelm"
xdotool windowmove "$DISPLAY_WINDOW" 900 300
at_900_300() { [ "$(client_rect "$DISPLAY_WINDOW" | cut -d' ' -f1,2)" = "900 300" ]; }
wait_until 600 at_900_300 || fail "the display did not move: $(client_rect "$DISPLAY_WINDOW")"
start_window_manager
display_framed() {
    local w c
    read -r _ _ w _ <<<"$(outer_rect "$DISPLAY_WINDOW")"
    read -r _ _ c _ <<<"$(client_rect "$DISPLAY_WINDOW")"
    [ "$w" -gt "$c" ]
}
wait_until 600 display_framed || fail "the window manager did not frame the display"
# The control window's frame is the last the window manager draws; the display must not follow it.
main_framed() {
    local w c
    read -r _ _ w _ <<<"$(outer_rect "$MAIN")"
    read -r _ _ c _ <<<"$(client_rect "$MAIN")"
    [ "$w" -gt "$c" ]
}
wait_until 600 main_framed || fail "the window manager did not frame the control window"
stays 5 at_900_300 || fail "the display the user moved went to $(client_rect "$DISPLAY_WINDOW") once framed"
close_program "$MAIN" "$work/log"
stop_desktop
rm -rf "$work"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
