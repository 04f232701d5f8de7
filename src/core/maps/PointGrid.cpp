#include "maps/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "job/JobSettings.h"
#include "maps/MapText.h"
#include "text/Number.h"

namespace orvane {
namespace {

// What is "X" and what a column along one axis, for the messages.
struct AxisWords {
  const char* name;    // "X"
  const char* places;  // "columns"
};
constexpr AxisWords kXWords{"X", "columns"};
constexpr AxisWords kYWords{"Y", "rows"};

std::string PointText(double x, double y) { return "X " + Shown(x) + " Y " + Shown(y); }

// A probe's servo or encoder leaves the X and Y it reports a little off the place it was
// sent to. Within this share of the grid spacing a point is still that place's, its height
// the one measured: so small a departure is negligible against the surface's slope.
constexpr double kJitterShare = 0.01;
// Sorted, the values of one place lie within twice kJitterShare of the spacing of one
// another, and neighbouring places a spacing apart: a gap wider than this share of the
// widest gap parts two places.
constexpr double kPartingShare = 0.1;

// How far a number may lie from its grid place by the file's rounding alone, along an
// axis spanning `first` to `last`, when the coarsest last digit of its numbers is `unit`.
double RoundingTolerance(double unit, double first, double last) {
  return unit + ArithmeticNoise(std::max({std::abs(first), std::abs(last), last - first}));
}

// The largest distance a point may lie from its place along `axis`: the file's rounding,
// or the probe's jitter where that is more.
double Tolerance(double unit, const MapAxis& axis) {
  return std::max(RoundingTolerance(unit, axis.first, axis.last), kJitterShare * axis.Spacing());
}

// Where a run of sorted values of one place stands: their mean, or the value itself when
// they are all alike (as a file without jitter writes them), so that no sum moves it.
double PlaceOf(std::span<const double> sorted) {
  if (sorted.front() == sorted.back()) return sorted.front();
  double sum = 0.0;
  for (double value : sorted) sum += value;
  return sum / static_cast<double>(sorted.size());
}

std::optional<MapRefusal> FirstNotFinite(std::span<const ListedPoint> points) {
  for (const ListedPoint& point : points) {
    if (!std::isfinite(point.x.value) || !std::isfinite(point.y.value)) {
      return MapRefusal{point.line, "a coordinate is too large for a number"};
    }
    if (!std::isfinite(point.z)) {
      return MapRefusal{point.line, "the height is too large for a number"};
    }
  }
  return std::nullopt;
}

// The same X and Y on two lines: of all such pairs, the one whose second line comes first.
std::optional<MapRefusal> FirstRepeatedPoint(std::span<const ListedPoint> points) {
  std::vector<const ListedPoint*> sorted;
  sorted.reserve(points.size());
  for (const ListedPoint& point : points) sorted.push_back(&point);
  std::sort(sorted.begin(), sorted.end(), [](const ListedPoint* a, const ListedPoint* b) {
    if (a->x.value != b->x.value) return a->x.value < b->x.value;
    if (a->y.value != b->y.value) return a->y.value < b->y.value;
    return a->line < b->line;
  });
  const ListedPoint* first = nullptr;
  const ListedPoint* second = nullptr;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const ListedPoint& a = *sorted[i - 1];
    const ListedPoint& b = *sorted[i];
    if (a.x.value == b.x.value && a.y.value == b.y.value &&
        (second == nullptr || b.line < second->line)) {
      first = &a;
      second = &b;
    }
  }
  if (second == nullptr) return std::nullopt;
  return MapRefusal{second->line, "the point " + PointText(second->x.value, second->y.value) +
                                      " is given twice, on lines " + std::to_string(first->line) +
                                      " and " + std::to_string(second->line)};
}

// The evenly spaced places `values` gather at: sorted, a gap wider than the rounding and
// than kPartingShare of the widest gap starts the next place.
std::optional<MapAxis> InferAxis(std::vector<double> values, double unit, const AxisWords& words,
                                 MapRefusal& refusal) {
  std::sort(values.begin(), values.end());
  // Values all alike are a single column, said so below.
  if (auto fault = AxisFault({values.front(), values.back(), 2}, words.name);
      fault && values.front() != values.back()) {
    refusal.reason = *fault;
    return std::nullopt;
  }
  const double rounding = RoundingTolerance(unit, values.front(), values.back());
  double widest = 0.0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    widest = std::max(widest, values[i] - values[i - 1]);
  }
  const double parting = std::max(rounding, kPartingShare * widest);
  int count = 1;
  std::size_t lastStart = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i] - values[i - 1] > parting) {
      ++count;
      lastStart = i;
    }
  }
  if (count < 2) {
    refusal.reason = std::string("every point lies at ") + words.name + " " +
                     Shown(values.front()) + ": a grid needs at least 2 " + words.places;
    return std::nullopt;
  }
  if (count > kMaxGridPoints) {
    refusal.reason = "the points lie at " + std::to_string(count) + " different " + words.name +
                     ": Orvane's grid holds at most " + std::to_string(kMaxGridPoints) + " " +
                     words.places;
    return std::nullopt;
  }
  std::size_t firstEnd = 1;
  while (values[firstEnd] - values[firstEnd - 1] <= parting) ++firstEnd;
  const std::span<const double> sorted(values);
  const MapAxis axis{PlaceOf(sorted.first(firstEnd)), PlaceOf(sorted.subspan(lastStart)), count};
  if (axis.Spacing() <= 2 * rounding) {
    refusal.reason = std::string("the ") + words.places + " lie closer together than the file's " +
                     "rounding (" + Shown(rounding) + ") can tell apart";
    return std::nullopt;
  }
  return axis;
}

// Where `value` belongs along `axis`: its place, or nullopt (why in `refusal`) when it
// lies farther than `tolerance` from every place.
std::optional<int> PlaceAlong(const MapAxis& axis, double value, double tolerance,
                              const AxisWords& words, std::int64_t line, MapRefusal& refusal) {
  const double steps = std::round((value - axis.first) / axis.Spacing());
  const int index = static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(axis.count - 1)));
  const double place = axis.At(index);
  const double off = std::abs(value - place);
  if (off <= tolerance) return index;
  refusal = {
      line, std::string(words.name) + " " + Shown(value) + " lies " + Shown(off) +
                " from the nearest of " + std::to_string(axis.count) + " evenly spaced " +
                words.places + " from " + words.name + " " + Shown(axis.first) + " to " +
                words.name + " " + Shown(axis.last) + " (" + words.name + " " + Shown(place) +
                "): the points are not evenly spaced (a point is taken within " + Shown(tolerance) +
                " of its place: 1/100 of the spacing, or the file's rounding where that "
                "is more)"};
  return std::nullopt;
}

MapReading Place(std::span<const ListedPoint> points, GridMap map, double toleranceX,
                 double toleranceY) {
  std::vector<std::int64_t> lineAt(map.heights.size(), 0);
  MapRefusal refusal;
  for (const ListedPoint& point : points) {
    const std::optional<int> column =
        PlaceAlong(map.x, point.x.value, toleranceX, kXWords, point.line, refusal);
    if (!column) return {std::nullopt, refusal};
    const std::optional<int> row =
        PlaceAlong(map.y, point.y.value, toleranceY, kYWords, point.line, refusal);
    if (!row) return {std::nullopt, refusal};
    std::int64_t& earlier =
        lineAt[static_cast<std::size_t>(*column) * static_cast<std::size_t>(map.y.count) +
               static_cast<std::size_t>(*row)];
    if (earlier != 0) {
      return Refused(point.line, "the point " + PointText(point.x.value, point.y.value) +
                                     " is the grid point of line " + std::to_string(earlier) +
                                     " again (" + DescribeGridPoint(map, {*column, *row}) +
                                     "): a point given twice");
    }
    earlier = point.line;
    map.at(*column, *row) = point.z;
  }
  return {std::move(map), {}};
}

double CoarsestUnit(std::span<const ListedPoint> points, const NumberRounding& rounding,
                    bool alongX) {
  double unit = 0.0;
  for (const ListedPoint& point : points) {
    unit = std::max(unit, LastDigitUnit(rounding, alongX ? point.x : point.y));
  }
  return unit;
}

std::optional<MapRefusal> CheckPoints(std::span<const ListedPoint> points) {
  if (points.empty()) return MapRefusal{0, "the file holds no probed point"};
  if (auto refusal = FirstNotFinite(points)) return refusal;
  return FirstRepeatedPoint(points);
}

}  // namespace

std::optional<std::vector<WrittenNumber>> ReadNumbers(std::span<const std::string_view> fields,
                                                      std::int64_t line, MapRefusal& refusal) {
  std::vector<WrittenNumber> numbers;
  numbers.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::optional<WrittenNumber> number = ReadWrittenNumber(fields[i]);
    if (!number) {
      refusal = {line, "field " + std::to_string(i + 1) + " (" + QuotedField(fields[i]) +
                           ") is not a number"};
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

MapReading GridFromPoints(std::span<const ListedPoint> points, const NumberRounding& rounding,
                          MapFormat format) {
  if (auto refusal = CheckPoints(points)) return {std::nullopt, *refusal};
  const double unitX = CoarsestUnit(points, rounding, true);
  const double unitY = CoarsestUnit(points, rounding, false);
  std::vector<double> xs;
  std::vector<double> ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const ListedPoint& point : points) {
    xs.push_back(point.x.value);
    ys.push_back(point.y.value);
  }
  MapRefusal refusal;
  const std::optional<MapAxis> x = InferAxis(std::move(xs), unitX, kXWords, refusal);
  if (!x) return {std::nullopt, refusal};
  const std::optional<MapAxis> y = InferAxis(std::move(ys), unitY, kYWords, refusal);
  if (!y) return {std::nullopt, refusal};
  return Place(points, MakeGridMap(format, *x, *y), Tolerance(unitX, *x), Tolerance(unitY, *y));
}

MapReading PlaceOnGrid(std::span<const ListedPoint> points, GridMap map,
                       const NumberRounding& rounding, double statedUnitX, double statedUnitY) {
  if (auto refusal = CheckPoints(points)) return {std::nullopt, *refusal};
  const double unitX = std::max(statedUnitX, CoarsestUnit(points, rounding, true));
  const double unitY = std::max(statedUnitY, CoarsestUnit(points, rounding, false));
  const double toleranceX = Tolerance(unitX, map.x);
  const double toleranceY = Tolerance(unitY, map.y);
  return Place(points, std::move(map), toleranceX, toleranceY);
}

}  // namespace orvane
