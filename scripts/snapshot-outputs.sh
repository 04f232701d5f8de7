#!/usr/bin/env bash
# Runs orvane-cli over a probed surface on every sample program and on the benchmarks'
# throughput job (a 300-pass raster over 200 x 200 probe points), with the defaults and
# with --no-modal --split fixed, and prints a hash of every file each run writes, of its
# messages and of its exit status. Two builds that print the same lines write the same
# bytes: compare the output of a build before and after a change with diff.
#   scripts/snapshot-outputs.sh CLI [SAMPLES_DIR] > snapshot.txt
# The run time in Run's status line is the only thing taken out of the messages.
set -euo pipefail
cli=$(realpath "$1")
samples=$(realpath "${2:-$(dirname "$0")/../../shared/samples/gcode}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-snapshot-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# scan.csv for the area and point counts in DIR/SETTINGS.SAV, in the probing program's
# serpentine order (up the even columns, down the odd ones), over a tilted, warped bed,
# each point a little off the lattice as a real probe lands.
write_scan() {
  python3 - "$1" <<'EOF'
import math, random, sys
folder = sys.argv[1]
settings = dict(line.strip().split("=", 1) for line in open(folder + "/SETTINGS.SAV") if "=" in line)
xs, ys, xe, ye = (float(settings[k]) for k in ("XSTR", "YSTR", "XEND", "YEND"))
# The exact counts; a file without them holds the nearest of 4, 8, ... 200 in XSEL, YSEL.
nx, ny = (int(settings[exact]) if exact in settings else 4 * (int(settings[entry]) + 1)
          for exact, entry in (("XPTS", "XSEL"), ("YPTS", "YSEL")))
random.seed(11)
dx, dy = abs(xe - xs) / (nx - 1), abs(ye - ys) / (ny - 1)
with open(folder + "/scan.csv", "w") as out:
    for i in range(nx):
        for k in range(ny):
            j = k if i % 2 == 0 else ny - 1 - k
            x, y = xs + i * dx, ys + j * dy
            z = 1.0 + 0.002 * x - 0.001 * y + 0.05 * math.sin(x / 9) * math.cos(y / 7)
            jx = random.uniform(-0.003, 0.003) * min(dx, 1)
            jy = random.uniform(-0.003, 0.003) * min(dy, 1)
            out.write("%.4f,%.4f,%.4f\n" % (x + jx, y + jy, z))
EOF
}

# The benchmarks' throughput job: semicircles joining 300 passes over 0 .. 100.
write_throughput() {
  python3 - "$1" <<'EOF'
import sys
passes, row = 300, 100.0 / 300
with open(sys.argv[1], "w") as out:
    out.write("G21 G90\nG0 Z5\nG0 X0 Y0\nG1 Z-0.5 F200\n")
    for p in range(passes):
        right = p % 2 == 0
        x = 100 if right else 0
        out.write("G1 X%d F1200\n" % x)
        out.write("%s X%d Y%.12g I0 J%.12g\n" % ("G3" if right else "G2", x, p * row + row, row / 2))
    out.write("G0 Z5\nM30\n")
EOF
}

# Hashes every file under DIR except the inputs, named relative to DIR. The modal
# reading's programs name their scan.csv, here in a folder whose name changes from one
# use of the script to the next: that name is taken out first.
hash_outputs() {
  (cd "$1" && find . -type f ! -name scan.csv ! -name SETTINGS.SAV ! -name 'input.*' \
    ! -name messages | sort | while read -r file; do
    if [[ $file == *.TMP ]]; then
      hash=$(sha256sum <"$file")
    else
      hash=$(sed "s|$scratch|SCRATCH|g" "$file" | sha256sum)
    fi
    echo "${hash%% *} $file"
  done)
}

programs=()
while IFS= read -r -d '' program; do programs+=("$program"); done < \
  <(find "$samples" -maxdepth 1 -type f ! -name '*.md' -print0 | sort -z)
write_throughput "$scratch/throughput.nc"
programs+=("$scratch/throughput.nc")

for program in "${programs[@]}"; do
  name=$(basename "$program")
  extension=${name##*.}
  base="$scratch/base"
  rm -rf "$base" && mkdir -p "$base/AutoRun"
  cp "$program" "$base/input.$extension"
  # The probe area is the program's extent, as the operator would adopt it; a program
  # neither reading takes is run over a fixed area (to see that it is refused alike).
  if [ "$name" = throughput.nc ]; then
    "$cli" -C "$base" --area 0,0,100,100 --points 200,200 --save scan "$base/input.$extension" \
      >/dev/null 2>&1 || true
  elif ! "$cli" -C "$base" --adopt --points 20,20 --yes --save scan "$base/input.$extension" \
    >/dev/null 2>&1 && ! "$cli" -C "$base" --no-modal --adopt --points 20,20 --yes --save scan \
    "$base/input.$extension" >/dev/null 2>&1; then
    "$cli" -C "$base" --area 0,0,100,100 --points 20,20 --save scan "$base/input.$extension" \
      >/dev/null 2>&1 || true
  fi
  # The saved reading and split must not choose for the runs below.
  sed -i '/^MODL=/d; /^SPLT=/d; /^SVER=/d' "$base/SETTINGS.SAV"
  echo "SVER=2" >>"$base/SETTINGS.SAV"
  write_scan "$base"
  for mode in defaults strict-fixed; do
    work="$scratch/$mode"
    rm -rf "$work" && cp -r "$base" "$work"
    options=()
    [ "$mode" = strict-fixed ] && options=(--no-modal --split fixed)
    status=0
    "$cli" -C "$work" --yes --quiet "${options[@]}" run "$work/input.$extension" \
      >"$work/messages" 2>&1 || status=$?
    sed -i -E "s/, [0-9]+\.[0-9] s/, T s/; s|$scratch|SCRATCH|g" "$work/messages"
    echo "$name $mode exit $status messages $(sha256sum <"$work/messages" | cut -c1-16)"
    hash_outputs "$work" | while read -r hash file; do
      echo "$name $mode ${file#./} ${hash:0:16}"
    done
  done
done
