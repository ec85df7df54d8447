#!/usr/bin/env bash
# Unpacks Debian's libexif source once, in a cache folder outside the tree, and prints that
# folder: the Windows cross build compiles the library from it, in its build tree, as it does
# GoogleTest (Debian has no libexif for mingw-w64). apt-get source takes it from the archive
# through the signed Sources index, and dpkg-source checks it against its .dsc.
# Idempotent: a finished source in the cache is used as it is.
# Usage: scripts/fetch-libexif-source.sh   (root for the deb-src entry it may add)
set -euo pipefail
cache=${PLITVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plitvane}
work=$cache/libexif-source
done_mark=$work/.plitvane-complete

if [ -f "$done_mark" ]; then
    cat "$done_mark"
    exit 0
fi
exec 3>&1 1>&2
export DEBIAN_FRONTEND=noninteractive
"$(dirname "$0")/enable-deb-src.sh" libexif
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source -q libexif >/dev/null)
source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libexif-*' | head -n 1)
[ -f "$source/libexif/exif-data.c" ] || {
    echo "fetch-libexif-source: no libexif source in $work" >&2
    exit 1
}
echo "$source" > "$done_mark"
echo "$source" >&3
