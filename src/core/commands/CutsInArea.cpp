#include "commands/CutsInArea.h"

#include <cmath>

#include "text/Number.h"

namespace orvane {
namespace {

// A cut may lie this far outside the area and still count as inside it.
constexpr double kAreaTolerance = 0.001;

// True when [cutMin, cutMax] reaches beyond [start, end]; an axis no cut gave reaches
// nowhere.
bool Beyond(double cutMin, double cutMax, double start, double end) {
  if (cutMin > cutMax) return false;
  return start - cutMin > kAreaTolerance || cutMax - end > kAreaTolerance;
}

void AppendRange(std::string& text, char axis, double from, double to) {
  text += axis;
  text += ' ';
  AppendFixed(text, from, kShownDecimals);
  text += " to ";
  AppendFixed(text, to, kShownDecimals);
}

}  // namespace

bool CutsBeyondProbeArea(const JobSettings& job, const ProgramExtent& extent) {
  if (!extent.cutsKnown) return true;
  // Written so that a NaN bound of the area asks too.
  const bool xInside = !Beyond(extent.cutMin.x, extent.cutMax.x, job.xStart, job.xEnd) &&
                       !std::isnan(job.xStart) && !std::isnan(job.xEnd);
  const bool yInside = !Beyond(extent.cutMin.y, extent.cutMax.y, job.yStart, job.yEnd) &&
                       !std::isnan(job.yStart) && !std::isnan(job.yEnd);
  return !(xInside && yInside);
}

std::string DescribeCutsBeyondArea(const JobSettings& job, const ProgramExtent& extent) {
  if (!extent.cutsKnown) {
    std::string text = "the program was not scanned, so its cuts may lie beyond the probe area ";
    AppendRange(text, 'X', job.xStart, job.xEnd);
    text += ", ";
    AppendRange(text, 'Y', job.yStart, job.yEnd);
    return text;
  }
  std::string text = "the cuts reach ";
  AppendRange(text, 'X', extent.cutMin.x, extent.cutMax.x);
  text += ", ";
  AppendRange(text, 'Y', extent.cutMin.y, extent.cutMax.y);
  text += ", beyond the probe area ";
  AppendRange(text, 'X', job.xStart, job.xEnd);
  text += ", ";
  AppendRange(text, 'Y', job.yStart, job.yEnd);
  return text;
}

}  // namespace orvane
