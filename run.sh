#!/usr/bin/env bash
# Installs what is missing, builds the two programs and the Python module (not the tests), and
# starts Quelm.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages
quelm_build release-programs
exec build/quelm
