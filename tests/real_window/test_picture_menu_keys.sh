#!/usr/bin/env bash
# The keyboard in the picture windows: the Menu key and Shift+F10 open one picture menu, over the
# picture, whose entries the arrow keys reach; Ctrl+C and "Copy Picture" put the picture on the
# clipboard as a PNG of the window's size; F1 in any of the three windows, and "Help" in the menu,
# show the one window "Quelm Help".
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

start_placed "$work/log" env LC_ALL=C "$work/quelm"
main=$MAIN
passed=0

focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "$1" ]; }
focus() {
    xdotool windowactivate --sync "$(wait_window "$1")" 2>/dev/null || true
    wait_until 600 focused "$1" || fail "could not focus '$1'"
}
no_menu_over() { ! menu_over "$1" >/dev/null; }
menus_over() {
    local id n=0 parent
    parent=$(printf '0x%x' "$1")
    for id in $(program_windows); do
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $parent\$" && n=$((n + 1))
    done
    echo "$n"
}
one_menu_over() { [ "$(menus_over "$1")" -eq 1 ]; }
help_windows() { xdotool search --onlyvisible --name '^Quelm Help$' 2>/dev/null | wc -l; }
one_help_window() { [ "$(help_windows)" -eq 1 ]; }
# The clipboard holds a PNG of the size given ("W H").
clipboard_png_is() {
    xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null || return 1
    [ "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print()' "$work/clip.png")" = "$1" ]
}

for title in "Eye Spy" "The Geometry is Out There"; do
    id=$(wait_window "$title")
    read -r cx cy cw ch <<<"$(client_rect "$id")"
    for keys in Menu shift+F10; do
        focus "$title"
        xdotool key "$keys"
        wait_until 600 menu_over "$id" >/dev/null || fail "$keys opened no menu in '$title'"
        stays 10 one_menu_over "$id" || fail "$keys opened $(menus_over "$id") menus in '$title'"
        # Over the picture's centre, wherever the mouse is.
        read -r mx my _ _ <<<"$(client_rect "$(menu_over "$id")")"
        [ $((mx - cx - cw / 2)) -ge -2 ] && [ $((mx - cx - cw / 2)) -le 2 ] &&
            [ $((my - cy - ch / 2)) -ge -2 ] && [ $((my - cy - ch / 2)) -le 2 ] ||
            fail "$keys opened the menu at $mx,$my, not at the centre of '$title' ($cx $cy $cw $ch)"
        xdotool key Escape
        wait_until 600 no_menu_over "$id" || fail "Escape left the menu of '$title' open"
        passed=$((passed + 1))
    done

    # The second entry by the arrow keys: "Copy Picture"; then Ctrl+C after another program's copy.
    focus "$title"
    xdotool key Menu
    wait_until 600 menu_over "$id" >/dev/null || fail "the Menu key opened no menu in '$title'"
    xdotool key Down Down Return
    wait_until 600 clipboard_png_is "$cw $ch" || fail "'Copy Picture' in '$title' put no picture of $cw x $ch on the clipboard"
    echo other | xclip -selection clipboard
    focus "$title"
    xdotool key ctrl+c
    wait_until 600 clipboard_png_is "$cw $ch" || fail "Ctrl+C in '$title' put no picture of $cw x $ch on the clipboard"
    passed=$((passed + 1))
done

# F1 in each window, the control window with the focus in one of its fields; the third entry of the
# picture menu.
help_focused() { focused "Quelm Help"; }
for title in "Quelm" "The Geometry is Out There" "Eye Spy"; do
    focus "$title"
    if [ "$title" = Quelm ]; then
        xdotool key Tab
    fi
    xdotool key F1
    wait_until 600 help_focused || fail "F1 in '$title' did not bring 'Quelm Help' to the front"
    one_help_window || fail "$(help_windows) windows 'Quelm Help' after F1 in '$title'"
    passed=$((passed + 1))
done
id=$(wait_window "Eye Spy")
focus "Eye Spy"
xdotool key shift+F10
wait_until 600 menu_over "$id" >/dev/null || fail "Shift+F10 opened no menu in 'Eye Spy'"
xdotool key Down Down Down Down Down Down Down Down Return
wait_until 600 help_focused || fail "'Help' in the menu did not bring 'Quelm Help' to the front"
one_help_window || fail "$(help_windows) windows 'Quelm Help' after 'Help' in the menu"
passed=$((passed + 1))

close_program "$main" "$work/log"
echo "$passed passed, 0 failed"
