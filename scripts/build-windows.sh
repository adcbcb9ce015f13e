#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with Debian's mingw-w64 into build-windows/:
#
#   scripts/build-windows.sh            upgrade-headless.exe, zuruzod-validate.exe, db-dump.exe,
#                                       make-installation.exe and the tests that run under Wine
#   scripts/build-windows.sh --window   also builds Qt 6 for Windows once into the cache (about half an
#                                       hour on two cores), then zuruzod8e.exe and wizard-tour.exe
#
# The programs are laid out as the installation's program folder in build-windows/zuruzod8e/ and
# packed into build-windows/zuruzod8e-windows.zip, for an administrator to copy. A Qt built earlier in
# the cache ($ZURUZOD_CACHE, else /work/cache) is used without --window as well.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
window=0
case "${1:-}" in
    --window) window=1 ;;
    "") ;;
    *) echo "usage: $0 [--window]" >&2; exit 2 ;;
esac
cache=${ZURUZOD_CACHE:-/work/cache}
qt=$cache/qt6-mingw
out=build-windows

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 wine googletest firebird-dev
    cmake ninja-build)
[ $window -eq 1 ] && packages+=(qt6-base-dev-tools qt6-base-dev dpkg-dev)
"$repository/scripts/install-packages.sh" "${packages[@]}"

toolchain=$repository/cmake/mingw-w64-x86_64.cmake

# GoogleTest from the sources Debian's googletest package installs, built once for mingw.
if [ ! -f $out/googletest/lib/libgtest.a ]; then
    echo "Building GoogleTest for Windows"
    cmake -S /usr/src/googletest -B $out/googletest-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_STANDARD=20 -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$repository/$out/googletest" >/dev/null
    cmake --build $out/googletest-build --parallel 2 >/dev/null
    cmake --install $out/googletest-build >/dev/null
    rm -rf $out/googletest-build
fi

# A Wine of the build's own: the build runs its compressing tool in it, and the tests run there. Its
# windows go to Wine's null display driver; the window's own test switches it to X for its run.
export WINEPREFIX=$repository/$out/wine WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Preparing Wine in $WINEPREFIX"
    # Without Wine's .NET and HTML engines, which nothing here needs and which it would offer to fetch.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
fi

prefixes="$repository/$out/googletest"
if [ $window -eq 1 ]; then
    scripts/build-qt-mingw.sh "$cache"
fi
if [ -f "$qt/.complete" ]; then
    prefixes="$prefixes;$qt"
    echo "Building the window too, with Qt for Windows from $qt"
fi

cmake -S . -B $out/build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DZURUZOD_MINGW_PREFIXES="$prefixes" >/dev/null
cmake --build $out/build --parallel 2

# The program folder, as the installation has it, and the zip of it.
folder=$out/zuruzod8e
rm -rf "$folder" $out/zuruzod8e-windows.zip
cmake --install $out/build --prefix "$folder" >/dev/null
cp $out/build/bin/db-dump.exe $out/build/bin/make-installation.exe "$folder/"
if [ -f "$qt/.complete" ]; then
    cmake --install $out/build --prefix "$folder" --component tour >/dev/null
    # Qt's libraries, its Windows platform plugin, and the mingw run-time they were built with.
    for library in Qt6Core Qt6Gui Qt6Widgets Qt6Test; do
        cp "$qt/bin/$library.dll" "$folder/"
    done
    mkdir -p "$folder/platforms"
    cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    cp "$runtime/libstdc++-6.dll" "$runtime/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll \
        "$folder/"
fi
(cd $out && cmake -E tar cf zuruzod8e-windows.zip --format=zip zuruzod8e)
echo "The program folder for Windows is in $folder, packed as $out/zuruzod8e-windows.zip."
