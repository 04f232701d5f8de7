#!/usr/bin/env bash
# The core's folders form layers: a file may include headers of its own folder and of
# the folders listed before it, never of one listed after it. This keeps every
# dependency running one way, from reading text up to the commands. Above them all, the
# desktop's dialog logic (src/app/logic) includes the core's headers and its own only:
# never Qt's, nor the widgets' of the rest of src/app, so that it builds without Qt.
#   scripts/check-layers.sh [CORE_DIR [LOGIC_DIR]]
set -euo pipefail
core=${1:-$(dirname "$0")/../src/core}
logic=${2:-$core/../app/logic}
layers=(link text geom job words language motion gcode surface probing maps machine preview compensate commands)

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
if [[ -d $logic ]]; then
  while IFS=: read -r file line included; do
    header=${included:1:-1}
    if [[ $included == \<* ]]; then
      [[ $header == Q* ]] || continue
    elif [[ $header == logic/* || -f $core/$header ]]; then
      continue
    fi
    echo "check-layers: app/logic/${file##*/}:$line includes $header (the dialog's logic stands on the core alone)" >&2
    status=1
  done < <(grep -Hno '^#include [<"][^">]*[">]' "$logic"/*.h "$logic"/*.cpp 2>/dev/null |
    sed -E 's/#include //')
fi
if ((status == 0)); then
  echo "check-layers: ${layers[*]}: every include runs downwards; app/logic: the core's and its own"
fi
exit "$status"
