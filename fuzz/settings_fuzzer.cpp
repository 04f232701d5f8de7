// Arbitrary bytes as SETTINGS.SAV: loading never fails, and what was loaded saves and
// loads back to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "job/Settings.h"

namespace {

// Values that a line-based text file with four decimals can carry back unchanged.
bool RoundTrips(const orvane::JobState& job) {
  const double values[] = {job.xStart,  job.yStart,  job.xEnd,           job.yEnd,
                           job.xOffset, job.yOffset, job.probeClearance, job.probeCalibration};
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return job.lastDir.size() <= 250 &&
         job.lastDir.find_first_of(std::string_view("\n\0", 2)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  JobState job = MakeStartJob(fuzz::ScratchDir());
  fuzz::WriteScratchFile(SettingsPath(job), data, size);
  LoadSettings(job);
  if (!SaveSettings(job)) std::abort();

  JobState again = MakeStartJob(fuzz::ScratchDir());
  LoadSettings(again);
  if (again.xSel != job.xSel || again.ySel != job.ySel || again.autoRun != job.autoRun) {
    std::abort();
  }
  if (RoundTrips(job) && FormatSettings(again) != FormatSettings(job)) std::abort();
  return 0;
}
