#!/usr/bin/env bash
# The three windows carry the program's own icon, not the toolkit's generic one: the window
# manager gets it as an image of its own (_NET_WM_ICON) at several sizes.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
APP_PID=$!
passed=0

# The ARGB value of pixel X,Y of the window's icon of SIDE x SIDE pixels, empty when it has none.
icon_pixel() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n' |
        awk -v side="$2" -v x="$3" -v y="$4" '
        { v[NR] = $1 }
        END {
            i = 1
            while (i + 1 <= NR) {
                w = v[i]; h = v[i + 1]
                if (w == side && h == side) { printf "%08x\n", v[i + 2 + y * w + x]; exit }
                i += 2 + w * h
            }
        }'
}

# In the icon's 128 units, the fixation point has radius 6 at (64, 22), the left iris radius 7.5 at
# (39, 68) with the pupil, radius 3.5, at (40, 67). At 48 pixels (8/3 units each) pixel 24,8 lies
# wholly in the point (opaque yellow) and pixel 12,25 wholly in the iris, clear of the pupil
# (opaque green, 0, 128, 0).
for title in "Quelm" "The Geometry is Out There" "Eye Spy"; do
    id=$(wait_window "$title")
    point=$(icon_pixel "$id" 48 24 8)
    iris=$(icon_pixel "$id" 48 12 25)
    [ "$point $iris" = "ffffff00 ff008000" ] ||
        fail "the window '$title' does not carry the program's icon: pixels ${point:-none} and ${iris:-none}"
    passed=$((passed + 1))
done
close_program "$(wait_window "Quelm")" "$work/log"
echo "$passed passed, 0 failed"
