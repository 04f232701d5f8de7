/*
 * Runs a table of input paths through BuildOutputPath and compares each result, including the rows
 * where no path can be built.
 */
#include "commands/OutputPath.h"

#include <gtest/gtest.h>

#include "support/NativePath.h"

namespace orvane {
namespace {

// The last dot is found first, then the last slash before it; the text between them is the stem,
// and the suffix goes in at the dot. So "/jobs.old/lid" has stem "jobs" and tail ".old/lid", while
// "./lid" has no slash ahead of its dot and yields nothing.
TEST(OutputPathTest, NamesTheOutputAfterTheInputInTheProgramFolder) {
  struct Case {
    const char* name;
    const char* pathText;
    int autoRun;
    std::string_view suffix;
    const char* expected;  // null: no output path
  };
  const Case cases[] = {
      {"program folder", "/jobs/lid.tap", 0, kMapSuffix, "/home/cnc/lid_MAP.tap"},
      {"AutoRun sub-folder", "/jobs/lid.tap", 1, kMapSuffix, "/home/cnc/AutoRun/lid_MAP.tap"},
      {"run suffix", "/jobs/lid.tap", 0, kRunSuffix, "/home/cnc/lid_RUN.tap"},
      {"run suffix in AutoRun", "/jobs/lid.tap", 1, kRunSuffix, "/home/cnc/AutoRun/lid_RUN.tap"},
      {"case kept as typed", "/Jobs/Lid.Tap", 0, kMapSuffix, "/home/cnc/Lid_MAP.Tap"},
      {"last dot splits", "/jobs/lid.v2.nc", 0, kMapSuffix, "/home/cnc/lid.v2_MAP.nc"},
      // A dotted folder and a name without extension: the "extension" holds a slash.
      {"dot in the folder only", "/jobs.old/lid", 0, kMapSuffix, "/home/cnc/jobs_MAP.old/lid"},
      {"empty file name", "/jobs/.tap", 0, kMapSuffix, "/home/cnc/_MAP.tap"},
      {"no folder", "part.tap", 0, kMapSuffix, nullptr},
      {"no slash before the last dot", "./lid", 0, kMapSuffix, nullptr},
      {"no dot", "/jobs/lid", 0, kMapSuffix, nullptr},
  };
  // Paths written with '/' and checked with this system's separator.
  using testing::NativePath;
  JobSettings job = MakeStartJob(NativePath("/home/cnc"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One job serves all rows, so this is set on each pass; otherwise a 1 would carry over into
    // the next row.
    job.autoRun = SwitchSetting::FromStored(c.autoRun);
    // A null turns into nullopt, so one comparison covers both outcomes.
    const std::optional<std::string> expected =
        c.expected != nullptr ? std::optional(NativePath(c.expected)) : std::nullopt;
    EXPECT_EQ(BuildOutputPath(JobFiles(job), NativePath(c.pathText), c.suffix), expected);
  }
}

}  // namespace
}  // namespace orvane
