#!/usr/bin/env bash
# Makes Qt 6.4.2 for Windows (mingw-w64) once, in a cache folder outside the tree, and prints
# that folder: the window's cross build finds Qt there. Debian has no Qt for mingw-w64, so it
# comes from Debian's own qt6-base source, built with Debian's cross compiler against the host's
# Qt tools of the same version. Where a prebuilt copy of exactly this build is at hand
# (../shared/windows-qt/ beside the project, or PLITVANE_QT_MINGW_TARBALL), it is unpacked
# instead: building takes about 36 minutes on 2 cores.
# Idempotent: a finished SDK in the cache is used as it is.
# Usage: scripts/build-qt-mingw.sh   (root for the packages and the deb-src entry it may add)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=6.4.2
cache=${PLITVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/plitvane}
sdk=$cache/qt6-mingw-$version
done_mark=$sdk/.plitvane-complete
tarball=${PLITVANE_QT_MINGW_TARBALL:-$root/../shared/windows-qt/qt6-mingw-$version-x86_64.tar.xz}

if [ -f "$done_mark" ]; then
    echo "$sdk"
    exit 0
fi
# The folder is this script's only output: what the steps print goes to standard error.
exec 3>&1 1>&2
say() { echo "build-qt-mingw: $*" >&2; }
mkdir -p "$cache"
rm -rf "$sdk" "$sdk.partial"

if [ -f "$tarball" ]; then
    say "unpacking $tarball"
    mkdir -p "$sdk.partial"
    tar -xJf "$tarball" -C "$sdk.partial" --strip-components=1
else
    say "no prebuilt Qt for mingw-w64; building it from Debian's qt6-base source (~36 min)"
    # The host tools (moc, rcc, uic) must be exactly the version built.
    "$root/scripts/setup.sh" --windows
    host=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    case $host in
    "$version"+*) ;;
    *)
        say "qt6-base-dev-tools is $host; $version is needed"
        exit 1
        ;;
    esac
    export DEBIAN_FRONTEND=noninteractive
    "$(dirname "$0")/enable-deb-src.sh" qt6-base
    apt-get install -y -q --no-install-recommends dpkg-dev ninja-build perl
    work=$cache/qt6-base-source
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -q qt6-base >/dev/null)
    source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

    # Qt 6.4.2's windows platform plugin takes the DirectWrite font database whenever
    # directwrite3 is on, but QtGui compiles that database only with direct2d as well: with
    # direct2d off the plugin would not link. The plugin falls back to its GDI database.
    integration=$source/src/plugins/platforms/windows/qwindowsintegration.cpp
    sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
        "$integration"
    [ "$(grep -c 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$integration")" = 2 ] || {
        say "the direct2d guard did not apply to $integration"
        exit 1
    }

    # Nothing of the host's libraries may leak into the Windows build: pkg-config sees nothing.
    # Debian's tarball has no wintab headers (no tablet events); no ICU exists for mingw-w64.
    mkdir -p "$work/build"
    (
        cd "$work/build"
        PKG_CONFIG_LIBDIR=/nonexistent "$source/configure" -prefix "$sdk.partial" \
            -xplatform win32-g++ -qt-host-path /usr -release -shared \
            -nomake examples -nomake tests -nomake benchmarks \
            -no-icu -no-opengl -no-dbus -no-openssl -no-pkg-config -no-zstd \
            -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent \
            -no-feature-xml -no-feature-vulkan -no-feature-tabletevent -no-feature-direct2d \
            -no-feature-androiddeployqt -qt-zlib -qt-pcre -qt-libpng -no-libjpeg -qt-freetype \
            -qt-harfbuzz -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 || {
            tail -n 40 configure.log >&2
            exit 1
        }
        ninja -j "$(nproc)" >build.log 2>&1 || {
            tail -n 40 build.log >&2
            exit 1
        }
        ninja install >install.log 2>&1
    )
    rm -rf "$work"
fi

[ -f "$sdk.partial/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$sdk.partial/bin/Qt6Widgets.dll" ] || {
    say "the SDK in $sdk.partial lacks Qt6Config.cmake or Qt6Widgets.dll"
    exit 1
}
touch "$sdk.partial/.plitvane-complete"
mv "$sdk.partial" "$sdk"
echo "$sdk" >&3
