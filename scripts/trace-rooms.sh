#!/usr/bin/env bash
# Follows `orvane-cli map` and `orvane-cli run` on the example lid through every call
# they make, from RunCli in src/cli, and says which rooms the way passes through: the
# folders of src/core and src/cli (and, finer, their files: a .h and its .cpp are one).
# orvane-cli is built with gcc's -finstrument-functions into its own build folder
# (build/trace, -O0 so that nothing is inlined away); a small library loaded beside it
# logs each function's entry and exit; addr2line names each function's file. For each
# command it prints:
#   rooms      the rooms entered, in the order first reached
#   doors      distinct caller -> callee pairs of functions in different rooms
#   returns    doors into a room beyond the first one into it: the way comes back to a
#              room it left, for another piece of the same work
#   climbs     those that call a room above the caller's (check-layers.sh's order, cli
#              on top): a call back up through an interface or a callback
#   comebacks  those that enter a room already on the way (a caller further up the call
#              stack is in it): the way left that room and comes back to it
# then each room pair with its doors, and each climb and comeback. It does so for every
# call, and again for the calls that take the job's settings (JobSettings among their
# parameters, the others passed through): the way the job itself is handed on.
# Distinct pairs, not counts of calls, so that the figures say how the code is laid out
# rather than how long the job is.
#   scripts/trace-rooms.sh [--files] [BUILD_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
level=folders
if [[ ${1:-} == --files ]]; then
  level=files
  shift
fi
build=${1:-$repo/build/trace}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvane-trace-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

flags="-finstrument-functions -finstrument-functions-exclude-file-list=/usr/"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_GUI=OFF \
  -DORVANE_TESTS=OFF -DORVANE_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target orvane-cli -j 8 >/dev/null
cli=$build/src/cli/orvane-cli

# The logger: glibc's empty __cyg_profile_func_enter and _exit, replaced. Each record is
# a byte (1 entry, 0 exit), the thread, and the function's address in the executable.
cat >"$scratch/tracer.c" <<'EOF'
#define _GNU_SOURCE
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#define NO_TRACE __attribute__((no_instrument_function))
static FILE* out;
static uintptr_t bias;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

NO_TRACE static int FirstObject(struct dl_phdr_info* info, size_t size, void* data) {
  (void)size;
  *(uintptr_t*)data = info->dlpi_addr;  // the executable comes first
  return 1;
}

NO_TRACE static void Record(unsigned char kind, void* fn) {
  pthread_mutex_lock(&lock);
  if (out == NULL) {
    out = fopen(getenv("ORVANE_TRACE"), "wb");
    dl_iterate_phdr(FirstObject, &bias);
  }
  const uint32_t thread = (uint32_t)syscall(SYS_gettid);
  const uint64_t address = (uint64_t)((uintptr_t)fn - bias);
  fwrite(&kind, 1, 1, out);
  fwrite(&thread, 4, 1, out);
  fwrite(&address, 8, 1, out);
  pthread_mutex_unlock(&lock);
}

NO_TRACE void __cyg_profile_func_enter(void* fn, void* site) { (void)site; Record(1, fn); }
NO_TRACE void __cyg_profile_func_exit(void* fn, void* site) { (void)site; Record(0, fn); }

NO_TRACE __attribute__((destructor)) static void Close(void) {
  if (out != NULL) fclose(out);
}
EOF
cc -shared -fPIC -O2 -o "$scratch/tracer.so" "$scratch/tracer.c" -lpthread

# The example job: Map, then Run on results newer than the probing program, as the
# machine leaves them.
job=$scratch/lid
cp -r "$repo/examples/lid" "$job"
traced() {
  ORVANE_TRACE=$1 LD_PRELOAD=$scratch/tracer.so "$cli" "${@:2}"
}
traced "$scratch/map.trace" -C "$job" --yes --quiet map "$job/lid.nc" >/dev/null
touch "$job/scan.csv"
traced "$scratch/run.trace" -C "$job" --yes --quiet run "$job/lid.nc" >/dev/null 2>&1

layers=$(sed -n 's/^layers=(\(.*\))$/\1/p' "$repo/scripts/check-layers.sh")
python3 - "$cli" "$repo" "$level" "$layers" "$scratch/map.trace" "$scratch/run.trace" <<'EOF'
import collections, os, struct, subprocess, sys

cli, repo, level, layers = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split()
traces = sys.argv[5:]
rank = {name: k for k, name in enumerate(layers)}
rank["cli"] = len(layers)

def read(path):
    data = open(path, "rb").read()
    return [struct.unpack_from("<BIQ", data, at) for at in range(0, len(data), 13)]

events = {path: read(path) for path in traces}
addresses = sorted({e[2] for evs in events.values() for e in evs})
resolved = subprocess.run(["addr2line", "-f", "-C", "-e", cli] + ["%x" % a for a in addresses],
                          capture_output=True, text=True, check=True).stdout.splitlines()
where = {}
for k, address in enumerate(addresses):
    name, place = resolved[2 * k], resolved[2 * k + 1]
    path = os.path.normpath(place.rsplit(":", 1)[0])
    room = None
    for top, prefix in (("core", os.path.join(repo, "src", "core") + os.sep),
                        ("cli", os.path.join(repo, "src", "cli") + os.sep)):
        if path.startswith(prefix):
            rest = path[len(prefix):]
            folder = rest.split(os.sep)[0] if top == "core" else "cli"
            stem = os.path.splitext(rest)[0].split("_")[0] if top == "core" else \
                "cli/" + os.path.splitext(rest)[0].split("_")[0]
            room = (folder, stem)
    where[address] = (name, room)

def key(room):
    return room[0] if level == "folders" else room[1]

def parameters(name):
    """The parameter list of a demangled name: what stands in its last outer brackets."""
    name = name.removesuffix(" const")
    depth = 0
    for at in range(len(name) - 1, -1, -1):
        depth += name[at] == ")"
        depth -= name[at] == "("
        if depth == 0:
            return name[at:]
    return ""

def short(address):
    """The name without its namespaces, template arguments and parameters."""
    name = where[address][0]
    for noise in ("(anonymous namespace)::", "orvane::", "[abi:cxx11]"):
        name = name.replace(noise, "")
    kept, depth = "", 0
    for c in name:
        depth += c in "(<"
        if depth == 0:
            kept += c
        depth -= c in ")>"
    kept = kept.removesuffix(" const").replace("operator", "operator()")
    return "%s (%s)" % (kept.split(" ")[-1], key(where[address][1]))

def follow(trace, chosen):
    """The way through the functions `chosen` admits; the others are passed through."""
    stacks = collections.defaultdict(list)
    entry = {}  # per thread: the depth of RunCli's frame, while it runs
    rooms, doors, climbs, comebacks = [], set(), set(), set()
    pairs = collections.Counter()
    for kind, thread, address in trace:
        stack = stacks[thread]
        name, room = where[address]
        if kind == 0:
            if stack and stack[-1][0] == address:
                stack.pop()
                if entry.get(thread, -1) >= len(stack):
                    del entry[thread]
            continue
        if thread not in entry and name.startswith("orvane::cli::RunCli("):
            entry[thread] = len(stack)
        if room is not None and not chosen(name):
            room = None
        caller = next(((a, r) for a, r in reversed(stack) if r is not None), None)
        stack.append((address, room))
        if thread not in entry or room is None:
            continue
        here = key(room)
        if here not in rooms:
            rooms.append(here)
        if caller is None or len(stack) - 1 <= entry[thread]:
            continue
        there = key(caller[1])
        if there == here:
            continue
        door = (caller[0], address)
        if door in doors:
            continue
        doors.add(door)
        pairs[(there, here)] += 1
        if rank[room[0]] > rank[caller[1][0]]:
            climbs.add(door)
        if here in {key(r) for a, r in stack[:-1] if r is not None}:
            comebacks.add(door)
    return rooms, doors, climbs, comebacks, pairs

views = (
    ("every call", lambda name: True),
    ("the calls that take the job (JobSettings among their parameters)",
     lambda name: "JobSettings" in parameters(name)),
)
for path in traces:
    command = os.path.splitext(os.path.basename(path))[0]
    for title, chosen in views:
        rooms, doors, climbs, comebacks, pairs = follow(events[path], chosen)
        # Each room is entered first by one door; every further door comes back to it.
        entered = {here for there, here in pairs}
        returns = len(doors) - len(entered)
        print("%s, %s: %d rooms, %d doors, %d returns, %d climbs, %d comebacks" %
              (command, title, len(rooms), len(doors), returns, len(climbs), len(comebacks)))
        print("  rooms: " + " ".join(rooms))
        for (there, here), count in sorted(pairs.items(), key=lambda p: (-p[1], p[0])):
            print("  %-28s -> %-28s %d" % (there, here, count))
        for kind, chosen_doors in (("climb", climbs), ("comeback", comebacks)):
            for caller, callee in sorted(chosen_doors, key=lambda d: (short(d[0]), short(d[1]))):
                print("  %s: %s -> %s" % (kind, short(caller), short(callee)))
EOF
