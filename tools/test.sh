#!/usr/bin/env bash
# Builds what changed (the release packages too) and runs every test: unit tests (under
# AddressSanitizer and UndefinedBehaviorSanitizer), emulator tests of the resident image, DOSBox
# end-to-end runs of the .COM files, the terminal runs of the Linux editor, FreeDOS booted in QEMU,
# the link check of the landing zone, and the release packages read as their users get them.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
