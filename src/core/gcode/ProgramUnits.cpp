#include "gcode/ProgramUnits.h"

#include <cerrno>
#include <cstring>

#include "gcode/LineLexer.h"
#include "text/Number.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

// Calls `seen` with each units word of the line, in order: upper case, comments and
// blanks gone ("n10 g 21 (mm)" is "N10G21").
template <typename Seen>
void ForEachUnitsWord(std::string_view line, Seen seen) {
  SplitText split;
  SplitComments(line, CommentRule::kLenient, split);
  const std::string& words = split.words;
  for (std::size_t pos = words.find('G'); pos != std::string::npos;
       pos = words.find('G', pos + 1)) {
    const std::string_view number = std::string_view(words).substr(pos + 1);
    if (DecimalNumberLength(number) == 0) continue;
    const double code = ParseDecimal(number);
    if (code == 20.0) seen(LengthUnits::kInches);
    if (code == 21.0) seen(LengthUnits::kMillimetres);
  }
}

// The units word on one line; the last one when a line holds both.
std::optional<LengthUnits> UnitsStatedOnLine(std::string_view line) {
  std::optional<LengthUnits> stated;
  ForEachUnitsWord(line, [&](LengthUnits units) { stated = units; });
  return stated;
}

}  // namespace

std::optional<StatedUnits> ReadStatedUnits(const std::string& path, std::string& error) {
  errno = 0;
  std::optional<TextLineReader> reader = TextLineReader::Open(path);
  if (!reader) {
    error = path + ": " + (errno != 0 ? std::strerror(errno) : "not a readable file");
    return std::nullopt;
  }
  StatedUnits result;
  std::int64_t lineNumber = 1;
  std::string line;
  while (reader->ReadLine(line)) {
    if (std::optional<LengthUnits> units = UnitsStatedOnLine(line)) {
      if (!result.first) {
        result.first = UnitsStatement{*units, lineNumber};
      } else if (*units != result.first->units) {
        result.conflicting = UnitsStatement{*units, lineNumber};
        break;
      }
    }
    // A line longer than one read arrives in pieces; only a line feed ends it.
    if (!line.empty() && line.back() == '\n') ++lineNumber;
  }
  return result;
}

std::string_view UnitsWord(LengthUnits units) {
  return units == LengthUnits::kInches ? "G20" : "G21";
}

std::string_view UnitsName(LengthUnits units) {
  return units == LengthUnits::kInches ? "inch" : "mm";
}

void UnitsWatcher::See(std::string_view line) {
  ForEachUnitsWord(line, [this](LengthUnits units) {
    (units == LengthUnits::kInches ? inches_ : millimetres_) = true;
  });
}

ProgramUnits UnitsWatcher::units() const {
  if (inches_ && millimetres_) return ProgramUnits::kBoth;
  if (inches_) return ProgramUnits::kInches;
  if (millimetres_) return ProgramUnits::kMillimetres;
  return ProgramUnits::kUnstated;
}

}  // namespace orvane
