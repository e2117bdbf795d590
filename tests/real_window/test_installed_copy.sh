#!/usr/bin/env bash
# An installed copy, run by a user who cannot write the folder it is installed in: its settings
# go to the user's configuration folder (~/.config/Quelm/quelm.ini, made on the way), and the
# next start places the control window where the user left it. The program runs as an
# unprivileged user, since root may write any folder whatever its permissions say.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program is built into the top of the build folder, where its install rules are.
cmake --install "$(dirname "$exe")" --prefix "$work/prefix" >/dev/null
installed=$work/prefix/bin/quelm
[ -x "$installed" ] || fail "cmake --install made no $installed"
chmod 755 "$work"
home=$work/home
mkdir "$home"
user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "$(id -u)" -ne 0 ]; then
    # Already an ordinary user: the installed folder is made unwritable instead.
    user=()
    chmod a-w "$work/prefix/bin"
else
    chown nobody:nogroup "$home"
fi
"${user[@]}" test -w "$work/prefix/bin" && fail "the test's user can write the folder the program is installed in"
start_desktop
trap 'stop_desktop; chmod -R u+w "$work"; rm -rf "$work"' EXIT


start() {
    start_placed "$work/log" "${user[@]}" env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$home" LC_ALL=C "$installed"
    main=$MAIN
}

ini=$home/.config/Quelm/quelm.ini
passed=0
start
away() { [ "$(outer_rect "$main" | cut -d' ' -f1,2)" != "200 100" ]; }
# The program may still be placing its windows when the move comes, and put it back once; the user
# then moves it again.
for attempt in 1 2 3; do
    xdotool windowmove --sync "$main" 321 234 2>/dev/null || xdotool windowmove "$main" 321 234
    wait_until 600 away && stays 10 away && break
done
read -r mx my _ _ <<<"$(outer_rect "$main")"
[ "$mx $my" != "200 100" ] || fail "the control window did not move"
close_program "$main" "$work/log"
[ -f "$ini" ] || fail "no settings file at $ini"
[ ! -e "$work/prefix/bin/quelm.ini" ] || fail "a settings file appeared beside the installed program"
grep -qx "main_left=$mx" "$ini" && grep -qx "main_top=$my" "$ini" ||
    fail "the settings file does not hold the control window's place $mx,$my: $(grep '^main_' "$ini" | tr '\n' ' ')"
passed=$((passed + 1))

start
read -r x y _ _ <<<"$(outer_rect "$main")"
[ "$x $y" = "$mx $my" ] || fail "the control window starts at $x,$y, not at $mx,$my where it was left"
close_program "$main" "$work/log"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
