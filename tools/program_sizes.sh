#!/usr/bin/env bash
# Part of the benchmark (not a test): the size of each DOS program, its sections, and the code that
# each source folder puts into it, so that a size regression shows where it came from. The DOS
# programs are compiled whole at the link (link-time optimisation), so the link map names no
# source files; each function's source line in the debug information names its folder instead.
# Code is what runs, data the constants and initialised variables; both are in the file. BSS takes
# memory only. Padding is what lies in the file besides them: alignment, and the landing zone's
# zeros where code does not fill it.
# Usage: tools/program_sizes.sh [BUILD_DIR]   (default build/; the programs must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
source=$(pwd)

echo "Program sizes, and code bytes by folder from the functions' source lines"
for program in DSKWARD.COM HIDELETR.COM; do
    file="$build/bin/$program"
    elf="$build/dos/$program.elf"
    if [ ! -f "$file" ] || [ ! -f "$elf" ]; then
        printf '  %-14s not built\n' "$program"
        continue
    fi
    printf '  %-14s %6d bytes\n' "$program" "$(stat -c %s "$file")"
    # The sections first ("size -A": name, size, address), then the functions ("nm -l -S": address,
    # size, type, name, source file:line).
    { size -A "$elf" | sed 's/^/section /'; nm -l -S "$elf" | sed 's/^/symbol /'; } | awk \
        -v fileSize="$(stat -c %s "$file")" -v source="$source/" -v generated="$(cd "$build" && pwd)/generated/" '
        function hex(text,    i, n) {
            n = 0
            text = tolower(text)
            for (i = 1; i <= length(text); i++)
                n = n * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return n
        }
        # The folder of a source file; the embedded image is generated from driver/*.asm.
        function folderOf(path) {
            sub(/:[0-9]+$/, "", path)
            if (index(path, generated) == 1) return "driver"
            if (index(path, source) != 1) return ""
            path = substr(path, length(source) + 1)
            sub(/\/.*$/, "", path)
            return path
        }
        $1 == "section" && ($2 == ".entry" || $2 == ".text" || $2 == ".textAfterCopy") { codeTotal += $3 }
        $1 == "section" && ($2 == ".rodata" || $2 == ".data") { dataTotal += $3 }
        $1 == "section" && $2 == ".bss" { bssTotal += $3 }
        # Aliases of a function (the two names of a constructor) share its address: counted once, by the
        # name that tells a folder.
        $1 == "symbol" && NF >= 5 && tolower($4) == "t" {
            folder = NF >= 6 ? folderOf($6) : ""
            if (!($2 in sizeAt) || folderAt[$2] == "") {
                sizeAt[$2] = hex($3)
                folderAt[$2] = folder
            }
        }
        END {
            for (at in sizeAt)
                code[folderAt[at] == "" ? "other" : folderAt[at]] += sizeAt[at]
            split("driver table editor screen hideletr dos other", folders, " ")
            printf "    %-10s %7s\n", "folder", "code"
            for (i = 1; i <= 7; i++) {
                f = folders[i]
                attributed += code[f]
                printf "    %-10s %7d\n", f (f == "other" ? "" : "/"), code[f]
            }
            printf "    %-10s %7d  (what no function names: the start-up, jump tables)\n", "unnamed", codeTotal - attributed
            printf "    %-10s %7d  in all; data %d, bss %d, padding %d\n", "code", codeTotal, dataTotal, bssTotal,
                   fileSize - codeTotal - dataTotal
        }
    '
done
