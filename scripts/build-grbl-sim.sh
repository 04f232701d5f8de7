#!/usr/bin/env bash
# Builds the grbl 1.1 simulator that the probing tests run against, with its own script,
# into the build folder. Exit status 77 (CTest's skip) when its folder is missing: the
# tests against grbl then skip and say why.
#   scripts/build-grbl-sim.sh SIM_DIR OUT_DIR
set -euo pipefail
sim=${1:?usage: build-grbl-sim.sh SIM_DIR OUT_DIR}
out=${2:?usage: build-grbl-sim.sh SIM_DIR OUT_DIR}
if [ ! -x "$sim/build.sh" ]; then
  echo "build-grbl-sim: $sim/build.sh is missing: the tests against grbl are skipped" >&2
  exit 77
fi
# On a loaded machine the build has been seen to fail once and pass when run again: it is
# tried up to three times.
for attempt in 1 2 3; do
  if "$sim/build.sh" "$out"; then exit 0; fi
  echo "build-grbl-sim: attempt $attempt failed" >&2
done
exit 1
