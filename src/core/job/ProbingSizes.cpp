#include "job/ProbingSizes.h"

#include <array>
#include <string_view>

namespace orvane {
namespace {

enum class Found { kAsSet, kDefault, kConverted };

std::string_view Name(LengthUnits units) { return units == LengthUnits::kInches ? "inch" : "mm"; }

}  // namespace

ProbingSizes SizesIn(const JobSettings& job, std::optional<LengthUnits> units) {
  ProbingSizes sizes{job.xOffset,   job.yOffset,  job.probeClearance, job.probeDepth,
                     job.probeFeed, job.seekFeed, job.latchDistance,  job.rapidRate,
                     "as set",      true};
  const std::optional<LengthUnits> from = job.sizesUnits.get();
  if (!units || from == units) return sizes;

  const DefaultSizes& target = DefaultSizesFor(*units);
  // A file that does not say started from the millimetre defaults, as every older one did.
  const DefaultSizes& source = DefaultSizesFor(from.value_or(LengthUnits::kMillimetres));
  const double factor = !from                            ? 1.0
                        : *units == LengthUnits::kInches ? 1.0 / kMillimetresPerInch
                                                         : kMillimetresPerInch;
  struct Size {
    std::string_view name;
    double* value;
    std::optional<double> sourceDefault;  // none: an offset, which has no default but 0
    double targetDefault;
  };
  const std::array<Size, 7> all = {{
      {"clearance", &sizes.clearance, source.clearance, target.clearance},
      {"depth", &sizes.depth, source.depth, target.depth},
      {"feed", &sizes.feed, source.feed, target.feed},
      {"seek feed", &sizes.seekFeed, source.seekFeed, target.seekFeed},
      {"latch", &sizes.latch, source.latch, target.latch},
      {"rapid rate", &sizes.rapidRate, source.rapidRate, target.rapidRate},
      {"probe offset", nullptr, std::nullopt, 0.0},
  }};
  std::string defaults;
  std::string converted;
  auto add = [](std::string& list, std::string_view name) {
    if (!list.empty()) list += ", ";
    list += name;
  };
  for (const Size& size : all) {
    Found found = Found::kAsSet;
    if (size.value == nullptr) {
      // Both offsets together, and only when there is one to convert.
      if (from && (sizes.xOffset != 0.0 || sizes.yOffset != 0.0)) {
        sizes.xOffset *= factor;
        sizes.yOffset *= factor;
        found = Found::kConverted;
      }
    } else if (*size.value == *size.sourceDefault) {
      found = *size.value == size.targetDefault ? Found::kAsSet : Found::kDefault;
      *size.value = size.targetDefault;
    } else if (from) {
      *size.value *= factor;
      found = Found::kConverted;
    }
    if (found == Found::kDefault) add(defaults, size.name);
    if (found == Found::kConverted) add(converted, size.name);
  }
  if (defaults.empty() && converted.empty()) return sizes;
  sizes.asSet = false;
  sizes.said.clear();
  if (!defaults.empty()) {
    sizes.said = "the " + std::string(Name(*units)) + " defaults: " + defaults;
  }
  if (!converted.empty()) {
    if (!sizes.said.empty()) sizes.said += "; ";
    sizes.said += "converted from " + std::string(Name(*from)) + ": " + converted;
  }
  return sizes;
}

JobSettings JobWithSizesIn(const JobSettings& job, std::optional<LengthUnits> units) {
  const ProbingSizes sizes = SizesIn(job, units);
  JobSettings converted = job;
  converted.xOffset = sizes.xOffset;
  converted.yOffset = sizes.yOffset;
  converted.probeClearance = sizes.clearance;
  converted.probeDepth = sizes.depth;
  converted.probeFeed = sizes.feed;
  converted.seekFeed = sizes.seekFeed;
  converted.latchDistance = sizes.latch;
  converted.rapidRate = sizes.rapidRate;
  if (units) converted.sizesUnits = *units;
  return converted;
}

}  // namespace orvane
