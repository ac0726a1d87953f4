#!/usr/bin/env bash
# Makes docs/pictures/freedos_warning.png: the protector's warning across a FreeDOS screen, from a
# real run. The FreeDOS test in which a program writes the master boot record keeps the text
# screen as it stood at the warning (DSKWARD_FREEDOS_WARNING_DUMP), and render_screen draws that
# screen dump with the console font, like the editor's pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j"$(nproc)"
dump=$(mktemp)
trap 'rm -f "$dump"' EXIT
DSKWARD_FREEDOS_WARNING_DUMP=$dump "$build/tests/freedos_tests" \
    --gtest_filter='Cases/DosThroughFilterUnderFreedos.OnAFatPartition/Chs_MasterBootRecordWrite_IsWarnedAndRefused'
if [ ! -s "$dump" ]; then
    echo "make_freedos_picture: the run kept no warning screen (it needs the FreeDOS boot floppy)" >&2
    exit 1
fi
mkdir -p docs/pictures
"$build/tools/render_screen" "$dump" docs/pictures/freedos_warning.png
