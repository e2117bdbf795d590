# Shared by the real-window tests: a private X server with a window manager, and bounded waits.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts a private X server, and the window manager unless --no-window-manager is given.
start_desktop() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    local attempt
    # A display number that another server took first is given up for another.
    for attempt in $(seq 1 20); do
        start_server && break
        [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
        wait "${XVFB_PID:-}" 2>/dev/null || true
        XVFB_PID=
    done
    [ -n "${XVFB_PID:-}" ] || fail "Xvfb did not start"
    trap stop_desktop EXIT
    [ "${1:-}" = --no-window-manager ] || start_window_manager
}

server_answers() { xdpyinfo >/dev/null 2>&1; }
server_ended() { ! kill -0 "$XVFB_PID" 2>/dev/null; }
# The display is this server's once its lock file names it; another server may have held the
# number, or taken it at the same moment.
server_owns_display() { [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X${DISPLAY#:}-lock")" = "$XVFB_PID" ]; }
server_ready() { server_owns_display && server_answers; }
ready_or_ended() { server_ready || server_ended; }

start_server() {
    # A server asked to pick a free display itself tries the numbers from 0 on, and one that does
    # so at the moment another starts may remove that one's socket. A number named outright is
    # taken only through its lock file, which one server alone can create; the numbers come from
    # far above the ones that servers picking their own would reach.
    export DISPLAY=:$((200 + RANDOM % 3000))
    # The server goes on as it is when its last client leaves: one that resets refuses, meanwhile,
    # the program that a test starts next. Its screen is 1600 x 1200 unless QUELM_TEST_SCREEN
    # gives another size.
    Xvfb "$DISPLAY" -screen 0 "${QUELM_TEST_SCREEN:-1600x1200}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 600 ready_or_ended || true
    ! server_ended && server_ready
}

# A window manager announces itself on the root window once it runs.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

wm_ended() { ! kill -0 "$WM_PID" 2>/dev/null; }
started_or_ended() { window_manager_runs || wm_ended; }

# A window manager may end at once when its start meets a busy server; it is started again then.
# QUELM_TEST_WM names another window manager than openbox (icewm).
start_window_manager() {
    local attempt log wm=${QUELM_TEST_WM:-openbox}
    log=$(mktemp "${TMPDIR:-/tmp}/quelm-$wm.XXXXXX")
    for attempt in 1 2 3; do
        "$wm" >"$log" 2>&1 &
        WM_PID=$!
        wait_until 600 started_or_ended || true
        window_manager_runs && break
        wm_ended && wait "$WM_PID" 2>/dev/null || true
    done
    window_manager_runs || fail "$wm did not start on $DISPLAY: $(tail -n 3 "$log")"
    rm -f "$log"
}

stop_desktop() {
    [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    APP_PID= WM_PID= XVFB_PID=
}

# Prints the id of the visible window with exactly this title, waiting up to a minute.
wait_window() {
    local title=$1 id="" i
    for i in $(seq 1 600); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window titled '$title'"
    echo "$id"
}

# Whether no window titled TITLE is shown.
gone() { [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
# Whether the window with id ID is no longer shown.
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Answers the dialog or box ID: runs COMMAND... (keys) with ID the active window, and is true once
# ID has closed; answer_window --until CONDITION ID COMMAND... is true once CONDITION ID holds
# instead (a box the keys open, say). A window that has not yet taken the keyboard when the keys
# arrive (a slow start, under a sanitizer on a busy machine; a focus handed back late to another
# window, which then takes them) drops them, or they reach a window it blocks: while the outcome
# has not come a while later, and no window has opened over it, COMMAND is run again. A window it
# opened in turn (a question) is the active one instead, and is left to the caller.
answer_window() {
    local until=window_gone id try before active
    if [ "$1" = --until ]; then
        until=$2
        shift 2
    fi
    id=$1
    shift
    before=$(program_windows) || true
    for try in 1 2 3; do
        xdotool windowactivate --sync "$id" 2>/dev/null || true
        "$@"
        wait_until 200 "$until" "$id" >/dev/null && return 0
        active=$(xdotool getactivewindow 2>/dev/null) || active=""
        [ -z "$active" ] || grep -qx "$active" <<<"$before" || break
    done
    wait_until 600 "$until" "$id" >/dev/null && return 0
    # What the caller's failure cannot tell: where the keys went, and whether the program still
    # runs or waits in the kernel (a program that no longer reads its events leaves its box open).
    local outcome="still open:"
    [ "$until" = window_gone ] || outcome="no $until after the keys to"
    echo "$outcome window $id '$(xdotool getwindowname "$id" 2>/dev/null)'; active window:" \
        "'$(xdotool getactivewindow getwindowname 2>/dev/null)'; program:" \
        "$(ps -o stat=,wchan:32= -p "${APP_PID:-0}" 2>/dev/null || echo ended)" >&2
    return 1
}

# The keys of a name typed over what the focused field holds, then Return.
enter_name() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# Types NAME into the file dialog titled TITLE and accepts it; true once the dialog has closed.
type_file_name() { answer_window "$(wait_window "$1")" enter_name "$2"; }
# Closes the dialog titled TITLE with Escape; true once it has closed.
cancel_dialog() { answer_window "$(wait_window "$1")" xdotool key Escape; }
# Accepts the dialog or box titled TITLE with Return as it stands; true once it has closed.
accept_dialog() { answer_window "$(wait_window "$1")" xdotool key Return; }

# Outer rectangle (frame included) of a window: "X Y W H".
outer_rect() {
    local id=$1 frame
    # openbox frames a client in a parent window; the frame's geometry is the outer rectangle.
    # Without a window manager the parent is the root window, and the window is its own frame.
    frame=$(xwininfo -id "$id" -children | awk -v id="$id" '/Parent window id:/ {print (/the root window/ ? id : $4)}')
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

# What must not happen is watched for: COMMAND... holds at every tenth of a second for TENTHS
# tenths; false as soon as it does not. (A loaded machine can only make it miss a fault, never
# report one that is not there.)
stays() {
    local tenths=$1 i
    shift
    for i in $(seq 1 "$tenths"); do
        "$@" || return 1
        sleep 0.1
    done
    "$@"
}

# The visible windows of the program's (its menus included), one id a line.
program_windows() { xdotool search --onlyvisible --class '^quelm$' 2>/dev/null | sort; }

# Prints the id of the menu shown over the window $1. Qt's menus are windows of the program that
# the window manager never frames (override-redirect), with no title of their own (no WM_NAME, so
# xdotool's --name cannot find them), transient for the window they opened over.
menu_over() {
    local id parent
    parent=$(printf '0x%x' "$1")
    for id in $(program_windows); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $parent\$" || continue
        echo "$id"
        return 0
    done
    return 1
}

# Opens the right-button menu of the window $1 at the client point $2,$3 and waits until it shows,
# so that the keys that follow reach it.
open_picture_menu() {
    xdotool mousemove --window "$1" "$2" "$3" click 3
    wait_until 600 menu_over "$1" >/dev/null || fail "no menu showed on the right button in window $1"
}

# Prints the id of a box the program shows over its control window (id $1): a window of its own
# titled after the program, other than the control window.
program_box() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Quelm$' 2>/dev/null); do
        [ "$id" != "$1" ] && echo "$id" && return 0
    done
    return 1
}

# The program started as APP_PID has ended.
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# Waits for the program started as APP_PID to end after WHAT, and checks its status:
# ends_with STATUS WHAT LOG, the log quoted when it does not.
ends_with() {
    local expected=$1 what=$2 log=$3 status=0
    wait_until 600 ended || fail "the program did not end after $what (log: $(tail -n 3 "$log"))"
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -eq "$expected" ] ||
        fail "the program ended with status $status after $what, not $expected (log: $(tail -n 3 "$log"))"
}

# Closes the control window (window id $1) as a user does, with the window manager's Alt+F4, and
# checks that the program ends with status 0; $2 is its log. A dialog that has just closed gives
# the focus back to the window it came from, perhaps only once the control window has been
# activated here (a busy machine): the keys then reach that window, and are sent again.
close_program() {
    answer_window "$1" xdotool key alt+F4 || true
    ends_with 0 "its control window was closed" "$2"
}

# The three windows placed against the control window (ids $1, $2, $3: control window, display,
# eye view): the display 4 pixels right of it and top-aligned, the eye view 4 pixels below it and
# exactly as wide as far as its minimum width (300) allows, outer rectangles; with a window
# manager, once it has framed all three.
placed() {
    local mx my mw mh dx dy ex ey ew cw
    read -r mx my mw mh <<<"$(outer_rect "$1")"
    read -r dx dy _ _ <<<"$(outer_rect "$2")"
    read -r ex ey ew _ <<<"$(outer_rect "$3")"
    read -r _ _ cw _ <<<"$(client_rect "$1")"
    if window_manager_runs; then [ "$mw" -gt "$cw" ] || return 1; fi
    [ "$dx" -eq $((mx + mw + 4)) ] && [ "$dy" -eq "$my" ] && [ "$ey" -eq $((my + mh + 4)) ] &&
        [ "$ex" -eq "$mx" ] && [ "$ew" -eq $((mw > 300 ? mw : 300)) ]
}

# Runs COMMAND... (the program, perhaps under env) with its output in LOG, and waits until its
# three windows show and are placed: start_placed LOG COMMAND... Sets APP_PID, MAIN, DISPLAY_WINDOW
# and EYES.
start_placed() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    APP_PID=$!
    MAIN=$(wait_window "Quelm")
    DISPLAY_WINDOW=$(wait_window "The Geometry is Out There")
    EYES=$(wait_window "Eye Spy")
    wait_until 600 placed "$MAIN" "$DISPLAY_WINDOW" "$EYES" ||
        fail "the windows were not placed: control window $(outer_rect "$MAIN"), display $(outer_rect "$DISPLAY_WINDOW"), eye view $(outer_rect "$EYES")"
}

# The outer size of window $1 is "$2 $3".
outer_size_is() {
    local w h
    read -r _ _ w h <<<"$(outer_rect "$1")"
    [ "$w $h" = "$2 $3" ]
}
