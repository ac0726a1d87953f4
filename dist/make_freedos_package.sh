#!/usr/bin/env bash
# make_freedos_package.sh ZIP VERSION MAINTAINER SOURCE_DIR BUILD_DIR README LICENCE PROGRAM...
#
# Writes the FreeDOS package: a zip of APPINFO/DSKWARD.LSM, BIN/ (the programs), DOC/DSKWARD/ (the
# texts, already in DOS form) and SOURCE/DSKWARD/SOURCES.ZIP, the sources the programs are built
# from: git's HEAD, or where the sources are no git checkout of their own (say, unpacked from this
# very package) the source folder as it is, less the build folder. Every name is 8.3 and upper
# case; the LSM is written in DOS form like the texts. Files and dates come from the commit, so
# the same commit gives the same zip; ZIP is replaced only when its bytes change.
set -euo pipefail
zip=$1 version=$2 maintainer=$3 source=$4 build=$5 readme=$6 licence=$7
shift 7
here=$(dirname "$0")
work="$zip.work"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/APPINFO" "$work/BIN" "$work/DOC/DSKWARD" "$work/SOURCE/DSKWARD"

sources="$work/SOURCE/DSKWARD/SOURCES.ZIP"
source=$(cd "$source" && pwd -P)
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
    stamp=$(git -C "$source" log -1 --format=%ct HEAD)
    git -C "$source" archive --format=zip --prefix="dskward-$version/" -o "$sources" HEAD
else
    stamp=$(date +%s)
    build=$(cd "$build" && pwd -P)
    top="dskward-$version"
    ln -s "$source" "$work/$top"
    (cd "$work" && find -H "$top" -path "$top/${build#"$source"/}" -prune -o -type f -print | LC_ALL=C sort |
        zip -X -q -@ "$sources")
    rm "$work/$top"
fi

cp "$@" "$work/BIN/"
cp "$readme" "$licence" "$work/DOC/DSKWARD/"
cat > "$work/lsm" <<LSM
Begin3
Title:          dskward
Version:        $version
Entered-date:   $(date -u -d "@$stamp" +%Y-%m-%d)
Description:    Disk protector: a resident filter of the BIOS disk service
Keywords:       disk, protect, partition, boot sector, int 13h, driver
Author:         the dskward contributors
Maintained-by:  $maintainer
Platforms:      DOS
Copying-policy: MIT License
End3
LSM
bash "$here/dos_text.sh" "$work/lsm" "$work/APPINFO/DSKWARD.LSM"
rm "$work/lsm"

# DOS keeps local times: UTC here, so that the time zone of the build does not show.
find "$work" -exec touch -h -d "@$stamp" {} +
(cd "$work" && find APPINFO BIN DOC SOURCE | LC_ALL=C sort | TZ=UTC zip -X -9 -q -@ "$work/new.zip")
if cmp -s "$work/new.zip" "$zip"; then
    exit 0
fi
mv "$work/new.zip" "$zip"
echo "Wrote the FreeDOS package $(basename "$zip")"
