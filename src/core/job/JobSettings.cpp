#include "job/JobSettings.h"

#include "text/Number.h"

namespace orvane {

JobSettings MakeStartJob(const std::string& programDir) {
  JobSettings job;
  job.programDir = programDir;
  job.lastDir = programDir;
  return job;
}

ProbeArea AreaOf(const JobSettings& job) { return {job.xStart, job.yStart, job.xEnd, job.yEnd}; }

GridInfo ComputeGridInfo(const JobSettings& job) {
  GridInfo info;
  AppendInteger(info.total, std::int64_t{job.xPoints} * job.yPoints);
  AppendFixed(info.xSize, (job.xEnd - job.xStart) / job.xPoints, 4);
  AppendFixed(info.ySize, (job.yEnd - job.yStart) / job.yPoints, 4);
  return info;
}

}  // namespace orvane
