# Shared by the real-window tests: a private X server with a window manager, and bounded waits.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_desktop() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    # The server picks a free display itself and tells it, so tests that start at the same moment
    # (two builds' suites side by side) cannot race for one number.
    local fifo
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/quelm-display.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local n=""
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=:$n
    local i
    for i in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    sleep 0.5
    trap stop_desktop EXIT
}

stop_desktop() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}

# Prints the id of the visible window with exactly this title, waiting up to 20 seconds.
wait_window() {
    local title=$1 id="" i
    for i in $(seq 1 200); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window titled '$title'"
    echo "$id"
}

# Outer rectangle (frame included) of a window: "X Y W H".
outer_rect() {
    local id=$1 frame
    # openbox frames a client in a parent window; the frame's geometry is the outer rectangle.
    frame=$(xwininfo -id "$id" -children | awk '/Parent window id:/ {print $4}')
    xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Client rectangle: "X Y W H".
client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Runs COMMAND... until it succeeds, every tenth of a second, at most TENTHS times; the last try's
# status is the answer.
wait_until() {
    local tenths=$1 i
    shift
    for i in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# The program started as APP_PID has ended.
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# Closes the control window (window id $1) as a user does, with the window manager's Alt+F4, and
# checks that the program ends with status 0; $2 is its log, quoted when it does not.
close_program() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key alt+F4
    wait_until 100 ended || fail "the program did not end after its control window was closed (log: $(tail -n 3 "$2"))"
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -eq 0 ] || fail "the program ended with status $status (log: $(tail -n 3 "$2"))"
}
