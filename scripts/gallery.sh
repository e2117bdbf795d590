#!/usr/bin/env bash
# Draws the README's pictures from the settings files in docs/gallery/ with quelm-render, and takes
# the screenshot of the three windows under a private X server with a window manager.
#
#   scripts/gallery.sh                       builds the program, then rewrites docs/gallery/*.png
#   scripts/gallery.sh --check QUELM_RENDER  draws every picture into a temporary folder only, so
#                                            that a settings file or an option that no longer
#                                            works is noticed; the repository is left as it is
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gallery=$root/docs/gallery

# Each picture: its file, the settings file it comes from, and the options that draw it (the
# picture's path follows them).
pictures=(
    "listing.png listing.ini --display"
    "l2.png l2.ini --display"
    "fick.png fick.ini --display"
    "hh.png hh.ini --display"
    "locked.png locked.ini --display"
    "locked-eyes.png locked.ini --eyes-size 480x240 --eyes"
)
# The screenshot of the program's three windows, started with this settings file.
screenshot=windows.png
screenshot_settings=windows.ini

fail() {
    echo "gallery: $*" >&2
    exit 1
}

# draw RENDER FOLDER: every picture of the table into FOLDER.
draw() {
    local render=$1 out=$2 entry picture settings options
    for entry in "${pictures[@]}"; do
        read -r picture settings options <<<"$entry"
        # shellcheck disable=SC2086 # the options are words
        "$render" --settings "$gallery/$settings" $options "$out/$picture" ||
            fail "$picture: quelm-render failed on $settings"
    done
}

check() {
    local render=$1 ini name entry used
    # Global, so that the clean-up on exit still knows it.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for ini in "$gallery"/*.ini; do
        name=$(basename "$ini" .ini)
        # Both pictures and the export, so that no part of a repaint fails on this file.
        "$render" --settings "$ini" --display "$work/$name.png" --eyes "$work/$name-eyes.svg" \
            --export "$work/$name" --csv "$work/$name" || fail "quelm-render failed on $(basename "$ini")"
        used=no
        [ "$(basename "$ini")" = "$screenshot_settings" ] && used=yes
        for entry in "${pictures[@]}"; do
            read -r _ settings _ <<<"$entry"
            [ "$settings" = "$(basename "$ini")" ] && used=yes
        done
        [ $used = yes ] || fail "$(basename "$ini") draws no picture of the gallery"
    done
    draw "$render" "$work"
    for entry in "${pictures[@]}"; do
        read -r picture _ <<<"$entry"
        [ -s "$work/$picture" ] || fail "$picture was not drawn"
    done
    echo "gallery: ${#pictures[@]} pictures from $(ls "$gallery"/*.ini | wc -l) settings files"
}

# The program reads its settings beside its executable: a copy of it in a folder of its own, with
# the settings file beside it, starts in the state the picture shows.
take_screenshot() {
    local exe=$1 work
    if ! command -v import >/dev/null; then
        echo "gallery: no ImageMagick 'import'; $screenshot is left as it is" >&2
        return 0
    fi
    work=$(mktemp -d)
    cp "$exe" "$work/quelm"
    cp "$gallery/$screenshot_settings" "$work/quelm.ini"
    (
        # shellcheck source=../tests/real_window/lib.sh
        source "$root/tests/real_window/lib.sh"
        start_desktop
        XDG_CONFIG_HOME=$work "$work/quelm" >"$work/log" 2>&1 &
        APP_PID=$!
        local main display eyes x0=100000 y0=100000 x1=0 y1=0 x y w h id
        main=$(wait_window "Quelm")
        display=$(wait_window "The Geometry is Out There")
        eyes=$(wait_window "Eye Spy")
        sleep 1
        # The smallest rectangle that holds the three framed windows.
        for id in "$main" "$display" "$eyes"; do
            read -r x y w h <<<"$(outer_rect "$id")"
            [ "$x" -lt $x0 ] && x0=$x
            [ "$y" -lt $y0 ] && y0=$y
            [ $((x + w)) -gt $x1 ] && x1=$((x + w))
            [ $((y + h)) -gt $y1 ] && y1=$((y + h))
        done
        import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$work/shot.png"
        mv "$work/shot.png" "$gallery/$screenshot"
    )
    rm -rf "$work"
}

if [ "${1:-}" = --check ]; then
    [ $# -eq 2 ] || fail "usage: scripts/gallery.sh --check QUELM_RENDER"
    check "$2"
    exit 0
fi
[ $# -eq 0 ] || fail "usage: scripts/gallery.sh [--check QUELM_RENDER]"

cd "$root"
source scripts/setup.sh
# ImageMagick takes the screenshot; only this script needs it.
quelm_install_packages imagemagick
quelm_build release-programs
draw build/tools/quelm-render "$gallery"
take_screenshot build/quelm
echo "gallery: pictures written to docs/gallery/"
