// The files of a job's folder, joined once from its settings.
#include "commands/JobFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/FileSystem.h"

namespace orvane {
namespace {

// The folder jobs/lid is not made here: the checks compare path text, and the expected paths are
// joined with the same JoinPath, so the platform's separator does not matter.
TEST(JobFilesTest, EachFileInTheProgramFolderAndTheOutputsWhereTheSwitchSays) {
  JobSettings job = MakeStartJob(JoinPath("jobs", "lid"));
  const std::string folder = job.programDir;
  const JobFiles files(job);
  const std::vector<std::pair<std::string, const char*>> named = {
      {files.scan, "scan.csv"},
      {files.record, "scan.rec"},
      {files.scanKept, "scan.csv.orig"},
      {files.recordKept, "scan.rec.orig"},
      {files.repeatResults, "scan-repeat.csv"},
      {files.reprobeResults, "scan-reprobe.csv"},
      {files.probeLog, "probe-log.txt"},
      {files.probePoints, "probe-points.csv"},
      {files.originalToolpath, "DRAWOG.TMP"},
      {files.probeToolpath, "DRAWMD.TMP"},
      {files.modifiedToolpath, "DRAWNG.TMP"},
  };
  for (const auto& [path, name] : named) EXPECT_EQ(path, JoinPath(folder, name));
  EXPECT_EQ(files.folder, folder);
  // Addresses are compared, not text: ToolpathFor has to hand out the member itself, and a
  // returned copy would fail.
  EXPECT_EQ(&files.ToolpathFor(ViewMode::kOriginal), &files.originalToolpath);
  EXPECT_EQ(&files.ToolpathFor(ViewMode::kMapData), &files.probeToolpath);
  EXPECT_EQ(&files.ToolpathFor(ViewMode::kModified), &files.modifiedToolpath);

  EXPECT_TRUE(files.outputsInSubfolder);
  EXPECT_EQ(files.outputFolder, JoinPath(folder, "AutoRun"));
  // A start job has the switch on, which the two checks above rely on. The output folder is
  // settled when JobFiles is built, so the change needs a second object.
  job.autoRun = false;
  const JobFiles here(job);
  EXPECT_FALSE(here.outputsInSubfolder);
  EXPECT_EQ(here.outputFolder, folder);
}

}  // namespace
}  // namespace orvane
