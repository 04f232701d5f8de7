#include "preview/HeightExaggeration.h"

#include <cmath>

#include "text/Number.h"

namespace orvane {

Exaggeration NextExaggeration(Exaggeration choice) {
  return ExaggerationFromSetting((static_cast<std::int32_t>(choice) + 1) % kExaggerationChoices);
}

double AutomaticExaggeration(double heightRange, double areaSize) {
  if (!(heightRange > 0) || !(areaSize > 0) || !std::isfinite(heightRange) ||
      !std::isfinite(areaSize)) {
    return 1.0;
  }
  const double wanted = kAutomaticHeightShare * areaSize / heightRange;
  if (!(wanted > 1.0)) return 1.0;
  if (wanted >= kLargestAutomaticFactor) return kLargestAutomaticFactor;
  // A small tolerance so that a factor of exactly 50 is not taken for 49.999... and
  // rounded down to 20.
  const double decade = std::pow(10.0, std::floor(std::log10(wanted * (1 + 1e-12))));
  double friendly = decade;
  for (const double step : {2.0, 5.0}) {
    if (step * decade <= wanted * (1 + 1e-12)) friendly = step * decade;
  }
  return friendly;
}

double ExaggerationFactor(Exaggeration choice, double heightRange, double areaSize) {
  switch (choice) {
    case Exaggeration::kTen:
      return 10.0;
    case Exaggeration::kHundred:
      return 100.0;
    case Exaggeration::kAutomatic:
      return AutomaticExaggeration(heightRange, areaSize);
    case Exaggeration::kTrue:
      break;
  }
  return 1.0;
}

std::string ExaggerationLabel(Exaggeration choice, double factor) {
  switch (choice) {
    case Exaggeration::kTen:
      return "\u00d710";
    case Exaggeration::kHundred:
      return "\u00d7100";
    case Exaggeration::kAutomatic: {
      std::string label = "Auto";
      if (factor > 0) {
        label += " \u00d7";
        AppendInteger(label, static_cast<std::int64_t>(std::lround(factor)));
      }
      return label;
    }
    case Exaggeration::kTrue:
      break;
  }
  return "\u00d71";
}

}  // namespace orvane
