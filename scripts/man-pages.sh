#!/usr/bin/env bash
# The manual pages in packaging/man are made by help2man from the programs' --help and
# the .h2m files beside them, dated by the newest changelog entry.
#   scripts/man-pages.sh CLI [APP]          rewrites orvane-cli.1 (and orvane.1)
#   scripts/man-pages.sh --check CLI [APP]  fails when a page differs from --help (ctest)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
man_dir="$source_dir/packaging/man"

check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--check] ORVANE_CLI [ORVANE]" >&2
  exit 2
fi
if ! command -v help2man >/dev/null; then
  echo "help2man is missing (scripts/install-deps.sh installs it)" >&2
  exit 77
fi
cli=$1
app=${2:-}

changelog_date=$(dpkg-parsechangelog -l "$source_dir/packaging/debian/changelog" -SDate)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(date -d "$changelog_date" +%s)
version=$("$cli" --version | awk '{print $2}')
# The desktop program's --help needs no display.
export QT_QPA_PLATFORM=offscreen

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_page() {  # name program
  help2man --no-info --section 1 --version-string "$version" \
    --include "$man_dir/$1.h2m" --output "$scratch/$1.1" "$2"
}
make_page orvane-cli "$cli"
[ -n "$app" ] && make_page orvane "$app"

status=0
for page in "$scratch"/*.1; do
  name=$(basename "$page")
  if [ "$check" = 1 ]; then
    # help2man's own comment names its version; the rest must match.
    if ! diff -u <(grep -v '^\.\\"' "$man_dir/$name") <(grep -v '^\.\\"' "$page"); then
      echo "packaging/man/$name is out of date with --help: run scripts/man-pages.sh" >&2
      status=1
    fi
  else
    cp "$page" "$man_dir/$name"
    echo "wrote packaging/man/$name"
  fi
done
exit "$status"
