#!/usr/bin/env bash
# Takes a picture of the desktop program's main dialog under Xvfb, with the example job
# loaded and its compensated toolpath in the preview. Builds nothing: it uses the
# programs of an existing build (the targets orvane and orvane-cli).
#   scripts/screenshot-dialog.sh [BUILD_DIR] [OUTPUT.png] [original|map|modified]
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build_dir=${1:-build}
output=${2:-dialog.png}
view=${3:-modified}

app="$build_dir/src/app/orvane"
cli="$build_dir/src/cli/orvane-cli"
if [ ! -x "$app" ]; then
  echo "No $app: build the target orvane in $build_dir first." >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)." >&2; exit 1; }
case "$output" in /*) ;; *) output="$(pwd)/$output" ;; esac
case "$app" in /*) ;; *) app="$source_dir/$app" ;; esac
case "$cli" in /*) ;; *) cli="$source_dir/$cli" ;; esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-screenshot-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp examples/lid/lid.nc examples/lid/scan.csv "$scratch/"
sed "s|^PDIR=.*|PDIR=$scratch|" examples/lid/SETTINGS.SAV >"$scratch/SETTINGS.SAV"
mkdir -p "$scratch/AutoRun"
# The preview files as Browse, Map and Run leave them, when the command line is built.
if [ -x "$cli" ]; then
  "$cli" -C "$scratch" scan "$scratch/lid.nc" >/dev/null
  "$cli" -C "$scratch" map "$scratch/lid.nc"
  "$cli" -C "$scratch" run "$scratch/lid.nc"
fi

cd "$scratch"
xvfb-run -a -s "-screen 0 1280x1024x24" "$app" --view "$view" --screenshot "$output"
echo "$output"
