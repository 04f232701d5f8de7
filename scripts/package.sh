#!/usr/bin/env bash
# Builds the Debian package (orvane and orvane-cli, desktop entry, MIME type, icons,
# manual pages) into build/package/, from the full build in build/main.
#   scripts/package.sh                 builds the package
#   scripts/package.sh --check         also checks it without touching /usr: unpacks it
#                                      into a scratch root and runs its orvane-cli on the
#                                      example job against the build tree's, validates the
#                                      desktop entry, and fails on any lintian error (CI)
#   scripts/package.sh --install-test  also installs it with apt-get, runs the example
#                                      job with the installed orvane-cli, and removes it
#                                      (as root or through sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

check=0
install_test=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    --install-test) install_test=1 ;;
    *) echo "usage: $0 [--check] [--install-test]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh --package

# The same build as scripts/test.sh's full one, so that CI builds it once (the build
# keeps its warning settings).
build=build/main
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_GUI=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvane orvane-cli orvane_package_files
rm -rf build/package/_CPack_Packages
(cd "$build" && cpack -G DEB -B "$source_dir/build/package")
rm -rf build/package/_CPack_Packages
deb=$(ls build/package/orvane_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb"

# Runs the example job (examples/lid) with orvane-cli $1 in the new folder $2, as
# scripts/run-example.sh does, and keeps what it printed beside the outputs.
run_example() {
  local cli=$1 dir=$2
  mkdir -p "$dir/AutoRun"
  cp examples/lid/lid.nc "$dir/"
  sed "s|^PDIR=.*|PDIR=$dir|" examples/lid/SETTINGS.SAV >"$dir/SETTINGS.SAV"
  # The probe results arrive after the probing program, as from the machine: Run checks
  # that scan.csv is not older than the program it answers.
  (cd "$dir" && "$cli" scan lid.nc; "$cli" map lid.nc
  cp "$source_dir/examples/lid/scan.csv" . && "$cli" run lid.nc) >"$dir/printed.txt" 2>&1
}

# Both runs' outputs, byte for byte; the settings name their own folder.
compare_example_runs() {
  diff -r --exclude=SETTINGS.SAV "$1" "$2"
  echo "The example job's outputs match the build tree's orvane-cli."
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
run_example "$source_dir/$build/src/cli/orvane-cli" "$scratch/job"
mkdir "$scratch/expected"
mv "$scratch/job" "$scratch/expected/job"

if [ "$check" = 1 ]; then
  dpkg-deb -x "$deb" "$scratch/root"
  echo "Unpacked: $(cd "$scratch/root" && find . -type f | sort | tr '\n' ' ')"
  run_example "$scratch/root/usr/bin/orvane-cli" "$scratch/job"
  compare_example_runs "$scratch/expected/job" "$scratch/job"
  rm -rf "$scratch/job"
  desktop-file-validate "$scratch/root/usr/share/applications/orvane.desktop"
  echo "desktop-file-validate: no complaint"
  # Errors fail; warnings and notes are listed for a person to judge.
  lintian --tag-display-limit 0 "$deb" | tee "$scratch/lintian.txt" || true
  if grep -q '^E:' "$scratch/lintian.txt"; then
    echo "lintian reports errors" >&2
    exit 1
  fi
  echo "lintian: no errors"
fi

if [ "$install_test" = 1 ]; then
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "./$deb"
  run_example /usr/bin/orvane-cli "$scratch/job"
  compare_example_runs "$scratch/expected/job" "$scratch/job"
  man -w orvane-cli orvane
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y orvane
fi
