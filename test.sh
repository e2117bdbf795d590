#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole suite through CTest,
# the web page's tests in headless Chromium among them; then builds and runs it a second time with
# AddressSanitizer and UndefinedBehaviorSanitizer, and fails on any report of theirs.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages "${QUELM_TEST_PACKAGES[@]}" "${QUELM_WEB_PACKAGES[@]}"
quelm_web_test_tools
quelm_build release
# The page before the release's tests: the Debian package carries it.
quelm_build web
ctest --preset release -j "$(nproc)"
ctest --preset web

# The asan test preset runs the suite so that every report ends the process that makes it (no
# recovery) and is also kept as a file in $reports, so that a report in a program that a test
# script starts fails the run even when the script does not look.
# Leak checking is off: Qt keeps caches and plugins for the life of the process, which every test
# would report as leaks. An allocation too large to make returns nothing, as it does without the
# sanitizer, so that the program's own answer to it is what the tests see; the sanitizer notes it
# with a warning, which is not a failure.
quelm_build asan
reports="$PWD/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
ctest --preset asan -j "$(nproc)" || status=$?
if grep -lE "ERROR: AddressSanitizer|runtime error:" "$reports"/* >/dev/null 2>&1; then
    echo "Sanitizer reports:" >&2
    cat "$reports"/* >&2
    exit 1
fi
exit "$status"
