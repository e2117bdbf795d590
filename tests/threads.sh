#!/usr/bin/env bash
# Fails on any code outside the pool (render/parallel.*) and the tests that starts a thread of its
# own: every piece of parallel work goes through the pool, which a forked child starts again and
# the thread sanitizer watches.
set -uo pipefail
cd "${1:-"$(dirname "$0")/.."}" || exit 2

pattern='std::(j?thread|async)\b|\bpthread_create\b|\bQThread|QtConcurrent|<(thread|future)>'
found=$(grep -rnE "$pattern" --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.cc' . |
    grep -vE '^\./(render/parallel\.(h|cpp)|tests/|build[^/]*/)')
if [ -n "$found" ]; then
    echo "Threads started outside render/parallel.*:" >&2
    echo "$found" >&2
    exit 1
fi
echo "No thread starts outside render/parallel.*."
