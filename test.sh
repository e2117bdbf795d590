#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole suite through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages
quelm_build build -DQUELM_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
