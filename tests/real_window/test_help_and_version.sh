#!/usr/bin/env bash
# "quelm --help" and "quelm --version" answer on standard output and end with status 0, without a
# display and without opening a window; any other argument beside them is ignored. The version is
# the project's, as its CMakeLists.txt gives it.
source "$(dirname "$0")/lib.sh"
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/quelm"
version=$(sed -nE 's/^project\(quelm VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
passed=0

# Runs the program with ARGS... and no display of any kind; its status goes to $status.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=/xdg/config \
        "$work/quelm" "$@" >"$work/out" 2>"$work/err" || status=$?
}

for args in "--version" "--ignored --version" "--version --help"; do
    # shellcheck disable=SC2086 # the arguments are meant to be split
    run $args
    [ "$status" -eq 0 ] || fail "quelm $args ended with status $status: $(cat "$work/err")"
    [ "$(cat "$work/out")" = "quelm $version" ] || fail "quelm $args printed '$(cat "$work/out")', not 'quelm $version'"
    [ ! -s "$work/err" ] || fail "quelm $args wrote to standard error: $(cat "$work/err")"
    passed=$((passed + 1))
done

for args in "--help" "-h" "--ignored -h --version"; do
    # shellcheck disable=SC2086
    run $args
    [ "$status" -eq 0 ] || fail "quelm $args ended with status $status: $(cat "$work/err")"
    [ "$(head -n 1 "$work/out")" = "Usage: quelm [--help | --version]" ] ||
        fail "quelm $args did not begin with the usage: $(head -n 1 "$work/out")"
    grep -qF "settings file: $work/quelm.ini" "$work/out" || fail "quelm $args does not name the settings file in use"
    grep -qF "cannot be written: /xdg/config/Quelm/quelm.ini" "$work/out" ||
        fail "quelm $args does not name the settings file in the configuration folder"
    [ ! -s "$work/err" ] || fail "quelm $args wrote to standard error: $(cat "$work/err")"
    passed=$((passed + 1))
done

# An answer that cannot be written is a failure.
status=0
LC_ALL=C env -u DISPLAY "$work/quelm" --version >/dev/full 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "quelm --version >/dev/full ended with status $status, not 1"
grep -q "No space left on device" "$work/err" || fail "quelm --version >/dev/full did not say why: $(cat "$work/err")"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
