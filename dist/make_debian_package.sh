#!/usr/bin/env bash
# make_debian_package.sh CMAKE CPACK BUILD_DIR WORK CPACK_CONFIG DEB
#
# Writes the Debian package of what `cmake --install` installs, under /usr: the build is installed
# into WORK/root (the program stripped, the manual page compressed, as Debian keeps them), and
# CPack's DEB generator packs that tree into WORK/out as CPACK_CONFIG says, its Depends found by
# dpkg-shlibdeps. CPack does not install the project itself here, since it would first build the
# whole project again from inside this build.
set -euo pipefail
cmake=$1 cpack=$2 build=$3 work=$4 config=$5 deb=$6
rm -rf "$work"
mkdir -p "$work"
log="$work/log"
if ! { "$cmake" --install "$build" --prefix "$work/root/usr" --strip &&
       gzip -9n "$work/root/usr/share/man/man1/dskward.1" &&
       "$cpack" --config "$config" -B "$work/out" -D "CPACK_INSTALLED_DIRECTORIES=$work/root;."; } > "$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
mv "$work/out/$(basename "$deb")" "$deb"
rm -rf "$work"
