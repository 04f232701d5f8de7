#include "commands/StatusText.h"

#include <filesystem>

#include "text/Number.h"
#include "text/Utf8Path.h"

namespace orvane {
namespace {

constexpr std::string_view kDash = "–";  // en dash between the ends of a range

void AppendRange(std::string& text, char axis, double from, double to) {
  text += axis;
  text += ' ';
  text += FormatShortNumber(from);
  text += kDash;
  text += FormatShortNumber(to);
}

std::string_view UnitsText(ProgramUnits units) {
  switch (units) {
    case ProgramUnits::kUnstated:
      return {};
    case ProgramUnits::kInches:
      return ", inches (G20)";
    case ProgramUnits::kMillimetres:
      return ", millimetres (G21)";
    case ProgramUnits::kBoth:
      return ", states both G20 and G21";
  }
  return {};
}

}  // namespace

std::string FormatCount(std::uint64_t count) {
  std::string digits;
  AppendInteger(digits, static_cast<std::int64_t>(count));
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatShortNumber(double value) {
  std::string text = FormatFixed(value, kShownDecimals);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = text.find_last_not_of('0');
  if (end == point) --end;
  text.erase(end + 1);
  if (text == "-0") return std::string(1, '0');  // (assigning "0" trips GCC 12's -Wrestrict)
  return text;
}

std::string ShownPath(const std::string& programDir, const std::string& path) {
  if (programDir.empty()) return path;
  const std::filesystem::path relative =
      PathFromUtf8(path).lexically_relative(PathFromUtf8(programDir));
  if (relative.empty() || *relative.begin() == "..") return path;
  return Utf8FromPath(relative);
}

std::string ScanStatus(std::string_view fileName, std::uint64_t lines, const Point3& min,
                       const Point3& max, ProgramUnits units) {
  std::string text = "Scanned ";
  text += fileName;
  text += ": ";
  text += FormatCount(lines);
  text += lines == 1 ? " line, extent " : " lines, extent ";
  AppendRange(text, 'X', min.x, max.x);
  text += ' ';
  AppendRange(text, 'Y', min.y, max.y);
  text += UnitsText(units);
  return text;
}

std::string RunStatus(std::string_view shownPath, std::uint64_t lines, double seconds,
                      std::uint64_t uncompensatedMoves) {
  std::string text = "Wrote ";
  text += shownPath;
  text += ": ";
  text += FormatCount(lines);
  text += lines == 1 ? " line, " : " lines, ";
  text += FormatFixed(seconds, 1);
  text += " s";
  if (uncompensatedMoves > 0) {
    text += ", ";
    text += FormatCount(uncompensatedMoves);
    text += uncompensatedMoves == 1 ? " move" : " moves";
    text += " copied without compensation";
  }
  return text;
}

std::string MapStatus(std::string_view shownPath, std::int64_t points) {
  std::string text = "Wrote ";
  text += shownPath;
  text += ": ";
  text += FormatCount(static_cast<std::uint64_t>(points < 0 ? 0 : points));
  text += " probe points";
  return text;
}

std::string ScanCancelledStatus(std::string_view fileName) {
  std::string text = "Scan of ";
  text += fileName;
  text += " cancelled: the extent and the original toolpath are as they were";
  return text;
}

std::string RunCancelledStatus() {
  return "Run cancelled: nothing written, the earlier program and preview files are as they "
         "were";
}

}  // namespace orvane
