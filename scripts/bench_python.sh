#!/usr/bin/env bash
# The Python module's figures beside the core's, measured in one run after ./bench.sh has built
# build/ (the module in build/python); ./bench.sh runs it last. Each figure is printed with its
# reference from the same run, their ratio and the target:
#  - plane-1M-rows (the benchmark: plane-1M with its rows put into arrays) against
#    python-plane-1M (quelm.render of plane-1M at 1920 x 1080), on every core and on two;
#  - python-plane-1M against the same geometry in numpy on one thread, both on two cores;
#  - python-sweep-24 (24 frames of plane-1M into a Zarr store) against quelm-render --grid
#    --export of the same frames, in frames per second, and the sweep's peak memory;
#  - the same sweep through Dask with 1, 2 and 4 workers;
#  - a frame of quelm-render --sweep --export against plane-1M plus export-1M-pla;
#  - plane-1M's resident memory in quelm-render.
set -euo pipefail
cd "$(dirname "$0")/.."
export PYTHONPATH=$PWD/build/python
# numpy's reference runs on one thread; the module's frames do not use these.
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 MKL_NUM_THREADS=1 NUMEXPR_NUM_THREADS=1
py=/usr/bin/python3
every=$(taskset -pc $$ | sed 's/.*: //')
two=0,1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir "$out/run"

source scripts/bench_figures.sh
# The median wall time of three runs of a command, in seconds; each run's files are removed after it.
seconds() {
    local _
    for _ in 1 2 3; do
        /usr/bin/time -f %e -o "$out/seconds" "$@" >/dev/null
        cat "$out/seconds"
        rm -rf "$out/run"
        mkdir "$out/run"
    done | sort -n | sed -n 2p
}
fps() { awk -v frames="$1" -v s="$2" 'BEGIN { printf "%.3f", frames / s }'; }

core_figures='^(plane-1M|plane-1M-rows|export-1M-pla)(/|$)'
for cores in every two; do
    cpus=${!cores}
    echo "== python-plane-1M against plane-1M-rows, cores $cpus ($(load))"
    taskset -c "$cpus" build/tools/quelm-bench --benchmark_filter="$core_figures" >"$out/bench-$cores" 2>&1 ||
        { cat "$out/bench-$cores" >&2; exit 1; }
    grep -E '^(plane-1M|plane-1M-rows|export-1M-pla) +median' "$out/bench-$cores"
    taskset -c "$cpus" "$py" tools/bench/python_figures.py render | tee "$out/python-$cores"
    ratio "$(median python-plane-1M "$out/python-$cores")" "$(median plane-1M-rows "$out/bench-$cores")" \
        python-plane-1M plane-1M-rows "≤ 1.3"
done

echo "== python-plane-1M against numpy's geometry of the same dots on one thread, cores $two ($(load))"
taskset -c "$two" "$py" tools/bench/numpy_plane.py | tee "$out/numpy"
taskset -c "$two" "$py" tools/bench/python_figures.py render | tee "$out/python-numpy"
ratio "$(median python-plane-1M "$out/python-numpy")" "$(median numpy-plane-1M "$out/numpy")" \
    python-plane-1M numpy-plane-1M "≤ 0.5"

echo "== python-sweep-24 into a Zarr store against quelm-render --grid --export, cores $every ($(load))"
render_sweep=$(seconds build/tools/quelm-render --settings tools/bench/plane-1M.ini --display-size 1920x1080 \
    --grid eye_position.HG=0:46:24 --export "$out/run/grid")
printf '%-16s %10s frames/s (median of 3 runs: %s s)\n' quelm-render-24 "$(fps 24 "$render_sweep")" "$render_sweep"
"$py" tools/bench/python_figures.py sweep "$out/store" | tee "$out/sweep"
python_fps=$(sed -n 's/^python-sweep-24 *\([0-9.]*\) frames\/s.*/\1/p' "$out/sweep")
ratio "$python_fps" "$(fps 24 "$render_sweep")" python-sweep-24 quelm-render-24 "≥ 0.8"
echo "target of the peak memory: ≤ 3 frames' arrays"

echo "== the same sweep through Dask (LocalCluster, one thread a worker), cores $every ($(load))"
"$py" tools/bench/python_figures.py dask "$out/dask" 1 2 4 2>"$out/dask.log" | tee "$out/dask" ||
    { cat "$out/dask.log" >&2; exit 1; }
dask_fps() { sed -n "s/^dask-$1-workers\? *\([0-9.]*\) frames\/s.*/\1/p" "$out/dask"; }
target="≥ 2.5"
[ "$(echo "$every" | tr ',' '\n' | awk -F- '{ n += NF == 2 ? $2 - $1 + 1 : 1 } END { print n }')" -ge 8 ] ||
    target="report (fewer than 8 cores)"
ratio "$(dask_fps 4)" "$(dask_fps 1)" dask-4-workers dask-1-worker "$target"
rm -rf "$out"/dask-*

echo "== a frame of quelm-render --sweep --export (24 frames of plane-1M), cores $every ($(load))"
sweep_seconds=$(seconds build/tools/quelm-render --settings tools/bench/plane-1M.ini --display-size 1920x1080 \
    --sweep target_plane.plane_x=44:44:24 --export "$out/run/same")
frame_ms=$(awk -v s="$sweep_seconds" 'BEGIN { printf "%.3f", s * 1000 / 24 }')
reference=$(awk -v a="$(median plane-1M "$out/bench-every")" -v b="$(median export-1M-pla "$out/bench-every")" \
    'BEGIN { if (a != "" && b != "") printf "%.3f", a + b }')
printf '%-16s        %10s ms a frame (24 frames in %s s, the median of 3 runs)\n' sweep-frame "$frame_ms" \
    "$sweep_seconds"
printf '%-16s        %10s ms (plane-1M + export-1M-pla above)\n' plane-1M+export "$reference"
ratio "$frame_ms" "$reference" sweep-frame "(plane-1M + export-1M-pla)" "≤ 1.5"

echo "== plane-1M's resident memory in quelm-render, the median of 3 runs ($(load))"
mapfile -t resident < <(for _ in 1 2 3; do
    /usr/bin/time -v -o "$out/time" build/tools/quelm-render --settings tools/bench/plane-1M.ini \
        --display-size 1920x1080 >/dev/null
    echo $(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out/time") / 1024))
done | sort -n)
printf '%-16s %6d MB resident (runs: %s MB; target ≤ 120 MB)\n' plane-1M "${resident[1]}" "${resident[*]}"
