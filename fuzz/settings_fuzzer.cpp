// Arbitrary bytes as SETTINGS.SAV: loading never fails, and what was loaded saves and
// loads back to the same text.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "job/Settings.h"
#include "text/Number.h"

namespace {

// Values that a line-based text file with four decimals can carry back unchanged.
bool RoundTrips(const orvane::JobSettings& job) {
  const double values[] = {job.xStart,  job.yStart,  job.xEnd,           job.yEnd,
                           job.xOffset, job.yOffset, job.probeClearance, job.probeCalibration};
  // A line longer than a read (a value near 1e300 written out in full) comes back cut.
  for (double value : values) {
    if (!std::isfinite(value) || orvane::FormatFixed(value, 4).size() > 240) return false;
  }
  // A line end (LF, or CR LF as the reader sees it) or a NUL cannot be part of a stored
  // folder, and the reader cuts a folder past 250 characters.
  return job.lastDir.size() <= 250 &&
         job.lastDir.find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos;
}

void Reset(orvane::JobSettings& job) {
  static const orvane::JobSettings kStart = orvane::MakeStartJob(orvane::fuzz::ScratchDir());
  job.programDir = kStart.programDir;
  job.lastDir = kStart.lastDir;
  job.xStart = kStart.xStart;
  job.yStart = kStart.yStart;
  job.xEnd = kStart.xEnd;
  job.yEnd = kStart.yEnd;
  job.xOffset = kStart.xOffset;
  job.yOffset = kStart.yOffset;
  job.probeClearance = kStart.probeClearance;
  job.probeCalibration = kStart.probeCalibration;
  job.xPoints = kStart.xPoints;
  job.yPoints = kStart.yPoints;
  job.autoRun = kStart.autoRun;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  // Two records for the whole run, their values reset for each input.
  static JobSettings job;
  static JobSettings again;
  Reset(job);
  Reset(again);
  fuzz::WriteScratchFile(SettingsPath(job), data, size);
  LoadSettings(job);
  if (!SaveSettings(job)) std::abort();

  LoadSettings(again);
  // Whatever the file held, the counts are a grid's and come back as they were saved.
  if (!IsGridPointCount(job.xPoints) || !IsGridPointCount(job.yPoints) ||
      again.xPoints != job.xPoints || again.yPoints != job.yPoints ||
      again.autoRun.stored() != job.autoRun.stored()) {
    std::abort();
  }
  if (RoundTrips(job) && FormatSettings(again) != FormatSettings(job)) std::abort();
  return 0;
}
