#!/usr/bin/env bash
# Fails on any include that points up a layer. A layer may include its own headers and those of
# the layers below it: app → panel → chain → render → model, with format at the bottom beside
# model, and desktop (the core's files and locale through Qt) on render, below panel. Widgets belong to panel and app alone; the other executables (tools/, python/, fuzz/)
# stand on chain and below (the fuzz target of the whole program's start stands with the tests that
# start it, in tests/app/). The store of the
# program's state includes no Qt header, however far its includes go. Each binary named after the
# source folder must not link Qt Widgets.
#   tests/layers.sh [SOURCE [BINARY...]]
set -uo pipefail
cd "${1:-"$(dirname "$0")/.."}" || exit 2
shift || true
status=0

# The executables outside the windows.
while IFS= read -r line; do
    echo "$line: the executables without windows stand on chain and below" >&2
    status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("(app|panel)/|<QtWidgets|<Q(Application|Widget|MainWindow|Dialog|LineEdit|ScrollBar|CheckBox|Label)>)' \
    --include='*.h' --include='*.cpp' tools python fuzz 2>/dev/null)

# The store and what it includes, followed through the project's headers.
store=(chain/ctl.h chain/control_table.h chain/control_store.h chain/control_store.cpp chain/control_values.h
    chain/control_values.cpp format/fixed_number.h format/fixed_number.cpp)
declare -A seen=()
queue=("${store[@]}")
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${seen[$file]:-}" ] && continue
    seen[$file]=1
    [ -f "$file" ] || continue
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file" >/dev/null; then
        echo "$file: includes a Qt header, which the store of the program's state goes without" >&2
        status=1
    fi
    while IFS= read -r header; do queue+=("$header"); done < <(
        sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done

for binary in "$@"; do
    if readelf -d "$binary" 2>/dev/null | grep -q 'NEEDED.*libQt6Widgets'; then
        echo "$binary: links Qt Widgets" >&2
        status=1
    fi
done

layers=(format model render chain desktop panel app)
present=()
for layer in "${layers[@]}"; do [ -d "$layer" ] && present+=("$layer"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' --include='*.cpp' "${present[@]}" |
    awk '
    BEGIN {
        below["format"] = ""
        below["model"] = ""
        below["render"] = "model format"
        below["chain"] = "render model format"
        below["desktop"] = "render model format"
        below["panel"] = "chain desktop render model format"
        below["app"] = "panel chain desktop render model format"
        status = 0
    }
    {
        split($0, part, ":")
        where = part[1] ":" part[2]
        layer = substr(part[1], 1, index(part[1], "/") - 1)
        may = " " layer " " below[layer] " "
        if (match($0, /include[[:space:]]*"[^"]*"/)) {
            header = substr($0, RSTART, RLENGTH)
            sub(/^include[[:space:]]*"/, "", header)
            sub(/"$/, "", header)
            folder = index(header, "/") ? substr(header, 1, index(header, "/") - 1) : layer
            if (header ~ /\.\./ || index(may, " " folder " ") == 0) {
                printf "%s: includes \"%s\", which %s may not use\n", where, header, layer > "/dev/stderr"
                status = 1
            }
        } else if ($0 ~ /include[[:space:]]*<QtWidgets/ && layer != "panel" && layer != "app") {
            printf "%s: includes a widget header; widgets are for panel and app only\n", where > "/dev/stderr"
            status = 1
        }
    }
    END {
        if (status == 0) print "No include points up a layer."
        exit status
    }' || status=1
exit "$status"
