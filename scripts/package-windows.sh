#!/usr/bin/env bash
# Builds the Windows command line (orvane-cli.exe, statically linked, with mingw-w64)
# and puts it with the README and the licence into
# build/package/orvane-cli-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh

bash scripts/install-deps.sh --no-gui --windows
cmake -S . -B "$windows_build" "${windows_cmake_options[@]}" >/dev/null
cmake --build "$windows_build" -j "$(nproc)" --target orvane-cli

stage=$(mktemp -d "${TMPDIR:-/tmp}/orvane-windows-XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/orvane-cli"
x86_64-w64-mingw32-strip -o "$stage/orvane-cli/orvane-cli.exe" "$windows_build/src/cli/orvane-cli.exe"
cp README.md LICENSE "$stage/orvane-cli/"
mkdir -p build/package
zip_file="$(pwd)/build/package/orvane-cli-windows-x86_64.zip"
rm -f "$zip_file"
(cd "$stage" && zip -qr -X "$zip_file" orvane-cli)
echo "Package: build/package/orvane-cli-windows-x86_64.zip"
unzip -l "$zip_file"
