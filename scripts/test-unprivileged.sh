#!/usr/bin/env bash
# Runs the tests that need an unprivileged user: a read-only folder and unreadable files
# mean nothing to root, so as root these tests skip. Here they must run and pass.
#   scripts/test-unprivileged.sh BUILD_DIR      (default build/headless)
# As root, the tests run as the user orvanetest (made when missing) from a copy of the
# test program and orvane-cli that this user can reach; as any other user, directly.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/headless}
filter='CliFaultTest.ReadOnlyOutputFolder:CliFaultTest.UnreadableInputs'
expected=2
for binary in "$build/tests/test_cli" "$build/src/cli/orvane-cli"; do
  [ -x "$binary" ] || { echo "missing $binary: build first" >&2; exit 2; }
done

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$build/tests/test_cli" "$build/src/cli/orvane-cli" "$copy/"
chmod 755 "$copy" "$copy/test_cli" "$copy/orvane-cli"

run=()
if [ "$(id -u)" -eq 0 ]; then
  user=orvanetest
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  run=(runuser -u "$user" --)
fi

log="$copy/log"
status=0
(cd / && "${run[@]}" env ORVANE_CLI="$copy/orvane-cli" TMPDIR=/tmp \
  "$copy/test_cli" --gtest_filter="$filter") >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then exit "$status"; fi
if grep -q '^\[  SKIPPED \]' "$log" || ! grep -q "^\[  PASSED  \] $expected tests\.$" "$log"; then
  echo "test-unprivileged: the $expected permission tests did not all run and pass" >&2
  exit 1
fi
