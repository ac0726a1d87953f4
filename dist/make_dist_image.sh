#!/usr/bin/env bash
# make_dist_image.sh IMAGE README PROGRAM...
#
# Writes the floppy a DOS user takes away: a 1.44 MB FAT12 image (mtools) holding the programs and
# README.TXT in DOS form: code page 866, CR LF. The image is made under another name and renamed at
# the end, so that a failed step never leaves a half-made image behind.
set -euo pipefail
image=$1
readme=$2
shift 2
work="$image.part"
mkdir -p "$(dirname "$image")"
rm -f "$work" "$work.txt"
trap 'rm -f "$work" "$work.txt"' EXIT

# The text is kept in UTF-8 with LF line ends.
iconv -f UTF-8 -t CP866 "$readme" | sed 's/$/\r/' > "$work.txt"

# A fixed serial number, so that the same files give the same image.
mformat -i "$work" -C -f 1440 -v DSKWARD -N 0D15C0DE ::
for program in "$@"; do
    mcopy -i "$work" -m "$program" "::$(basename "$program")"
done
mcopy -i "$work" -m "$work.txt" ::README.TXT
mv "$work" "$image"
