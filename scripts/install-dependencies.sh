#!/usr/bin/env bash
# Installs every Debian package the project needs; quick when all are there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev
    firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils firebird3.0-server
    zlib1g-dev googletest libgtest-dev
    clang libclang-rt-dev
    xvfb xauth x11-utils libxcb1-dev fonts-liberation fonts-dejavu-core procps
)

"$(dirname "$0")/install-packages.sh" "${packages[@]}"
