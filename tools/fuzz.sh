#!/usr/bin/env bash
# Fuzzes the disk survey for longer than the test run does: builds the target, then runs it for
# SECONDS (default 600) from the checked-in corpus. Inputs that reach new code are kept in
# BUILD/fuzz-corpus for the next run; a failing input is written to BUILD/fuzz-artifacts/.
# Usage: tools/fuzz.sh [SECONDS] [BUILD]   (BUILD defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${2:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" --target survey_fuzz -j"$(nproc)"
mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts"
exec "$build/tests/fuzz/survey_fuzz" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/" "$build/fuzz-corpus" tests/fuzz/corpus
