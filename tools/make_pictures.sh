#!/usr/bin/env bash
# Makes the pictures of the editor in docs/pictures/ from the editor's own code: the editor runs
# over a scripted keyboard on the sample disk (build/samples/sample0.img), and the screen is drawn
# with the VGA console font at chosen keys (tools/editor_pictures.cpp). Run it again after a
# change to the editor's screens, so that the README shows what the editor shows.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j"$(nproc)"
mkdir -p docs/pictures
"$build/tools/editor_pictures" "$build/samples/sample0.img" docs/pictures
