#!/usr/bin/env bash
# Installs what is missing, builds Orvane and runs every test.
#   scripts/test.sh                 the full build: core, command line, desktop program
#   scripts/test.sh --no-gui        without Qt: proves the core and the command line need none
#   scripts/test.sh --sanitize      with AddressSanitizer and UndefinedBehaviorSanitizer
# Options combine. The build goes to build/<variant> in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

gui=ON
sanitize=OFF
for arg in "$@"; do
  case "$arg" in
    --no-gui) gui=OFF ;;
    --sanitize) sanitize=ON ;;
    *) echo "usage: $0 [--no-gui] [--sanitize]" >&2; exit 2 ;;
  esac
done

if [ "$gui" = ON ]; then bash scripts/install-deps.sh; else bash scripts/install-deps.sh --no-gui; fi

variant=main
[ "$gui" = OFF ] && variant=headless
[ "$sanitize" = ON ] && variant="$variant-sanitize"
build="build/$variant"

werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_GUI="$gui" -DORVANE_SANITIZE="$sanitize" -DORVANE_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
