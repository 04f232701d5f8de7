#!/usr/bin/env bash
# Judges random programs against LinuxCNC's rs274 for SECONDS (see
# tests/tools/judge_random.cpp): each program rs274 runs is compensated with the modal
# reading and the surface split, and its output's path checked against the input's.
# Prints the failing seeds as they come and a summary at the end; keeps each failing
# program and its output in build/judge-random/failures. The whole log, one line a
# seed, goes to build/judge-random/seeds-FIRST.log.
#   scripts/judge-random.sh SECONDS [FIRST_SEED] [BUILD_DIR]
# FIRST_SEED is where the seeds start (default: a new one from the clock, printed, so
# that each run covers new programs); a failing seed is seen again with
#   BUILD_DIR/tests/judge_random --first SEED --count 1
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/judge-random.sh SECONDS [FIRST_SEED] [BUILD_DIR]}
first=${2:-$(date +%s)000}
build=${3:-build/headless}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_GUI=OFF >/dev/null
fi
cmake --build "$build" --target judge_random >/dev/null
out=build/judge-random
mkdir -p "$out"
log="$out/seeds-$first.log"
echo "seeds from $first for $seconds s; log: $log"
set +e
"$build/tests/judge_random" --first "$first" --for "$seconds" --keep "$out/failures" \
  --known tests/data/programs/random/known-failures.txt >"$log"
status=$?
set -e
grep -E '^seed [0-9]+: (FAILED|failed|not valid)' "$log" || true
sed -n '/^seeds /,$p' "$log"
exit "$status"
