#!/usr/bin/env bash
# Benchmark (not a test): emulator instruction counts per request of the resident image (classic and
# extended functions), the extended-request routine's size and the largest table that gets it, resident
# sizes for some table sizes, and the sizes of the DOS programs with their bytes by folder.
# Usage: tools/benchmark.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" > /dev/null
cmake --build "$build" --target image_benchmark -j"$(nproc)" > /dev/null
cmake --build "$build" --target dskward_com hideletr_com -j"$(nproc)" > /dev/null 2>&1 || true
"$build/tests/image_benchmark"
echo
bash tools/program_sizes.sh "$build"
