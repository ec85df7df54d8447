#!/usr/bin/env bash
# Makes `apt-get source PACKAGE` work: where apt knows no source of PACKAGE, adds deb-src
# entries that mirror the system's deb entries (Debian 12 keeps them in debian.sources) and
# reads their signed Sources indexes. Idempotent. Usage: scripts/enable-deb-src.sh PACKAGE (root)
set -euo pipefail
package=$1
export DEBIAN_FRONTEND=noninteractive
if apt-get source --print-uris "$package" >/dev/null 2>&1; then
    exit 0
fi
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n 's/^Types: deb$/Types: deb-src/p; t; p' /etc/apt/sources.list.d/debian.sources \
        > /etc/apt/sources.list.d/plitvane-deb-src.sources
else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/plitvane-deb-src.list
fi
apt-get update -q
