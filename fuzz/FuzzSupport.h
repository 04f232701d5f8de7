// Shared by the fuzz targets: a scratch folder in memory-backed storage, and a
// CommandUi whose answers come from the input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "commands/CommandUi.h"
#include "job/JobSettings.h"
#include "support/ProbedJob.h"

namespace orvane::fuzz {

// One folder for the whole run, in /dev/shm where there is one; removed when the run
// ends normally, so that its files do not stay in memory.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/orvane-fuzz-XXXXXX" : "/tmp/orvane-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(dir, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return dir;
}

inline std::string ScratchFile(std::string_view name) {
  return ScratchDir() + "/" + std::string(name);
}

inline void WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// A start job in the scratch folder, probed over the area (xStart, yStart) - (xEnd, yEnd)
// with `xPoints` x `yPoints` points; its grid is for the target to fill.
inline JobSettings MakeAreaJob(double xStart, double yStart, double xEnd, double yEnd, int xPoints,
                               int yPoints) {
  JobSettings job = MakeStartJob(ScratchDir());
  job.xStart = xStart;
  job.yStart = yStart;
  job.xEnd = xEnd;
  job.yEnd = yEnd;
  job.xPoints = xPoints;
  job.yPoints = yPoints;
  return job;
}

// A job whose probed surface is filled as a probing run over its area would fill it: each
// point at its grid position moved by `offset(i, j)`, at the height `surface(x, y)`.
template <typename Offset, typename Surface>
void FillProbeGrid(testing::ProbedJob& job, Offset offset, Surface surface) {
  for (int i = 0; i < job.xPoints; ++i) {
    for (int j = 0; j < job.yPoints; ++j) {
      const Point3 moved = offset(i, j);
      const double x = job.xStart + i * (job.xEnd - job.xStart) / (job.xPoints - 1) + moved.x;
      const double y = job.yStart + j * (job.yEnd - job.yStart) / (job.yPoints - 1) + moved.y;
      job.surface.grid.at(i, j) = {x, y, surface(x, y)};
    }
  }
}

// The grid exactly where the probing program measures it.
inline Point3 OnTheGrid(int /*i*/, int /*j*/) { return {0.0, 0.0, 0.0}; }

class ScriptedUi : public CommandUi {
 public:
  explicit ScriptedUi(bool yes) : yes_(yes) {}
  // The confirmations only: the modal reading's offer and Run's doubts are declined.
  bool Ask(Question question, std::string_view) override {
    return yes_ && question != Question::kModalReading && question != Question::kScanDoubts;
  }

 private:
  bool yes_;
};

}  // namespace orvane::fuzz
