#!/usr/bin/env bash
# Fails on a circle between two units anywhere in the tree: a unit is a source and its header of
# the same name, and a circle is two units each including the other's header. Headers are named
# from the project's root ("chain/controls.h") or, in the tests, from tests/ ("support/program.h").
# A pair listed as known is reported and does not fail (none is, today).
set -uo pipefail
cd "${1:-"$(dirname "$0")/.."}" || exit 2

known=()

find . -path ./build -prune -o -path './build-*' -prune -o -path ./.git -prune -o \
    \( -name '*.h' -o -name '*.cpp' \) -type f -print | sed 's|^\./||' | sort |
    while IFS= read -r file; do
        { grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" || true; } |
            sed -E 's/.*"([^"]+)"/\1/' |
            while IFS= read -r header; do
                for candidate in "$header" "$(dirname "$file")/$header" "tests/$header"; do
                    if [ -f "$candidate" ]; then
                        printf '%s %s\n' "${file%.*}" "$(realpath -m --relative-to=. "$candidate" | sed 's/\.[^.]*$//')"
                        break
                    fi
                done
            done
    done |
    awk -v known="$(printf '%s\n' "${known[@]}" | grep -v '^#')" '
    BEGIN {
        n = split(known, pairs, "\n")
        for (i = 1; i <= n; ++i) if (pairs[i] != "") isKnown[pairs[i]] = 1
        status = 0
    }
    $1 != $2 { uses[$1 " " $2] = 1 }
    END {
        for (edge in uses) {
            split(edge, u, " ")
            if (u[1] >= u[2] || !((u[2] " " u[1]) in uses)) continue
            pair = u[1] " " u[2]
            if (pair in isKnown) {
                printf "known circle: %s and %s include each other\n", u[1], u[2]
                continue
            }
            printf "%s and %s include each other\n", u[1], u[2] > "/dev/stderr"
            status = 1
        }
        if (status == 0) print "No two units include each other."
        exit status
    }'
