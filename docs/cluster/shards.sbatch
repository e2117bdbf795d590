#!/bin/bash
# One shard of a quelm-render study per task of a Slurm job array. Submit it with the study's
# arguments after the script's name, and as many tasks as shards, numbered from 1:
#
#   sbatch --array=1-8 shards.sbatch --settings study.ini \
#       --grid eye_position.HV=-20:20:41 --grid eye_position.HG=0:40:21 --csv out/study
#
# Task K of N draws the K-th of N near-equal runs of the study's frames (quelm-render --shard K/N)
# and writes its table as out/study-sweep-K-of-N.csv; merge.sbatch joins the tables once every task
# has ended. The outputs' folder must be one that every node sees. QUELM_RENDER names the program
# where it is not on the nodes' PATH.
#SBATCH --job-name=quelm-shards
#SBATCH --array=1-4
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=quelm-shards-%A-%a.log
set -euo pipefail

# The last task's number is the number of shards, so that a task of --array=1-N is shard K of N;
# QUELM_SHARDS=N gives it where only some tasks run again (sbatch --array=5).
shards=${QUELM_SHARDS:-${SLURM_ARRAY_TASK_MAX:-}}
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ] || { [ -z "${QUELM_SHARDS:-}" ] && [ "${SLURM_ARRAY_TASK_MIN:-}" != 1 ]; }; then
    echo "shards.sbatch: submit it as a job array numbered from 1 (sbatch --array=1-N)," \
        "or give QUELM_SHARDS=N with the tasks to run again" >&2
    exit 2
fi
exec "${QUELM_RENDER:-quelm-render}" "$@" --shard "$SLURM_ARRAY_TASK_ID/$shards"
