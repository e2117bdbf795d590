#!/usr/bin/env bash
# Fails on any include that points up a layer. A layer may include its own headers and those of
# the layers below it: app → panel → chain → render → model, with format at the bottom beside
# model, and desktop (the core's files and locale through Qt) on render, below panel. Widgets
# belong to panel and app alone; the other executables (tools/, python/, fuzz/) stand on chain,
# desktop and below (the fuzz target of the whole program's start stands with the tests that start
# it, in tests/app/). The core (format, model, render, chain) includes no Qt header and links no
# Qt. Each binary named after the source folder must not link Qt Widgets.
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

# The core (format, model, render, chain) builds on the standard library alone: none of its sources
# includes a Qt header, and none of its libraries links Qt or a library above the core. The build
# gives each core library's direct links (QUELM_CORE_LINKS: "library:link,link|..."); the core's
# libraries link only each other, so a Qt library anywhere below one is one of these.
while IFS= read -r line; do
    echo "$line: the core includes no Qt header" >&2
    status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' --include='*.h' --include='*.cpp' \
    format model render chain 2>/dev/null)
core=" quelm_format quelm_model quelm_render quelm_chain "
if [ -n "${QUELM_CORE_LINKS:-}" ]; then
    IFS='|' read -ra entries <<<"$QUELM_CORE_LINKS"
    for entry in "${entries[@]}"; do
        library=${entry%%:*}
        IFS=',' read -ra links <<<"${entry#*:}"
        for link in "${links[@]}"; do
            case "$link" in
            "") ;;
            *Qt*) echo "$library: links $link; the core links no Qt" >&2 && status=1 ;;
            quelm_*) [[ "$core" == *" $link "* ]] || { echo "$library: links $link, above the core" >&2 && status=1; } ;;
            esac
        done
    done
else
    echo "QUELM_CORE_LINKS not given: the core's links are not checked" >&2
fi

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
