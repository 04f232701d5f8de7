#!/usr/bin/env bash
# Cross builds orvane-cli.exe and the core's tests for Windows (mingw-w64, statically
# linked) into build/windows and runs the tests under wine64, one wine process per test
# binary. Tests that need what only POSIX offers skip there and say why.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh

bash scripts/install-deps.sh --no-gui --windows
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$windows_build" "${windows_cmake_options[@]}" -DORVANE_WERROR="$werror"
cmake --build "$windows_build" -j "$(nproc)"
"$wine" wineboot --init >/dev/null 2>&1 || true
ctest --test-dir "$windows_build" --output-on-failure -j "$(nproc)"
