#!/usr/bin/env bash
# The job array of docs/cluster/ on a one-node Slurm of the test's own: a grid drawn as shards by
# the array's tasks, their tables joined by the merge step, against the same grid drawn by one
# local run. Needs root; a daemon that does not start fails the test with its log.
#
#   test_slurm.sh QUELM_RENDER
set -euo pipefail
render=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
docs=$(cd "$here/../../docs/cluster" && pwd)
source "$here/slurm.sh"

work=$(mktemp -d)
cleanup() {
    slurm_stop
    rm -rf "$work"
}
trap cleanup EXIT
slurm_start "$work/slurm" 4
trap cleanup EXIT

# 3 × 4 × 2 = 24 frames in 5 shards of 4 or 5 frames.
study=(--grid eye_position.HV=-10:10:3 --grid eye_position.HG=0:30:4 --sweep target_plane.plane_width=2:4:2
    --display-size 120x90)
mkdir -p "$work/cluster" "$work/local" "$work/logs"
export QUELM_RENDER=$render
cd "$work/logs"
wait_for_job() { # sbatch's own waiting, bounded
    timeout 300 sbatch --wait --quiet "$@" || slurm_fail "the job '$*' did not end well"
}
wait_for_job --array=1-5 "$docs/shards.sbatch" "${study[@]}" --export "$work/cluster/d" --eyes "$work/cluster/e.png"
wait_for_job "$docs/merge.sbatch" "$work/cluster/d"

"$render" "${study[@]}" --export "$work/local/d" --eyes "$work/local/e.png"

fail() {
    echo "FAIL: $1" >&2
    for log in "$work"/logs/*.log; do
        [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}
for k in 1 2 3 4 5; do
    [ -f "$work/cluster/d-sweep-$k-of-5.csv" ] || fail "shard $k of 5 wrote no table"
    rm "$work/cluster/d-sweep-$k-of-5.csv"
done
diff <(cd "$work/local" && ls) <(cd "$work/cluster" && ls) >&2 || fail "the array's files are not the local run's"
[ "$(ls "$work/local" | wc -l)" -eq $((24 * 3 + 1)) ] || fail "the local run did not draw 24 frames"
for f in "$work"/local/*; do
    cmp "$f" "$work/cluster/$(basename "$f")" || fail "$(basename "$f") differs from the local run's"
done
echo "PASS: 24 frames in 5 shards on Slurm, merged, equal the local run"
