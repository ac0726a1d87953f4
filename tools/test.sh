#!/usr/bin/env bash
# Builds what changed and runs every test: unit tests (under AddressSanitizer and
# UndefinedBehaviorSanitizer), emulator tests of the resident image, DOSBox end-to-end runs of the
# .COM files, the terminal runs of the Linux editor, FreeDOS booted in QEMU, and the link check of
# the landing zone.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
