#!/bin/bash
# Joins the tables of a study's shards into the whole run's table, once the job array of
# shards.sbatch has ended, however its tasks ended:
#
#   array=$(sbatch --parsable --array=1-8 shards.sbatch ... --csv out/study)
#   sbatch --dependency=afterany:$array merge.sbatch out/study
#
# gives out/study-sweep.csv, the table the study writes when it runs as one job. Where a task
# failed, its shard's table is missing or lacks frames and the merge fails, naming it; a merge held
# by afterok would wait for ever instead. A table whose first line names another run (a task run
# again with other arguments) or whose rows were changed is refused the same way.
#SBATCH --job-name=quelm-merge
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=quelm-merge-%j.log
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "merge.sbatch: give the study's BASE, as its --csv, --export or picture names it" >&2
    exit 2
fi
exec "${QUELM_RENDER:-quelm-render}" --merge-tables "$1"
