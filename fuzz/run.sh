#!/usr/bin/env bash
# Builds the settings fuzzer with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer
# on) into build-fuzz/ and runs it.
#   fuzz/run.sh [SECONDS] [WORKERS]     fuzz for SECONDS (600) with WORKERS parallel jobs (1)
#   fuzz/run.sh replay FILE...          run the target once over each FILE (a crash, a new case)
# The seeds in fuzz/corpus are not touched: the growing corpus lives in build-fuzz/corpus, and
# crashes, hangs and sanitizer reports land in build-fuzz/findings. Each finding belongs, once
# fixed, in fuzz/regressions and as a case in the ordinary suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
quelm_install_packages clang libclang-rt-14-dev

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUELM_FUZZ=ON \
    -DQUELM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target settings_fuzzer

# Qt keeps caches for the life of the process, which a leak check would report after every input.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
fuzzer="$build/fuzz/settings_fuzzer"

if [ "${1:-}" = replay ]; then
    shift
    exec "$fuzzer" -runs=1 "$@"
fi

seconds=${1:-600}
workers=${2:-1}
mkdir -p "$build/corpus" "$build/findings"
# A start with the largest plane allowed takes a few seconds under the sanitizers; far longer is a hang.
options=(-dict=fuzz/settings.dict -max_len=4096 -timeout=60 -rss_limit_mb=4096 -max_total_time="$seconds"
    -artifact_prefix="$build/findings/" -print_final_stats=1)
if [ "$workers" -gt 1 ]; then
    exec "$fuzzer" "${options[@]}" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        "$build/corpus" fuzz/corpus
fi
exec "$fuzzer" "${options[@]}" "$build/corpus" fuzz/corpus
