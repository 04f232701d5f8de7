#!/usr/bin/env bash
# Builds Orvane and opens it on the example job (examples/lid) in a scratch directory,
# so that Browse, Map and Run work at once. Without a display it says so and runs the
# example job with orvane-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

has_display=0
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then has_display=1; fi

if [ "$has_display" = 1 ]; then bash scripts/install-deps.sh; else bash scripts/install-deps.sh --no-gui; fi
gui=ON
[ "$has_display" = 1 ] || gui=OFF
build="build/example"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_GUI="$gui" \
  -DORVANE_TESTS=OFF -DORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-example-XXXXXX")
cp examples/lid/lid.nc examples/lid/scan.csv "$scratch/"
sed "s|^PDIR=.*|PDIR=$scratch|" examples/lid/SETTINGS.SAV >"$scratch/SETTINGS.SAV"
mkdir -p "$scratch/AutoRun"

if [ "$has_display" = 1 ] && [ -x "$build/src/app/orvane" ]; then
  echo "Opening Orvane on $scratch/lid.nc"
  cd "$scratch"
  exec "$source_dir/$build/src/app/orvane" lid.nc
fi

echo "No display: running the example job with orvane-cli instead."
cli="$source_dir/$build/src/cli/orvane-cli"
"$cli" -C "$scratch" scan "$scratch/lid.nc"
"$cli" -C "$scratch" map "$scratch/lid.nc"
# The probe results arrive after the probing program, as from the machine: Run checks
# that scan.csv is not older than the program it answers.
cp examples/lid/scan.csv "$scratch/"
"$cli" -C "$scratch" run "$scratch/lid.nc"
echo "Probing program:     $scratch/AutoRun/lid_MAP.nc"
echo "Compensated program: $scratch/AutoRun/lid_RUN.nc"
echo "Preview files:       $scratch/DRAWOG.TMP DRAWMD.TMP DRAWNG.TMP"
