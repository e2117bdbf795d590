#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quelm.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
quelm_install_packages
quelm_build build
exec build/quelm
