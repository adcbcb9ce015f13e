#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets, Test and the Windows platform plugin) for 64-bit Windows with mingw-w64
# from Debian's own qt6-base source package, once, into a cache folder outside the repository:
#
#   scripts/build-qt-mingw.sh [CACHE]      (default: $ZURUZOD_CACHE or /work/cache, Qt lands in CACHE/qt6-mingw)
#
# Debian ships no Qt for Windows. The build takes about half an hour on two cores; when CACHE/qt6-mingw
# holds a finished build it does nothing. The host Qt tools (moc, rcc, uic) come from qt6-base-dev-tools.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
cache=${1:-${ZURUZOD_CACHE:-/work/cache}}
prefix=$cache/qt6-mingw
source_folder=$cache/src
build_folder=$cache/qt6-mingw-build

if [ -f "$prefix/.complete" ]; then
    echo "Qt for Windows is already built in $prefix."
    exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# apt-get source needs a deb-src line for the archive the machine already uses.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
    echo "Adding the source lines of Debian's archive (for apt-get source qt6-base)"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
fi

mkdir -p "$source_folder"
qt_source=$(find "$source_folder" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
if [ -z "$qt_source" ]; then
    (cd "$source_folder" && apt-get source -qq qt6-base)
    qt_source=$(find "$source_folder" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
fi

# The repacked source lacks wintab.h, hence no tablet events; the modules the program does not use
# (Network, Xml, Concurrent, PrintSupport, Sql) are left out, which saves a third of the build.
rm -rf "$build_folder"
mkdir -p "$build_folder"
cd "$build_folder"
"$qt_source/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr -release -no-dbus -no-icu \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-feature-sql -no-feature-zstd \
    -no-opengl -no-feature-tabletevent -no-feature-network -no-feature-xml -no-feature-concurrent \
    -no-feature-printsupport -nomake examples -nomake tests -- \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repository/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build . --parallel 2
cmake --install .
touch "$prefix/.complete"
cd /
rm -rf "$build_folder"
echo "Qt for Windows is built in $prefix."
