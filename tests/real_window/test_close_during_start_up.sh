#!/usr/bin/env bash
# Nothing the user does reaches the program before its settings are applied. The requests below
# come the moment the windows show, without a window manager, while the program may still be
# applying its settings: a close request is carried out once the program has started, writing the
# user's settings (not the form's) and ending the program; a key typed then acts on the settings,
# not on the form.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop --no-window-manager
trap 'stop_desktop; rm -rf "$work"' EXIT

# What a window manager sends when its close button is clicked.
cc -x c -o "$work/close_request" - -lX11 <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char **argv)
{
    Display *display = XOpenDisplay(NULL);
    if (!display || argc != 2) return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(display);
    return 0;
}
C


start() {
    LC_ALL=C "$work/quelm" >"$work/log" 2>&1 &
    APP_PID=$!
}

# Closes the control window as soon as it shows and waits for the program to end.
close_at_once() {
    start
    "$work/close_request" "$(wait_window "Quelm")"
    ends_with 0 "a close request during its start-up" "$work/log"
}

ini=$work/quelm.ini
passed=0
printf '[eye_position]\nHV=15\n[target_plane]\nplane_num_x=3\nplane_num_y=2\n' >"$ini"
close_at_once
grep -qx 'HV=15' "$ini" || fail "the stored HV=15 was overwritten: $(grep '^HV=' "$ini")"
grep -qx 'plane_num_x=3' "$ini" || fail "the stored plane_num_x=3 was overwritten"
[ "$(grep -cE '^[A-Za-z_]+=' "$ini")" -eq 54 ] || fail "the settings file does not hold the 54 keys"
passed=$((passed + 1))

# A file the program wrote itself comes out byte for byte the same.
cp "$ini" "$work/before.ini"
close_at_once
cmp -s "$work/before.ini" "$ini" || fail "the settings file changed: $(diff "$work/before.ini" "$ini" | tr '\n' ' ')"
passed=$((passed + 1))

# "s" typed in the display while the program starts exports the stored 3 x 2 plane.
start
display=$(wait_window "The Geometry is Out There")
xdotool windowfocus "$display"
xdotool mousemove --window "$display" 100 100 key s
type_file_name "Save As" "$work/data" || fail "the save dialog did not close"
wait_until 600 test -s "$work/data.pla" || fail "no export file appeared"
rows=$(wc -l <"$work/data.pla")
[ "$rows" -eq 6 ] || fail "the export holds $rows rows, not the 6 dots of the stored 3 x 2 plane"
"$work/close_request" "$(wait_window "Quelm")"
wait_until 600 ended || fail "the program did not end"
wait "$APP_PID" || true
APP_PID=
passed=$((passed + 1))

echo "$passed passed, 0 failed"
