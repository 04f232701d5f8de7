#!/usr/bin/env bash
# Judges every sample program read the modal way against LinuxCNC's rs274 and prints a
# table: program, compensated or refused (reason), check passed. Some samples take
# minutes (millions of output moves); each rs274 run is bounded by SECONDS_PER_RUN.
#   scripts/judge-samples.sh [BUILD_DIR] [SAMPLES_DIR]
set -euo pipefail
build=${1:-build/dev}
samples=${2:-../shared/samples/gcode}
seconds=${SECONDS_PER_RUN:-300}
mapfile -t programs < <(find "$samples" -maxdepth 1 -type f ! -name '*.md' | sort)
exec "$build/tests/judge_modal" --seconds "$seconds" "${programs[@]}"
