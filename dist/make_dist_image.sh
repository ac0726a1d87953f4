#!/usr/bin/env bash
# make_dist_image.sh IMAGE FILE...
#
# Writes the floppy a DOS user takes away: a 1.44 MB FAT12 image (mtools) holding the files given,
# in its root folder under their own names (the texts already in DOS form). The image is made
# under another name and renamed at the end, so that a failed step never leaves a half-made image
# behind.
set -euo pipefail
image=$1
shift
work="$image.part"
mkdir -p "$(dirname "$image")"
rm -f "$work"
trap 'rm -f "$work"' EXIT

# A fixed serial number, so that the same files give the same image.
mformat -i "$work" -C -f 1440 -v DSKWARD -N 0D15C0DE ::
for file in "$@"; do
    mcopy -i "$work" -m "$file" "::$(basename "$file")"
done
mv "$work" "$image"
