#!/usr/bin/env bash
# Installs what is missing, builds (Release), and runs the benchmark of the refresh chain: the
# medians of chain-default, chain-dense and floor-dense, then the ratio chain-dense / floor-dense.
# Arguments go to the benchmark (e.g. --benchmark_repetitions=30).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages
quelm_build build
exec build/tools/quelm-bench "$@"
