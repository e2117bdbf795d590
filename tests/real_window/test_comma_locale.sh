#!/usr/bin/env bash
# A German or French desktop, where numbers have a decimal comma: the C library's locales are built
# for the test, and the program and quelm-render run under them (LANG, as a user's session sets
# it) as under C. The edits show commas, every computation reads them back, and the export and the
# settings file are those of C with a comma for each point. A settings text written with a point,
# as under C, is read as it is meant under every locale, and written back unchanged.
source "$(dirname "$0")/lib.sh"
exe=$1
render=$(dirname "$exe")/tools/quelm-render
[ -x "$render" ] || fail "no quelm-render beside the program at $render"
work=$(mktemp -d)
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

mkdir "$work/locales"
for name in de_DE fr_FR; do
    # localedef may warn about the sources and still write a usable locale.
    localedef -i "$name" -f UTF-8 "$work/locales/$name.UTF-8" >/dev/null 2>&1 || true
    point=$(LOCPATH="$work/locales" LC_ALL=$name.UTF-8 locale decimal_point 2>/dev/null || true)
    [ "$point" = "," ] || fail "the locale $name.UTF-8 could not be built (localedef, Debian package locales)"
done
locales=(C de_DE.UTF-8 fr_FR.UTF-8)
separator() { if [ "$1" = C ]; then echo .; else echo ,; fi; }

# A command under a locale, as a session with LANG set to it: "${session[@]}" LANG=NAME COMMAND...
session=(env -u LC_ALL -u LC_NUMERIC LOCPATH="$work/locales")


# Starts a copy of the program in the folder $1 (with its settings file there) under the locale $2,
# and waits until its windows are placed and the display has its size (600 x 600 outside, none
# being stored): the export's first two columns come from its pixels.
start_program() {
    cp "$exe" "$1/quelm"
    start_placed "$1/log" "${session[@]}" LANG="$2" "$1/quelm"
    main=$MAIN
    display=$DISPLAY_WINDOW
    wait_until 600 outer_size_is "$display" 600 600 || fail "under $2, the display is $(outer_rect "$display")"
}

# Places in the control window's client area (298 x 410, fixed).
eye_position_tab="39 11"
target_plane_tab="194 11"
hv_right_arrow="275 58"
hor_ver_edit="103 58"
plane_x_edit="123 58"
plane_y_edit="123 82"

# The keys that follow a click go to the control window only once the window manager has given it
# the focus.
click() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" $1 click 1
}

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
holds_marker() { [ "$(clipboard)" = "nothing copied" ]; }
copied() { local t; t=$(clipboard); [ -n "$t" ] && [ "$t" != "nothing copied" ]; }

# The text of the edit at a place, as the user copies it.
edit_text() {
    # xclip stays to serve the text until the program takes the clipboard; not with our output.
    printf 'nothing copied' | xclip -selection clipboard >/dev/null 2>&1
    wait_until 600 holds_marker || true
    click "$1"
    xdotool key ctrl+a
    xdotool key ctrl+c
    wait_until 600 copied || true
    clipboard
}

expect_edit() {
    local place=$1 expected=$2 what=$3 got
    got=$(edit_text "$place")
    [ "$got" = "$expected" ] || fail "$what shows '$got', not '$expected' (log: $(tail -n 3 "$dir/log"))"
}

# "s" in the display, the full path in the save dialog, Return; waits for both files.
export_to() {
    xdotool windowactivate --sync "$display" 2>/dev/null || true
    xdotool mousemove --window "$display" 100 100 click 1
    xdotool key s
    type_file_name "Save As" "$1" || fail "the save dialog did not close"
    wait_until 600 test -e "$1.pla" -a -e "$1.epi" ||
        fail "$1.pla and .epi did not appear (log: $(tail -n 3 "$dir/log"))"
}

# Commas where C has points, nothing else changed.
same_with_commas() {
    tr . , <"$1" | cmp -s - "$2" || fail "$2 is not $1 with commas: $(tr . , <"$1" | diff - "$2" | head -n 4 | tr '\n' ' ')"
}
passed=0

# The version scroll bar moved by the user shows 07,5; the plane locked to the fixation point reads
# it back: version 7.5 and vergence 10 degrees put the fixation point at (39.318, -5.217, 0), shown
# rounded, and the half-extents are tan 12.5 degrees times the distance of the rounded centre,
# 8.7935.
for name in "${locales[@]}"; do
    s=$(separator "$name")
    dir=$work/${name%%.*}
    mkdir -p "$dir/out"
    printf '[eye_position]\nHV=14\nHG=20\n[target_plane]\nfixtion_lock=1\nwidth_adjust=1\n' >"$dir/quelm.ini"
    start_program "$dir" "$name"
    click "$eye_position_tab"
    expect_edit "$hor_ver_edit" "07${s}0" "under $name, the stored version"
    click "$hv_right_arrow"
    expect_edit "$hor_ver_edit" "07${s}5" "under $name, the version moved one step"
    click "$target_plane_tab"
    expect_edit "$plane_x_edit" "39${s}32" "under $name, the locked PlaneX"
    expect_edit "$plane_y_edit" "-5${s}22" "under $name, the locked PlaneY"
    export_to "$dir/out/run"
    close_program "$main" "$dir/log"
    grep -qx "HV=15" "$dir/quelm.ini" || fail "under $name, the moved version was not stored"
    grep -qx "plane_width=08${s}794" "$dir/quelm.ini" ||
        fail "under $name, the stored width is $(grep plane_width= "$dir/quelm.ini")"
done
[ "$(tr -d '\r' <"$work/C/out/run.pla" | wc -l)" -eq 121 ] || fail "the C export holds no 11 x 11 plane"
for name in de_DE.UTF-8 fr_FR.UTF-8; do
    for file in out/run.pla out/run.epi quelm.ini; do same_with_commas "$work/C/$file" "$work/${name%%.*}/$file"; done
done
passed=$((passed + 1))

# Texts with points under a comma locale, read as under C and written back unchanged: the plane
# locked to the fixation point of a vergence of 10 degrees (40.005 cm ahead) at 1.5 times its
# distance, 7 x 5 dots.
name=de_DE.UTF-8
dir=$work/points
mkdir -p "$dir/out"
points='[eye_position]
HG=20
[target_plane]
plane_width=3.5
plane_height=2
plane_num_x=7
plane_num_y=5
fixtion_lock=1
dFactor=1.5
[options]
d_epipolar=10
setscale=360'
printf '%s\n' "$points" >"$dir/quelm.ini"
start_program "$dir" "$name"
expect_edit "$plane_x_edit" "60,01" "with dFactor 1.5 under $name, PlaneX"
expect_edit "$plane_y_edit" "0,00" "with dFactor 1.5 under $name, PlaneY"
export_to "$dir/out/run"
close_program "$main" "$dir/log"
[ "$(tr -d '\r' <"$dir/out/run.pla" | wc -l)" -eq 35 ] || fail "with the width 3.5 under $name, the plane has no 7 x 5 dots"
[ -s "$dir/out/run.epi" ] || fail "with the width 3.5 under $name, no epipolar dots were exported"
while IFS= read -r line; do
    grep -qxF "$line" "$dir/quelm.ini" || fail "under $name, '$line' was not written back: $(tr '\n' ' ' <"$dir/quelm.ini")"
done <<<"$points"
passed=$((passed + 1))

# quelm-render: the same pictures and the C export with commas, from files of either separator; a
# text is read with either separator under every locale.
r=$work/render
mkdir "$r"
: >"$r/defaults.ini"
printf '[eye_position]\nHV=15\nHG=20\nVV=-7\n[target_plane]\nfixtion_lock=1\nwidth_adjust=1\nslant_adjust=1\n' \
    >"$r/locked.ini"
printf '%s\n' "$points" >"$r/points.ini"
tr . , <"$r/points.ini" >"$r/commas.ini"
printf '[target_plane]\nplane_width=3.5\nplane_height=2.25\ndFactor=2\n[options]\nshow_plane_disp=1\n' \
    >"$r/shown.ini"
tr . , <"$r/shown.ini" >"$r/shown-commas.ini"
for name in "${locales[@]}"; do
    for settings in defaults locked points commas shown shown-commas; do
        "${session[@]}" LANG="$name" "$render" --settings "$r/$settings.ini" --display "$r/$settings-$name.png" \
            --eyes "$r/$settings-$name-eyes.png" --export "$r/$settings-$name" 2>"$r/err" ||
            fail "quelm-render under $name with $settings.ini: $(cat "$r/err")"
    done
done
for name in de_DE.UTF-8 fr_FR.UTF-8; do
    # The same file, or the same with commas: the same export with commas, the same pictures.
    for settings in defaults locked shown-commas points commas; do
        c=$settings
        [ "$settings" = shown-commas ] && c=shown
        [ "$settings" = commas ] && c=points
        for ext in pla epi; do same_with_commas "$r/$c-C.$ext" "$r/$settings-$name.$ext"; done
        for picture in "" -eyes; do
            cmp -s "$r/$c-C$picture.png" "$r/$settings-$name$picture.png" ||
                fail "quelm-render under $name draws $settings.ini otherwise than C draws $c.ini"
        done
    done
done
# Under C too, a file with commas reads as the one with points.
for ext in pla epi; do
    cmp -s "$r/points-C.$ext" "$r/commas-C.$ext" || fail "quelm-render under C reads commas.ini otherwise than points.ini"
done
[ "$(tr -d '\r' <"$r/points-de_DE.UTF-8.pla" | wc -l)" -eq 35 ] || fail "quelm-render under de_DE lost the 7 x 5 plane of points.ini"
[ "$(tr -d '\r' <"$r/commas-de_DE.UTF-8.pla" | wc -l)" -eq 35 ] || fail "quelm-render under de_DE lost the 7 x 5 plane"
[ "$(tr -d '\r' <"$r/locked-C.pla" | wc -l)" -eq 121 ] || fail "quelm-render under C lost the locked plane"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
