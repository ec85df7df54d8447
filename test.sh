#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: once in a normal build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer (the tests that need no window),
# and once in the Windows cross build, under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --windows

scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure --parallel "$(nproc)")

scripts/build.sh build-sanitize -DPLITVANE_SANITIZE=ON -DPLITVANE_BENCHMARKS=OFF -DPLITVANE_WINDOW=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)" --label-exclude window)

# The Windows build, with its window on Qt for mingw-w64 (made once, in a cache outside the
# tree). Its tests start Wine in a prefix of the build tree; the window's start an X server.
qt_mingw=$(scripts/build-qt-mingw.sh)
libexif_source=$(scripts/fetch-libexif-source.sh)
scripts/build.sh build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DPLITVANE_QT_MINGW="$qt_mingw" \
    -DPLITVANE_LIBEXIF_SOURCE="$libexif_source" -DPLITVANE_WINDOW=ON
(cd build-windows && ctest --output-on-failure --parallel "$(nproc)")
