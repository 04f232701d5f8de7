#include "maps/MapRounding.h"

#include <algorithm>
#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

constexpr double kNoisePerSize = 1e-9;

// Heights and coordinates in a difference: enough digits to show what differs.
constexpr int kDifferenceDecimals = 9;

// Within a unit of the coarser of the two numbers' last digits (a value just below a
// power of ten may be written as that power, with one digit fewer after the point).
bool Near(double a, double b, const NumberRounding& rounding) {
  const double unit = std::max(LastDigitUnit(rounding, a), LastDigitUnit(rounding, b));
  return std::abs(a - b) <= unit + ArithmeticNoise(std::max(std::abs(a), std::abs(b)));
}

std::string AxisDifference(const char* name, const MapAxis& expected, const MapAxis& actual,
                           const NumberRounding& rounding) {
  if (expected.count != actual.count) {
    return std::string(name) + " has " + std::to_string(actual.count) + " places, not " +
           std::to_string(expected.count);
  }
  const double ends[2][2] = {{expected.first, actual.first}, {expected.last, actual.last}};
  for (const auto& [wanted, got] : ends) {
    if (!Near(wanted, got, rounding)) {
      return std::string(name) + " runs to " + FormatFixed(got, kDifferenceDecimals) +
             " where it ran to " + FormatFixed(wanted, kDifferenceDecimals);
    }
  }
  return {};
}

}  // namespace

double LastDigitUnit(const NumberRounding& rounding, const WrittenNumber& number) {
  if (rounding.kind == RoundingKind::kAsWritten) return std::pow(10.0, -number.decimals);
  return LastDigitUnit(rounding, number.value);
}

double LastDigitUnit(const NumberRounding& rounding, double value) {
  switch (rounding.kind) {
    case RoundingKind::kExact:
    case RoundingKind::kAsWritten:
      return 0.0;
    case RoundingKind::kDecimals:
      return std::pow(10.0, -rounding.digits);
    case RoundingKind::kSignificant:
      if (value == 0.0 || !std::isfinite(value)) return 0.0;
      return std::pow(10.0, std::floor(std::log10(std::abs(value))) - (rounding.digits - 1));
  }
  return 0.0;
}

double ArithmeticNoise(double size) { return kNoisePerSize * std::abs(size); }

WrittenRounding WrittenRoundingOf(MapFormat format) {
  const NumberRounding exact{RoundingKind::kExact, 0};
  switch (format) {
    case MapFormat::kBcncProbe:
    case MapFormat::kBcncXyz:
      return {{RoundingKind::kSignificant, 6}, {RoundingKind::kSignificant, 6}};
    case MapFormat::kCandle:
    case MapFormat::kCandleOld:
      // The border as Candle's fields show it, two decimals; heights in 17 digits.
      return {{RoundingKind::kDecimals, 2}, exact};
    case MapFormat::kLinuxCnc:
      return {{RoundingKind::kDecimals, 6}, {RoundingKind::kDecimals, 6}};
    case MapFormat::kMach:
      return {{RoundingKind::kDecimals, 4}, {RoundingKind::kDecimals, 4}};
    case MapFormat::kOpenCncPilot:
    case MapFormat::kIoSender:
    case MapFormat::kGrblPlotter:
    case MapFormat::kUgs:
    case MapFormat::kCncjs:
      return {exact, exact};
  }
  return {exact, exact};
}

std::string MapDifference(const GridMap& expected, const GridMap& actual,
                          const WrittenRounding& rounding) {
  std::string axis = AxisDifference("X", expected.x, actual.x, rounding.coordinates);
  if (axis.empty()) axis = AxisDifference("Y", expected.y, actual.y, rounding.coordinates);
  if (!axis.empty()) return axis;
  for (int column = 0; column < expected.x.count; ++column) {
    for (int row = 0; row < expected.y.count; ++row) {
      const std::optional<double>& wanted = expected.at(column, row);
      const std::optional<double>& got = actual.at(column, row);
      const std::string place = DescribeGridPoint(expected, {column, row});
      if (wanted.has_value() != got.has_value()) {
        return place + (got ? " holds a height where none was probed" : " lost its height");
      }
      if (wanted && !Near(*wanted, *got, rounding.heights)) {
        return place + " has the height " + FormatFixed(*got, kDifferenceDecimals) +
               " instead of " + FormatFixed(*wanted, kDifferenceDecimals);
      }
    }
  }
  return {};
}

}  // namespace orvane
