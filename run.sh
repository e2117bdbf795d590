#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests), and starts Quelm.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages
quelm_build release-programs --target quelm
exec build/quelm
