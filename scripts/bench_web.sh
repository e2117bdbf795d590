#!/usr/bin/env bash
# The web page's redraws in headless Chromium beside the same frames drawn natively on one thread,
# measured in one run after ./bench.sh has built build/ and build-web/ (the web preset); ./bench.sh
# runs it after the Python module's figures. Each figure with its reference and the target:
#  - web-single-chain-dense (the page's one-thread build, the core's refresh of both pictures, the
#    pixels not copied) against chain-dense of quelm-bench on one core: at most 3 x;
#  - web-single-plane-100k (a plane of 100,000 dots at 1920 x 1080) against plane-100k: at most 3 x;
# and the same with the pixels copied into the two canvases (-shown), and for the build with
# threads (cross-origin isolated), for information.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source scripts/bench_figures.sh

echo "== the page's redraws in Chromium against one native thread ($(load))"
taskset -c 0 build/tools/quelm-bench --benchmark_filter='^(chain-dense|plane-100k)(/|$)' >"$out/native" 2>&1 ||
    { cat "$out/native"; exit 1; }
grep -E '^(chain-dense|plane-100k) +median' "$out/native" | sed 's/^/native one thread: /'
NODE_PATH=/usr/share/nodejs node tests/web/bench.mjs build-web/web 15 | tee "$out/web"
for figure in chain-dense plane-100k; do
    native=$(median "$figure" "$out/native")
    for build in single threads; do
        for kind in "" -shown; do
            target="≤ 3 × (for information)"
            [ "$build" = single ] && [ -z "$kind" ] && target="≤ 3 ×"
            ratio "$(median "web-$build-$figure$kind" "$out/web")" "$native" "web-$build-$figure$kind" \
                "$figure (one thread)" "$target"
        done
    done
done
