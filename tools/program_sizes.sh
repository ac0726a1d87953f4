#!/usr/bin/env bash
# Part of the benchmark (not a test): the size of each DOS program and, from its link map, the bytes
# that each source folder puts into it, so that a size regression shows where it came from. Code is
# what runs, data the constants and initialised variables; both are in the file. BSS takes memory
# only. Padding is what lies in the file between them: alignment, and the landing zone's zeros where
# code does not fill it.
# Usage: tools/program_sizes.sh [BUILD_DIR]   (default build/; the programs must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "Program sizes, and bytes by folder from the link maps"
for program in DSKWARD.COM HIDELETR.COM; do
    file="$build/bin/$program"
    map="$build/dos/$program.map"
    if [ ! -f "$file" ] || [ ! -f "$map" ]; then
        printf '  %-14s not built\n' "$program"
        continue
    fi
    printf '  %-14s %6d bytes\n' "$program" "$(stat -c %s "$file")"
    awk -v fileSize="$(stat -c %s "$file")" '
        function hex(text,    i, n, digit) {
            n = 0
            text = tolower(substr(text, 3))
            for (i = 1; i <= length(text); i++) {
                digit = index("0123456789abcdef", substr(text, i, 1)) - 1
                n = n * 16 + digit
            }
            return n
        }
        # The folder of an object file: the path below the target directory of CMake. The embedded
        # image is generated from driver/image.asm, so it counts as driver/.
        function folderOf(object,    path) {
            path = object
            sub(/^.*\.dir\//, "", path)
            sub(/\/.*$/, "", path)
            return path == "generated" ? "driver" : path
        }
        function count(size, object,    folder) {
            folder = folderOf(object)
            if (kind == "code") code[folder] += size
            else if (kind == "data") data[folder] += size
            else if (kind == "bss") bss[folder] += size
        }
        /^Linker script and memory map/ { started = 1; next }
        !started { next }
        # An output section: its name starts the line.
        /^\./ {
            name = $1
            kind = ""
            if (name == ".entry" || name == ".text" || name == ".textAfterCopy") kind = "code"
            else if (name == ".rodata" || name == ".data") kind = "data"
            else if (name == ".bss") kind = "bss"
            next
        }
        # An input section: address, size and object, after its name or on the line below it.
        kind != "" && $NF ~ /\.o$/ && $(NF - 1) ~ /^0x[0-9a-f]+$/ && $(NF - 2) ~ /^0x[0-9a-f]+$/ {
            count(hex($(NF - 1)), $NF)
        }
        END {
            split("driver table editor screen hideletr dos", folders, " ")
            printf "    %-10s %7s %7s %8s %7s\n", "folder", "code", "data", "in file", "bss"
            for (i = 1; i <= 6; i++) {
                f = folders[i]
                inFile = code[f] + data[f]
                total += inFile
                printf "    %-10s %7d %7d %8d %7d\n", f "/", code[f], data[f], inFile, bss[f]
            }
            printf "    %-10s %7s %7s %8d\n", "padding", "", "", fileSize - total
        }
    ' "$map"
done
