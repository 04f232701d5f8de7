#include "gcode/ProgramUnits.h"

#include <cerrno>
#include <cstring>

#include "gcode/GCodeLine.h"
#include "text/Number.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

// Upper case, comments and blanks gone: "n10 g 21 (mm)" -> "N10G21".
std::string WordsOf(std::string_view line) {
  std::string words;
  for (std::size_t pos = 0; pos < line.size();) {
    if (std::size_t comment = CommentLength(line.substr(pos))) {
      pos += comment;
      continue;
    }
    const char c = line[pos++];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    words += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return words;
}

}  // namespace

std::optional<ProbeUnits> UnitsStatedOnLine(std::string_view line) {
  const std::string words = WordsOf(line);
  std::optional<ProbeUnits> stated;
  for (std::size_t pos = words.find('G'); pos != std::string::npos;
       pos = words.find('G', pos + 1)) {
    const std::string_view number = std::string_view(words).substr(pos + 1);
    if (DecimalNumberLength(number) == 0) continue;
    const double code = ParseDecimal(number);
    if (code == 20.0) stated = ProbeUnits::kInches;
    if (code == 21.0) stated = ProbeUnits::kMillimetres;
  }
  return stated;
}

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
    if (std::optional<ProbeUnits> units = UnitsStatedOnLine(line)) {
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

std::string_view UnitsWord(ProbeUnits units) {
  return units == ProbeUnits::kInches ? "G20" : "G21";
}

std::string_view UnitsName(ProbeUnits units) {
  return units == ProbeUnits::kInches ? "inch" : "mm";
}

}  // namespace orvane
