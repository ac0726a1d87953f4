#!/usr/bin/env bash
# Opens DSKWARD.COM in a DOSBox window, for a person at a display, with a copy of the sample disk
# (build/samples/sample0.img) as the first hard disk, 80h.
#
#   bash tools/dosbox_demo.sh            the editor: F2 saves a driver file, ESC leaves
#   bash tools/dosbox_demo.sh C:S D:R    installs at once from drive arguments instead
#
# Drive C: of DOSBox is the folder build/dosbox-demo/c (DEMO_DIR=... names another), which holds
# DSKWARD.COM, HIDELETR.COM and TRYWRITE.COM. A driver file saved there stays after DOSBox ends.
# TRYWRITE reads the sample disk's master boot record and the boot sector of C and writes each back
# unchanged, and prints what the BIOS answered: with a driver file active (run ZONLOK first) the
# writes are refused. DOSBox's own DOS does not load DEVICE= lines, so there the driver file runs as
# a program.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
demo=${DEMO_DIR:-$build/dosbox-demo}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "dosbox_demo: DOSBox needs a display (no DISPLAY or WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
command -v dosbox >/dev/null || { echo "dosbox_demo: dosbox is not installed: run bash tools/setup.sh" >&2; exit 1; }

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j"$(nproc)"

mkdir -p "$demo/c"
cp "$build/bin/DSKWARD.COM" "$build/bin/HIDELETR.COM" "$demo/c/"
nasm -f bin -o "$demo/c/TRYWRITE.COM" tools/try_write.asm
# A fresh copy each time, so that nothing done in DOSBox reaches the build's sample disk.
cp --sparse=always "$build/samples/sample0.img" "$demo/sample0.img"

folder=$(cd "$demo" && pwd)
arguments=""
for a in "$@"; do arguments="$arguments $a"; done
cat > "$folder/dosbox.conf" <<EOF
[cpu]
cputype=386
cycles=auto
[autoexec]
mount c "$folder/c"
imgmount 2 "$folder/sample0.img" -size 512,63,16,1024 -t hdd -fs none
c:
echo The sample disk is the first hard disk (80h). Files saved here stay in $folder/c
echo After saving a driver file: ZONLOK to make it active, then TRYWRITE to try a write.
DSKWARD$arguments
EOF
echo "dosbox_demo: starting DOSBox on $folder/dosbox.conf"
exec dosbox -conf "$folder/dosbox.conf"
