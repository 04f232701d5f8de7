#include "job/JobState.h"

#include "text/FileSystem.h"
#include "text/Number.h"

namespace orvane {

JobState MakeStartJob(const std::string& programDir) {
  JobState job;
  job.programDir = programDir;
  job.lastDir = programDir;
  return job;
}

bool IsNumericText(std::string_view text) {
  bool seenPoint = false;
  for (char c : text) {
    bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (isLetter) return false;
    bool isDigit = c >= '0' && c <= '9';
    bool isPunctuation = c > ' ' && c < 0x7f && !isDigit;
    if (c == '.') {
      if (seenPoint) return false;
      seenPoint = true;
    } else if (isPunctuation && c != '-') {
      return false;
    }
  }
  return true;
}

GridInfo ComputeGridInfo(const JobState& job) {
  GridInfo info;
  AppendInteger(info.total, std::int64_t{job.xPoints} * job.yPoints);
  AppendFixed(info.xSize, (job.xEnd - job.xStart) / job.xPoints, 4);
  AppendFixed(info.ySize, (job.yEnd - job.yStart) / job.yPoints, 4);
  return info;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  // No folder (the current one could not be found): the name alone, relative to the
  // current folder, rather than a file at the root of the file system.
  if (dir.empty()) return std::string(name);
  std::string path(dir);
  path += kPathSeparator;
  path += name;
  return path;
}

}  // namespace orvane
