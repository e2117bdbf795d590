#!/usr/bin/env bash
# Settings that cannot be written make the program's end a failure a script or a session can tell:
# status 1. Closing the control window shows the error box first; ending the session (SIGTERM)
# opens no box, which could hang a logout, and says why on standard error. The settings cannot be
# written because the folder beside the program is not the user's and the configuration folder
# named by XDG_CONFIG_HOME is a file; the program runs as an unprivileged user, since root may
# write any folder whatever its permissions say.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$exe" "$work/quelm"
touch "$work/config"
user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
    user=()
    chmod a-w "$work"
fi
"${user[@]}" test -w "$work" && fail "the test's user can write the folder the program is in"
start_desktop
trap 'stop_desktop; chmod u+w "$work"; rm -rf "$work"' EXIT

ini=$work/config/Quelm/quelm.ini
passed=0

start() {
    "${user[@]}" env --default-signal=TERM XDG_CONFIG_HOME="$work/config" LC_ALL=C "$work/quelm" \
        >"$work/out" 2>"$work/err" &
    APP_PID=$!
    main=$(wait_window "Quelm")
    wait_window "The Geometry is Out There" >/dev/null
    wait_window "Eye Spy" >/dev/null
}

ends_failed() { ends_with 1 "$1" "$work/err"; }

# Closes the control window with Alt+F4 and waits for the error box over it.
close_to_box() {
    answer_window --until program_box "$main" xdotool key alt+F4 ||
        fail "no error box after the settings could not be written"
}

# Closing the control window: the box, then status 1 once it is closed.
start
close_to_box
box=$(program_box "$main")
ended && fail "the program ended before its error box was closed"
answer_window "$box" xdotool key Return || fail "the error box did not close"
ends_failed "the error box was closed"
passed=$((passed + 1))

# The session ends while that box is open: the box goes, the status is still 1.
start
close_to_box
kill -TERM "$APP_PID"
ends_failed "SIGTERM while the error box was open"
passed=$((passed + 1))

# SIGTERM: no box, the reason on standard error, status 1.
start
kill -TERM "$APP_PID"
ends_failed "SIGTERM"
grep -qF "$ini" "$work/err" || fail "standard error does not name $ini: $(cat "$work/err")"
[ ! -e "$ini" ] || fail "a settings file appeared at $ini"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
