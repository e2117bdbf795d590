#!/usr/bin/env bash
# Fails on any include that points up a layer. A layer may include its own headers and those of
# the layers below it: app → panel → chain → render → model, with format at the bottom beside
# model. Widgets belong to panel and app alone.
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}

declare -A below=(
    [format]=""
    [model]=""
    [render]="model format"
    [chain]="render model format"
    [panel]="chain render model format"
    [app]="panel chain render model format"
)

status=0
for layer in format model render chain panel app; do
    [ -d "$root/$layer" ] || continue
    may=" $layer ${below[$layer]} "
    while IFS= read -r hit; do
        where=$(cut -d: -f1-2 <<<"$hit")
        header=$(sed -E 's/.*include[[:space:]]*"([^"]*)".*/\1/' <<<"$hit")
        case $header in
        */*) folder=${header%%/*} ;;
        *) folder=$layer ;; # beside the including file
        esac
        if [[ $header == *..* || $may != *" $folder "* ]]; then
            echo "${where#"$root"/}: includes \"$header\", which ${layer} may not use" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$root/$layer")
    if [[ $layer != panel && $layer != app ]]; then
        while IFS= read -r hit; do
            echo "${hit#"$root"/}: widgets are for panel and app only" >&2
            status=1
        done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<QtWidgets' --include='*.h' --include='*.cpp' "$root/$layer")
    fi
done
[ $status -eq 0 ] && echo "No include points up a layer."
exit $status
