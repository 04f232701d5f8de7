#include "job/PointCountLines.h"

#include "job/JobSettings.h"
#include "text/Number.h"

namespace orvane {
namespace {

// The step between the old lists' entries, and their number.
constexpr int kEntryStep = 4;
constexpr std::int32_t kEntries = kMaxGridPoints / kEntryStep;  // 50: 4 to 200

std::string LineText(char axis, std::string_view key, std::int32_t value) {
  std::string text(1, axis);
  text += key;
  text += '=';
  AppendInteger(text, value);
  return text;
}

}  // namespace

std::int32_t PointListEntry(int count) {
  const std::int32_t entry = (count + kEntryStep / 2) / kEntryStep - 1;
  return entry < 0 ? 0 : (entry >= kEntries ? kEntries - 1 : entry);
}

int PointCountOfEntry(std::int32_t entry) {
  if (entry < 0 || entry >= kEntries) return kStartGridPoints;
  return kEntryStep * (entry + 1);
}

std::optional<DecodedPointCount> DecodePointCount(const StoredPointCount& stored, char axis) {
  if (!stored.entry && !stored.exact) return std::nullopt;
  DecodedPointCount decoded;
  if (stored.exact && IsGridPointCount(*stored.exact) &&
      (!stored.entry || PointListEntry(*stored.exact) == *stored.entry)) {
    decoded.count = *stored.exact;
    return decoded;
  }
  decoded.count = stored.entry ? PointCountOfEntry(*stored.entry) : kStartGridPoints;
  if (stored.exact) {
    decoded.setAside = LineText(axis, "PTS", *stored.exact);
    if (!IsGridPointCount(*stored.exact)) {
      decoded.setAside += " is not a count from 2 to 200";
    } else {
      decoded.setAside += " does not round to " + LineText(axis, "SEL", *stored.entry);
    }
    decoded.setAside += ": ";
    AppendInteger(decoded.setAside, decoded.count);
    decoded.setAside += " points along ";
    decoded.setAside += axis;
    decoded.setAside += " taken";
    if (stored.entry) decoded.setAside += ", as " + LineText(axis, "SEL", *stored.entry) + " gives";
  }
  return decoded;
}

}  // namespace orvane
