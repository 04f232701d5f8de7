// How SETTINGS.SAV keeps the point counts. XSEL and YSEL, among the twelve lines every
// Orvane writes and reads, hold an entry of the point lists the program once had (4, 8,
// ... 200 points: entry n is 4 x (n + 1)); XPTS and YPTS, after them, hold the exact
// counts. Both are decoded into the job's count once, when the file is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// The XSEL value for a count: the entry of the nearest of 4, 8, ... 200 points. A count
// halfway between two (6, 10, ...) takes the larger, and 2 and 3 take 4, so that an
// Orvane that reads XSEL alone probes a grid no coarser than the one chosen.
std::int32_t PointListEntry(int count);

// The count an XSEL value stands for; 4 for a value that is no entry of the lists.
int PointCountOfEntry(std::int32_t entry);

// The lines a file held for one axis, each when it was there (the last one read).
struct StoredPointCount {
  std::optional<std::int32_t> entry;  // XSEL=, YSEL=
  std::optional<std::int32_t> exact;  // XPTS=, YPTS=
};

struct DecodedPointCount {
  int count = 0;
  // Set when the exact line was passed over for the entry: why, for the operator.
  std::string setAside;
};

// The count of one axis (`axis` 'X' or 'Y'). The exact count is taken when it is one
// from 2 to 200 that rounds to the entry (or there is no entry line). Otherwise the
// entry's count: an earlier Orvane writes no exact line, so one that disagrees with its
// entry was left by a hand or a script that changed the entry, the line every Orvane
// reads and writes, after it. nullopt when the file held neither line.
std::optional<DecodedPointCount> DecodePointCount(const StoredPointCount& stored, char axis);

}  // namespace orvane
