#!/usr/bin/env bash
# On a small desktop every window is reachable from the start: at 1024 x 768 and 800 x 600, under
# a window manager and without one, on a first start and with the places and sizes stored on a
# 3840 x 2160 desktop, every outer rectangle lies inside the desktop, and where the desktop is
# wide enough for all three windows side by side the control window covers neither picture.
source "$(dirname "$0")/lib.sh"
exe=$1
passed=0

inside() {
    local x y w h
    read -r x y w h <<<"$(outer_rect "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]
}
# Whether the outer rectangles of windows $1 and $2 share a pixel.
overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$(outer_rect "$1")"
    read -r bx by bw bh <<<"$(outer_rect "$2")"
    [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}
reachable() {
    inside "$main" && inside "$display" && inside "$eyes" || return 1
    [ "$screen_w" -lt 1008 ] || { ! overlap "$main" "$display" && ! overlap "$main" "$eyes"; }
}

for screen in 1024x768 800x600; do
    for wm in openbox none; do
        for stored in first large; do
            what="$screen, $([ "$wm" = none ] && echo "no window manager" || echo "$wm"), $stored start"
            screen_w=${screen%x*}
            screen_h=${screen#*x}
            work=$(mktemp -d)
            cp "$exe" "$work/quelm"
            [ "$stored" = large ] &&
                printf '[screen layout]\nmain_top=700\nmain_left=1500\ndisplay_width=1800\ndisplay_height=1000\n' \
                    >"$work/quelm.ini"
            export QUELM_TEST_SCREEN=$screen
            if [ "$wm" = none ]; then start_desktop --no-window-manager; else start_desktop; fi
            LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
            APP_PID=$!
            main=$(wait_window "Quelm")
            display=$(wait_window "The Geometry is Out There")
            eyes=$(wait_window "Eye Spy")
            wait_until 600 reachable ||
                fail "$what: control window $(outer_rect "$main"), display $(outer_rect "$display"), eye view $(outer_rect "$eyes") on $screen"
            # Placed again as frames come, they stay on the desktop.
            stays 20 reachable ||
                fail "$what: left the desktop: control window $(outer_rect "$main"), display $(outer_rect "$display"), eye view $(outer_rect "$eyes")"
            echo "$what: control window $(outer_rect "$main"), display $(outer_rect "$display"), eye view $(outer_rect "$eyes")"
            # Without a window manager nothing closes a window by key; the session's end closes it.
            if [ "$wm" = none ]; then
                kill -TERM "$APP_PID"
                ends_with 0 "the session ended" "$work/log"
            else
                close_program "$main" "$work/log"
            fi
            stop_desktop
            rm -rf "$work"
            passed=$((passed + 1))
        done
    done
done
echo "$passed passed, 0 failed"
