#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; with --windows, also
# those of the Windows build (the cross compiler, Wine, NSIS).
# Idempotent: a package that is already installed is not installed again.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    # The catalogues of the texts: msgfmt builds them, xgettext and msgcmp check them.
    gettext
    libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
    # A photo's date taken, from its EXIF header.
    libexif-dev
    qt6-base-dev libgl-dev qt6-qpa-plugins
    fonts-liberation fonts-dejavu-core
    locales
    # The benchmark of the run compares it with mmv, another renamer of many files.
    mmv
    # What the packaging tests use: validators, manual pages, and the .deb tools.
    desktop-file-utils appstream man-db groff-base dpkg-dev
    # A file system of Windows' family for the tests of runs into one (exFAT through FUSE).
    exfatprogs exfat-fuse
)
if [ "${1:-}" = --windows ]; then
    # The Windows build: the cross compiler, GoogleTest's source to build with it, Wine to run
    # its tests, NSIS for its installer; the host's Qt tools serve its window too. The icon is
    # rendered from SVG and packed into an .ico; the window's tests under Wine need an X server
    # (and, end to end, a window manager, keys sent and a screenshot taken).
    packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 nsis qt6-base-dev-tools
               librsvg2-bin icoutils xvfb openbox xdotool imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

# The benchmarks compare the file list with `ls` sorting in the Russian locale.
locale_missing=
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    locale_missing=ru_RU.UTF-8
fi

if ((${#missing[@]} == 0)) && [ -z "$locale_missing" ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing, and only root can add: ${missing[*]} $locale_missing" >&2
    exit 1
fi

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ -n "$locale_missing" ]; then
    echo "setup: generating the locale $locale_missing" >&2
    sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi
