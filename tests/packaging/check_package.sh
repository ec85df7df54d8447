#!/usr/bin/env bash
# Builds the .deb from the build tree, checks what it holds and what it depends on, that apt
# would install it here, unpacks it into a scratch folder and runs both programs from there.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/plitvane_*.deb)

fail() {
    echo "package: $*" >&2
    exit 1
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/plitvane ./usr/bin/plitvane-cli \
    ./usr/share/applications/plitvane.desktop \
    ./usr/share/metainfo/example.ombrisk.Plitvane.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/plitvane.svg \
    ./usr/share/icons/hicolor/16x16/apps/plitvane.png \
    ./usr/share/icons/hicolor/256x256/apps/plitvane.png \
    ./usr/share/man/man1/plitvane.1.gz ./usr/share/man/man1/plitvane-cli.1.gz \
    ./usr/share/bash-completion/completions/plitvane-cli \
    ./usr/share/kio/servicemenus/plitvane.desktop ./usr/share/nemo/actions/plitvane.nemo_action \
    ./usr/share/doc/plitvane/copyright; do
    grep -qxF "$file" <<<"$contents" || fail "missing $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for library in libicu72 libqt6widgets6 libc6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Every dependency can be had here: apt resolves the package without installing it.
apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; fail "apt cannot install it"; }

dpkg-deb -x "$deb" "$scratch/root"
cmp -s <(sed -n 's/^ //; s/^\.$//; 8,$p' "$scratch/root/usr/share/doc/plitvane/copyright") \
    <(sed -n '3,$p' "$(dirname "$0")/../../LICENSE") ||
    fail "the copyright file does not hold the text of LICENSE"
cli=$("$scratch/root/usr/bin/plitvane-cli" --version)
[[ $cli == "plitvane-cli "* ]] || fail "plitvane-cli --version said: $cli"
window=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$scratch/root/usr/bin/plitvane" --version)
[[ $window == "plitvane "* ]] || fail "plitvane --version said: $window"
[[ ${cli#plitvane-cli } == "${window#plitvane }" ]] || fail "versions differ: $cli, $window"
echo "package ok: $(basename "$deb"), $cli"
