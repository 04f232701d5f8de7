#!/usr/bin/env bash
# Takes a picture of the desktop program's main dialog under Xvfb, on the example job in
# a scratch folder. Builds nothing: it uses the programs of an existing build (the
# targets orvane and orvane-cli).
#   scripts/screenshot-dialog.sh [BUILD_DIR] [OUTPUT.png] [WHAT]
# WHAT:
#   start                 the dialog as `orvane lid.nc` opens it
#   rotated               after Run, the compensated toolpath turned by a drag of the mouse
#   progress              the progress dialog during a long Run (the largest sample program)
#   original|map|modified the preview files as Browse, Map and Run leave them (default
#                         modified), shown with that view button
#   heightmap|heightmap-auto|coloured|tooltip
#                         after Run, the program opened again in the Modified view: the
#                         height map at x1, the height map at the automatic exaggeration,
#                         the path coloured by the height added (height map off), or the
#                         height map at x1 with the pointer resting on a probe point
#   probe-connected|probe-filling|probe-fault|probe-cancel
#                         the Probe panel connected to the simulated grbl (grbl-sim, built
#                         into BUILD_DIR/grbl-sim by CTest or by this script) on an 8 x 6 grid
#                         over lid.nc: after Set Zero and Touch Off (the state line), the
#                         progress of a probing run filling in the map, the message of a probe
#                         that never touches (the 12th point), the message after Cancel
# start and the view buttons save the dialog itself; rotated, progress and the probe
# scenes drive the program with the mouse and keys (xdotool) and save the screen around it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build_dir=${1:-build}
output=${2:-dialog.png}
what=${3:-modified}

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
screen="-screen 0 1280x1024x24"

case "$what" in
  start)
    cd "$scratch"
    xvfb-run -a -s "$screen" "$app" --screenshot "$output" lid.nc
    ;;
  rotated | progress)
    command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)." >&2; exit 1; }
    program=lid.nc
    if [ "$what" = progress ]; then
      # 1.3 MB of G-code that Run turns into about 186 MB: long enough to watch.
      cp "$source_dir/../shared/samples/gcode/camotics_tiger_large.nc" "$scratch/tiger.nc"
      program=tiger.nc
    fi
    cd "$scratch"
    # Places in the dialog, in pixels with its 6 x 13 base units: the Run button's centre
    # and the preview's.
    export ORVANE_APP="$app" ORVANE_PROGRAM="$program" ORVANE_WHAT="$what" ORVANE_OUT="$output"
    xvfb-run -a -s "$screen" bash -c '
      set -euo pipefail
      "$ORVANE_APP" "$ORVANE_PROGRAM" 2>/dev/null &
      pid=$!
      window=$(xdotool search --sync --name "^Orvane$" | head -n 1)
      sleep 1
      if [ "$ORVANE_WHAT" = progress ]; then
        xdotool key --window "$window" Return  # Yes: take the program'"'"'s extent as the area
        sleep 1
      fi
      xdotool mousemove --window "$window" 357 354 click 1  # Run
      if [ "$ORVANE_WHAT" = rotated ]; then
        sleep 2
        # Drag with the left button across the preview: right and up.
        xdotool mousemove --window "$window" 680 230 mousedown 1
        for step in 1 2 3 4 5 6 7 8; do
          xdotool mousemove --window "$window" $((680 + 10 * step)) $((230 - 8 * step))
          sleep 0.05
        done
        xdotool mouseup 1
        sleep 1
      else
        sleep 1.5
      fi
      eval "$(xdotool getwindowgeometry --shell "$window")"
      if [ "$ORVANE_WHAT" = progress ]; then
        import -window root "$ORVANE_OUT"
      else
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ORVANE_OUT"
      fi
      kill "$pid"
      wait "$pid" || true
    '
    ;;
  original | map | modified)
    # The preview files as Browse, Map and Run leave them, when the command line is built.
    if [ -x "$cli" ]; then
      "$cli" -C "$scratch" scan "$scratch/lid.nc" >/dev/null
      "$cli" -C "$scratch" map "$scratch/lid.nc"
      touch "$scratch/scan.csv"  # the results arrive after the probing program, as from the machine
      "$cli" -C "$scratch" run "$scratch/lid.nc"
    fi
    cd "$scratch"
    xvfb-run -a -s "$screen" "$app" --view "$what" --screenshot "$output"
    ;;
  heightmap | heightmap-auto | coloured | tooltip)
    [ -x "$cli" ] || { echo "No $cli: build the target orvane-cli in $build_dir first." >&2; exit 1; }
    "$cli" -C "$scratch" map "$scratch/lid.nc"
    touch "$scratch/scan.csv"  # the results arrive after the probing program, as from the machine
    "$cli" -C "$scratch" run "$scratch/lid.nc"
    case "$what" in
      heightmap | tooltip) printf 'HMAP=1\nHEXG=0\nHCOL=0\n' >>"$scratch/SETTINGS.SAV" ;;
      heightmap-auto) printf 'HMAP=1\nHEXG=3\nHCOL=1\n' >>"$scratch/SETTINGS.SAV" ;;
      coloured) printf 'HMAP=0\nHEXG=0\nHCOL=1\n' >>"$scratch/SETTINGS.SAV" ;;
    esac
    cd "$scratch"
    if [ "$what" = tooltip ]; then
      # The pointer on the probe point of column 8, row 6 (X 28, Y 18.1818), until its
      # tooltip shows.
      command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)." >&2; exit 1; }
      export ORVANE_APP="$app" ORVANE_OUT="$output"
      xvfb-run -a -s "$screen" bash -c '
        set -euo pipefail
        "$ORVANE_APP" --view modified lid.nc 2>/dev/null &
        pid=$!
        window=$(xdotool search --sync --name "^Orvane$" | head -n 1)
        sleep 1
        xdotool mousemove --window "$window" 700 200
        sleep 0.3
        xdotool mousemove --window "$window" 717 200
        sleep 2
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "$((WIDTH + 200))x$((HEIGHT + 60))+${X}+${Y}" +repage "$ORVANE_OUT"
        kill "$pid"
        wait "$pid" || true
      '
    elif [ "$what" != heightmap-auto ]; then
      xvfb-run -a -s "$screen" "$app" --view modified --screenshot "$output" lid.nc
    else
      # Turned down by 50 degrees (five presses of Shift+Down in the preview), where the
      # stretched relief shows.
      command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)." >&2; exit 1; }
      export ORVANE_APP="$app" ORVANE_OUT="$output"
      xvfb-run -a -s "$screen" bash -c '
        set -euo pipefail
        "$ORVANE_APP" --view modified lid.nc 2>/dev/null &
        pid=$!
        window=$(xdotool search --sync --name "^Orvane$" | head -n 1)
        sleep 1
        xdotool mousemove --window "$window" 680 230 click 1  # the keys go to the preview
        for press in 1 2 3 4 5; do xdotool key --window "$window" shift+Down; sleep 0.1; done
        sleep 1
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ORVANE_OUT"
        kill "$pid"
        wait "$pid" || true
      '
    fi
    ;;
  probe-connected | probe-filling | probe-fault | probe-cancel)
    command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)." >&2; exit 1; }
    sim_bin="$build_dir/grbl-sim"
    case "$sim_bin" in /*) ;; *) sim_bin="$source_dir/$sim_bin" ;; esac
    if [ ! -x "$sim_bin/grbl_sim.exe" ]; then
      bash scripts/build-grbl-sim.sh "$source_dir/../shared/tools/grbl-sim" "$sim_bin" >/dev/null
    fi
    # grbl's job: the lid on an 8 x 6 grid, Z zero touched off with the probe.
    cat >"$scratch/SETTINGS.SAV" <<SETTINGS
PDIR=$scratch
XSEL=1
YSEL=1
XSTR=0.0000
YSTR=0.0000
XEND=60.0000
YEND=40.0000
XOFF=0.0000
YOFF=0.0000
PCLR=2.0000
PCAL=0.0000
ARUN=0
MODL=1
CTRL=2
PDEP=4.0000
PFED=100.0000
SVER=2
XPTS=8
YPTS=6
SETTINGS
    # A tilted, gently waved bed 1 below where the probe starts; in the fault scene the 12th
    # point's seek never touches (the touch-off is the first probe cycle, then each point
    # takes two: a seek and a slow touch).
    failing=
    [ "$what" = probe-fault ] && failing="-f 24"
    # shellcheck disable=SC2086
    sim_pid=$(bash "$source_dir/../shared/tools/grbl-sim/run-pty.sh" -b "$sim_bin" -t 20 \
      -w "$scratch/sim" -s "-1.0 + 0.01*x - 0.004*y + 0.05*sin(x/7)*cos(y/5)" $failing \
      "$scratch/ttyGRBL")
    trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
    cd "$scratch"
    export ORVANE_APP="$app" ORVANE_WHAT="$what" ORVANE_OUT="$output" ORVANE_PORT="$scratch/ttyGRBL"
    xvfb-run -a -s "$screen" bash -c '
      set -euo pipefail
      "$ORVANE_APP" lid.nc 2>/dev/null &
      pid=$!
      window=$(xdotool search --sync --name "^Orvane$" | head -n 1)
      sleep 1
      # Places in the dialog, in pixels with its 6 x 13 base units: the port field, Connect,
      # Set Zero, Touch Off and Probe.
      click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
      click 110 577
      xdotool key --window "$window" ctrl+a
      xdotool type --window "$window" "$ORVANE_PORT"
      click 400 577  # Connect
      sleep 1.5
      click 160 606  # Set Zero
      sleep 0.5
      click 225 606  # Touch Off
      sleep 2
      shot() {
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ORVANE_OUT"
      }
      case "$ORVANE_WHAT" in
        probe-connected)
          shot
          ;;
        probe-filling)
          click 57 635  # Probe
          sleep 6
          shot
          ;;
        probe-fault)
          click 57 635
          sleep 9
          shot
          ;;
        probe-cancel)
          click 57 635
          sleep 4
          # Escape in the progress is its Cancel.
          xdotool key Escape
          sleep 3
          shot
          ;;
      esac
      kill "$pid"
      wait "$pid" || true
    '
    ;;
  *)
    echo "usage: $0 [BUILD_DIR] [OUTPUT.png] [start|rotated|progress|original|map|modified|heightmap|heightmap-auto|coloured|tooltip|probe-connected|probe-filling|probe-fault|probe-cancel]" >&2
    exit 2
    ;;
esac
echo "$output"
