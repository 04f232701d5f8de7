#!/usr/bin/env bash
# Runs every sample program with the defaults through the Linux orvane-cli and through
# the Windows orvane-cli.exe under wine, over the same synthetic probed surface, in the
# same folder, and fails unless the Windows build wrote the same bytes: its text files
# with CR LF where Linux writes LF, its preview files (DRAW*.TMP) identical, the same
# exit status and messages.
#   scripts/compare-windows-outputs.sh [LINUX_CLI [WINDOWS_EXE [SAMPLES_DIR]]]
# Defaults: build/headless's orvane-cli, build/windows's orvane-cli.exe, the samples in
# ../shared/samples/gcode.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh
linux_cli=$(realpath "${1:-build/headless/src/cli/orvane-cli}")
windows_cli=$(realpath "${2:-$windows_build/src/cli/orvane-cli.exe}")
samples=$(realpath "${3:-../shared/samples/gcode}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-windows-compare-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$wine" wineboot --init >/dev/null 2>&1 || true
# The same folder as Windows names it (wine shows / as drive Z:).
work="$scratch/work"
work_windows="Z:${work//\//\\}"

# scan.csv over a tilted, warped bed for the probe grid in SETTINGS.SAV, in the probing
# program's order, as scripts/snapshot-outputs.sh makes it.
write_scan() {
  python3 - "$1" <<'PY'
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
PY
}

# Compares folder $1 (Linux) with $2 (Windows): every file, text with LF -> CR LF and the
# paths in the work folder (the programs' marker, the messages' files) named the Linux
# way, DRAW*.TMP byte for byte.
compare_folders() {
  python3 - "$1" "$2" "$work" "$work_windows" <<'PY'
import os, re, sys
linux, windows, work, work_windows = sys.argv[1:]
# A path in the work folder as Windows names it (Z:\tmp\...\work\AutoRun\x.nc), as Linux does.
windows_path = re.compile(re.escape(work_windows.encode()) + rb"[^\s\"'()]*")
def linux_path(match):
    return work.encode() + match.group(0)[len(work_windows):].replace(b"\\", b"/")
def files(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)
if files(linux) != files(windows):
    sys.exit("different files: %s / %s" % (files(linux), files(windows)))
bad = []
for name in files(linux):
    a = open(os.path.join(linux, name), "rb").read()
    b = open(os.path.join(windows, name), "rb").read()
    if not name.endswith(".TMP"):
        b = windows_path.sub(linux_path, b)
        a = a.replace(b"\n", b"\r\n")
    if a != b:
        bad.append(name)
if bad:
    sys.exit("differ: " + " ".join(bad))
PY
}

count=0
failed=0
while IFS= read -r -d '' program; do
  name=$(basename "$program")
  extension=${name##*.}
  base="$scratch/base"
  rm -rf "$base" && mkdir -p "$base/AutoRun"
  cp "$program" "$base/input.$extension"
  # The probe area is the program's extent, as the operator would adopt it; a program
  # that cannot be read is compared over a fixed area.
  "$linux_cli" -C "$base" --adopt --points 20,20 --yes --save scan "$base/input.$extension" \
    >/dev/null 2>&1 ||
    "$linux_cli" -C "$base" --area 0,0,100,100 --points 20,20 --save scan \
      "$base/input.$extension" >/dev/null 2>&1 || true
  write_scan "$base"

  rm -rf "$work" && cp -r "$base" "$work"
  status=0
  "$linux_cli" -C "$work" --yes --quiet run "$work/input.$extension" \
    >"$work/messages" 2>&1 || status=$?
  echo "$status" >"$work/exit"
  sed -i -E 's/, [0-9]+\.[0-9] s/, T s/' "$work/messages"
  mv "$work" "$scratch/linux"

  cp -r "$base" "$work"
  status=0
  "$wine" "$windows_cli" -C "$work_windows" --yes --quiet run "$work_windows\\input.$extension" \
    >"$work/messages" 2>&1 || status=$?
  printf '%s\r\n' "$status" >"$work/exit"
  sed -i -E 's/, [0-9]+\.[0-9] s/, T s/' "$work/messages"
  # The inputs went in alike; Run writes none of them.
  for input in scan.csv SETTINGS.SAV "input.$extension"; do
    cmp -s "$base/$input" "$scratch/linux/$input" && cmp -s "$base/$input" "$work/$input"
    rm "$scratch/linux/$input" "$work/$input"
  done

  count=$((count + 1))
  if result=$(compare_folders "$scratch/linux" "$work" 2>&1); then
    echo "same   $name (exit $(cat "$scratch/linux/exit"))"
  else
    echo "DIFFER $name: $result"
    failed=$((failed + 1))
  fi
  rm -rf "$scratch/linux" "$work"
done < <(find "$samples" -maxdepth 1 -type f ! -name '*.md' -print0 | sort -z)

echo "$count programs, $failed with different outputs"
[ "$failed" = 0 ]
