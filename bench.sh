#!/usr/bin/env bash
# Installs what is missing, builds (Release), and measures:
#  1. the benchmark on every core this process may use, then again on two (taskset -c 0,1): the
#     medians of every figure and their ratios to the references of the same run;
#  2. the resident memory of one quelm-render run per figure (/usr/bin/time -v), since inside one
#     benchmark process it would be the high-water mark of all figures, and of plane-1M's export
#     (".pla", CSV) beside the same run without output, and of quelm-render and Python's
#     Settings.read reading settings files of 64 MiB of the costliest kinds of lines, against the
#     same with an empty file;
#  3. the Python module's figures (scripts/bench_python.sh) and the web page's redraws in headless
#     Chromium beside one native thread (scripts/bench_web.sh).
# Arguments go to the benchmark (e.g. --benchmark_repetitions=30 or --benchmark_filter=plane).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages "${QUELM_BENCH_PACKAGES[@]}" "${QUELM_WEB_PACKAGES[@]}"
quelm_web_test_tools
quelm_build release
quelm_build web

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
echo "== resident memory of reading a settings file of 64 MiB (the bound), above a run with an empty one"
# The lines of each kind that cost the most, as many of the shortest as fit; reading takes at most
# 4 times the file's size (target), in quelm-render and in the Python module's Settings.read.
mib64=$((64 * 1024 * 1024))
: >"$out/empty.ini"
head -c $mib64 /dev/zero | tr '\0' '\n' >"$out/blank.ini"
(yes ';' || true) | head -c $mib64 >"$out/notes.ini"
(yes '[]' || true) | head -c $mib64 >"$out/headers.ini"
(yes 'a=' || true) | head -c $mib64 >"$out/keys.ini"
((yes 'a=' || true) | tr '\n' '\r' || true) | head -c $mib64 >"$out/keys-cr.ini"
{ printf '[eye_position]\n'; (yes 'HV=1' || true) | head -c $((mib64 - 15)); } >"$out/one-key.ini"
{ printf '[target_plane]\nplane_width='; head -c $((mib64 - 28)) /dev/zero | tr '\0' '5'; } >"$out/long-value.ini"
head -c $mib64 /dev/zero | tr '\0' 'x' >"$out/long-line.ini"
peak() { # the most resident memory of a command, in KiB
    /usr/bin/time -v -o "$out/time" "$@" >/dev/null
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time"
}
renderPeak() { peak build/tools/quelm-render --settings "$1" --display-size 600x600; }
pythonPeak() { PYTHONPATH=build/python peak /usr/bin/python3 -c 'import quelm, sys; quelm.Settings.read(sys.argv[1])' "$1"; }
above() { awk -v peak="$1" -v empty="$2" -v size="$3" 'BEGIN { printf "%5.2f", (peak - empty) * 1024 / size }'; }
renderEmpty=$(renderPeak "$out/empty.ini")
pythonEmpty=$(pythonPeak "$out/empty.ini")
printf '%-12s %9s %6s %10s %6s\n' file quelm-render "" Python ""
printf '%-12s %6d MB %6s %7d MB\n' empty $((renderEmpty / 1024)) "" $((pythonEmpty / 1024))
for file in blank notes headers keys keys-cr one-key long-value long-line; do
    size=$(stat -c %s "$out/$file.ini")
    r=$(renderPeak "$out/$file.ini")
    p=$(pythonPeak "$out/$file.ini")
    printf '%-12s %6d MB %s × %7d MB %s ×\n' "$file" $((r / 1024)) "$(above "$r" "$renderEmpty" "$size")" \
        $((p / 1024)) "$(above "$p" "$pythonEmpty" "$size")"
done
scripts/bench_python.sh
scripts/bench_web.sh
echo "== machine after: $(uptime | sed 's/.*load average/load average/')"
