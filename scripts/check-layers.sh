#!/usr/bin/env bash
# The core's folders form layers: a file may include headers of its own folder and of
# the folders listed before it, never of one listed after it. This keeps every
# dependency running one way, from reading text up to the commands.
#   scripts/check-layers.sh [CORE_DIR]
set -euo pipefail
core=${1:-$(dirname "$0")/../src/core}
layers=(text geom job words motion gcode surface probing preview compensate commands)

rank() {
  local k
  for k in "${!layers[@]}"; do
    if [[ ${layers[k]} == "$1" ]]; then
      echo "$k"
      return
    fi
  done
  echo -1
}

status=0
for dir in "$core"/*/; do
  folder=$(basename "$dir")
  own=$(rank "$folder")
  if ((own < 0)); then
    echo "check-layers: src/core/$folder is in no layer; add it to this script" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line included; do
    target=${included%%/*}
    theirs=$(rank "$target")
    if ((theirs < 0 || theirs > own)); then
      echo "check-layers: ${file#"$core"/}:$line includes $included ($target is above $folder)" >&2
      status=1
    fi
  done < <(grep -Hno '^#include "[^"]*/[^"]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null |
    sed -E 's/#include "([^"]*)"/\1/')
done
if ((status == 0)); then echo "check-layers: ${layers[*]}: every include runs downwards"; fi
exit "$status"
