#!/usr/bin/env bash
# Installs what Orvane needs to build, test and run on Debian 12, with apt-get (as root,
# or through sudo). The one list of packages the project depends on.
#   scripts/install-deps.sh           everything: the desktop program too
#   scripts/install-deps.sh --no-gui  the core, the command line, tests and benchmarks
#   scripts/install-deps.sh --fuzz    also clang and libFuzzer for the fuzz targets
#   scripts/install-deps.sh --package also what builds and checks the Debian package
#   scripts/install-deps.sh --windows also the Windows cross compiler and wine for its tests
set -euo pipefail

core_packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  locales            # a comma-decimal locale for the locale tests
  socat patch        # the grbl simulator the probing tests run against (gcc, make: above)
)
# LinuxCNC's stand-alone interpreter (rs274), against which the tests judge the programs
# we write; it brings a desktop's worth of dependencies, so without the recommended ones.
interpreter_packages=(linuxcnc-uspace)
gui_packages=(
  qt6-base-dev libqt6opengl6-dev   # the latter is only recommended, yet needed for OpenGLWidgets
  libgl1-mesa-dri libglx-mesa0     # Mesa's software renderer for headless drawing tests
  xvfb xauth                       # a display for the GL tests and screenshots
  imagemagick                      # screenshots of the dialog
  xdotool                          # the mouse in the screenshots of a Run
  fonts-dejavu-extra               # DejaVu Sans Condensed: the dialog's 6 x 13 base units
)
fuzz_packages=(clang libclang-rt-14-dev)
package_packages=(
  dpkg-dev           # dpkg-shlibdeps for the package's dependencies, dpkg-parsechangelog
  help2man           # the manual pages from --help
  lintian desktop-file-utils
)
windows_packages=(
  g++-mingw-w64-x86-64-posix   # orvane-cli.exe and the core's tests, statically linked
  googletest                   # its sources, built with the cross compiler
  wine64                       # runs the tests and the command line
  zip
)

want_gui=1
want_fuzz=0
want_package=0
want_windows=0
for arg in "$@"; do
  case "$arg" in
    --no-gui) want_gui=0 ;;
    --fuzz) want_fuzz=1 ;;
    --package) want_package=1 ;;
    --windows) want_windows=1 ;;
    *) echo "usage: $0 [--no-gui] [--fuzz] [--package] [--windows]" >&2; exit 2 ;;
  esac
done

packages=("${core_packages[@]}")
[ "$want_gui" = 1 ] && packages+=("${gui_packages[@]}")
[ "$want_fuzz" = 1 ] && packages+=("${fuzz_packages[@]}")
[ "$want_package" = 1 ] && packages+=("${package_packages[@]}")
[ "$want_windows" = 1 ] && packages+=("${windows_packages[@]}")

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
missing_interpreter=()
for package in "${interpreter_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing_interpreter+=("$package")
done
if [ "${#missing[@]}" -gt 0 ] || [ "${#missing_interpreter[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]} ${missing_interpreter[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ "${#missing[@]}" -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    "${missing[@]}"
fi
if [ "${#missing_interpreter[@]}" -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing_interpreter[@]}"
fi

# The locale tests switch to a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
