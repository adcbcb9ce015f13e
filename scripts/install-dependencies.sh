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

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
