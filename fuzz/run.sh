#!/usr/bin/env bash
# Builds a fuzzer with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer on) into
# build-fuzz/ and runs it. Three targets: a frame drawn from a settings file without windows (the
# default), the whole program, widgets included, started with one ("program"), and the settings
# document alone ("document": reading and writing the file's bytes).
#   fuzz/run.sh [program|document] [SECONDS] [WORKERS]   fuzz for SECONDS (600) with WORKERS jobs (1)
#   fuzz/run.sh [program|document] replay FILE...        run the target once over each FILE
# The seeds in fuzz/ are not touched: the growing corpus lives in build-fuzz/corpus (or
# build-fuzz/document_corpus), and crashes, hangs and sanitizer reports land in build-fuzz/findings
# (or build-fuzz/document_findings). Each finding belongs, once fixed, in fuzz/regressions and as a
# case in the ordinary suite.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
quelm_install_packages clang libclang-rt-14-dev

build=build-fuzz # the fuzz preset's folder
target=settings_fuzzer
seeds=(fuzz/corpus)
corpus=$build/corpus
findings=$build/findings
# A start with the largest plane allowed takes a few seconds under the sanitizers; far longer is a hang.
timeout=60
if [ "${1:-}" = program ]; then
    shift
    target=program_start_fuzzer
    corpus=$build/program_corpus
    findings=$build/program_findings
elif [ "${1:-}" = document ]; then
    shift
    target=settings_document_fuzzer
    seeds=(fuzz/document_corpus fuzz/corpus)
    corpus=$build/document_corpus
    findings=$build/document_findings
    # The document alone reads a file of this size in microseconds.
    timeout=5
fi

quelm_build fuzz --target "$target"

# Qt keeps caches for the life of the process, which a leak check would report after every input.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
fuzzer="$build/fuzz/$target"

if [ "${1:-}" = replay ]; then
    shift
    exec "$fuzzer" -runs=1 "$@"
fi

seconds=${1:-600}
workers=${2:-1}
mkdir -p "$corpus" "$findings"
options=(-dict=fuzz/settings.dict -max_len=4096 -timeout="$timeout" -rss_limit_mb=4096 -max_total_time="$seconds"
    -artifact_prefix="$findings/" -print_final_stats=1)
if [ "$workers" -gt 1 ]; then
    exec "$fuzzer" "${options[@]}" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        "$corpus" "${seeds[@]}"
fi
exec "$fuzzer" "${options[@]}" "$corpus" "${seeds[@]}"
