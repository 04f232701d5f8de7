#include "gcode/ProgramUnits.h"

#include <cerrno>
#include <cstring>

#include "text/TextLineReader.h"
#include "words/LineLexer.h"

namespace orvane {
namespace {

// Calls `seen` with each units word of the line, in order, its codes read as a
// controller reads them: blanks dropped, comments left out ("n10 g 21 (mm)" is "N10G21").
template <typename Seen>
void ForEachUnitsWord(std::string_view line, Block& block, Seen seen) {
  LexLine(line, LexMode::kLenientCompact, block);
  for (const Word& word : block.words) {
    if (word.letter != 'G' || word.kind != WordValue::kNumber) continue;
    const std::optional<CodeTenths> code = CodeOf(word.value);
    if (code == gcode::kInches) seen(LengthUnits::kInches);
    if (code == gcode::kMillimetres) seen(LengthUnits::kMillimetres);
  }
}

// The units word on one line; the last one when a line holds both.
std::optional<LengthUnits> UnitsStatedOnLine(std::string_view line, Block& block) {
  std::optional<LengthUnits> stated;
  ForEachUnitsWord(line, block, [&](LengthUnits units) { stated = units; });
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
  Block block;
  while (reader->ReadLine(line)) {
    if (std::optional<LengthUnits> units = UnitsStatedOnLine(line, block)) {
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
  ForEachUnitsWord(line, block_, [this](LengthUnits units) {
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
