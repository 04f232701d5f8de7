# Sourced by the Windows scripts: the cross build's folder and configuration, and wine
# set up to run its programs without asking for anything it cannot fetch.
windows_build=build/windows
windows_cmake_options=(-G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_GUI=OFF -DORVANE_BENCHMARKS=OFF)
wine=/usr/lib/wine/wine64
# Mono and Gecko cannot be fetched here, and the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
# A prefix of our own, made once and kept beside the build.
export WINEPREFIX="${WINEPREFIX:-$(pwd)/build/wine-prefix}"
