#!/usr/bin/env bash
# Installs what is missing, builds (Release), and measures:
#  1. the benchmark on every core this process may use, then again on two (taskset -c 0,1): the
#     medians of every figure and their ratios to the references of the same run;
#  2. the resident memory of one quelm-render run per figure (/usr/bin/time -v), since inside one
#     benchmark process it would be the high-water mark of all figures, and of plane-1M's export
#     (".pla", CSV) beside the same run without output, and of runs with settings files of 16 MiB
#     of blank lines and 64 MiB of comment lines.
# Arguments go to the benchmark (e.g. --benchmark_repetitions=30 or --benchmark_filter=plane).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages "${QUELM_BENCH_PACKAGES[@]}"
quelm_build release

echo "== machine: $(nproc) cores, $(uptime | sed 's/.*load average/load average/')"
echo "== every core"
build/tools/quelm-bench "$@"
echo "== two cores (taskset -c 0,1)"
taskset -c 0,1 build/tools/quelm-bench "$@"

echo "== resident memory of quelm-render, one run per figure"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for figure in chain-default chain-dense plane-1M plane-1M-traces plane-1M-sloped plane-4M; do
    size=1920x1080
    [ "$figure" = chain-default ] && size=600x600
    /usr/bin/time -v -o "$out/time" build/tools/quelm-render --settings "tools/bench/$figure.ini" \
        --display-size "$size" >/dev/null
    printf '%-16s %6d MB resident, %s wall\n' "$figure" \
        $(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time") / 1024)) \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time")"
done
echo "== resident memory of an export of plane-1M, against the same run without output"
for output in "" "--export $out/e" "--csv $out/e"; do
    # shellcheck disable=SC2086
    /usr/bin/time -v -o "$out/time" build/tools/quelm-render --settings tools/bench/plane-1M.ini \
        --display-size 1920x1080 $output >/dev/null
    printf '%-16s %6d MB resident, %s wall\n' "${output%% *}" \
        $(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time") / 1024)) \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time")"
done
echo "== resident memory of quelm-render with a settings file of many notes (within the 64 MiB bound)"
head -c $((16 * 1024 * 1024)) /dev/zero | tr '\0' '\n' >"$out/blank.ini"
head -c $((32 * 1024 * 1024 - 1)) /dev/zero | tr '\0' '\n' | sed 's/^/;/' | head -c $((64 * 1024 * 1024)) >"$out/notes.ini"
for file in blank notes; do
    /usr/bin/time -v -o "$out/time" build/tools/quelm-render --settings "$out/$file.ini" --display-size 600x600 >/dev/null
    printf '%-16s %6d MB resident, %s wall\n' "$file" \
        $(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time") / 1024)) \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$out/time")"
done
scripts/bench_python.sh
echo "== machine after: $(uptime | sed 's/.*load average/load average/')"
