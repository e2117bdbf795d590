#!/usr/bin/env bash
# Fails on any include that points up a layer. A layer may include its own headers and those of
# the layers below it: app → panel → chain → render → model, with format at the bottom beside
# model. Widgets belong to panel and app alone.
set -uo pipefail
cd "${1:-"$(dirname "$0")/.."}" || exit 2

layers=(format model render chain panel app)
present=()
for layer in "${layers[@]}"; do [ -d "$layer" ] && present+=("$layer"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' --include='*.cpp' "${present[@]}" |
    awk '
    BEGIN {
        below["format"] = ""
        below["model"] = ""
        below["render"] = "model format"
        below["chain"] = "render model format"
        below["panel"] = "chain render model format"
        below["app"] = "panel chain render model format"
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
    }'
