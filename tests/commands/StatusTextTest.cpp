#include "commands/StatusText.h"

#include <gtest/gtest.h>

#include "gcode/ProgramUnits.h"
#include "support/NativePath.h"

namespace orvane {
namespace {

TEST(StatusTextTest, CountsAndNumbersReadAsAnOperatorWritesThem) {
  EXPECT_EQ(FormatCount(0), "0");
  EXPECT_EQ(FormatCount(999), "999");
  EXPECT_EQ(FormatCount(23069), "23,069");
  EXPECT_EQ(FormatCount(1234567890), "1,234,567,890");
  EXPECT_EQ(FormatShortNumber(60), "60");
  EXPECT_EQ(FormatShortNumber(12.5), "12.5");
  EXPECT_EQ(FormatShortNumber(-0.00001), "0");
  EXPECT_EQ(FormatShortNumber(-3.14159), "-3.1416");
}

TEST(StatusTextTest, PathsInsideTheProgramFolderAreShownFromIt) {
  using testing::NativePath;
  const std::string jobs = NativePath("/jobs");
  EXPECT_EQ(ShownPath(jobs, NativePath("/jobs/AutoRun/lid_RUN.nc")),
            NativePath("AutoRun/lid_RUN.nc"));
  EXPECT_EQ(ShownPath(jobs, NativePath("/jobs/lid_RUN.nc")), "lid_RUN.nc");
  // Names are UTF-8 on every system.
  EXPECT_EQ(ShownPath(jobs, NativePath("/jobs/\u00e9t\u00e9/lid_RUN.nc")),
            NativePath("\u00e9t\u00e9/lid_RUN.nc"));
  EXPECT_EQ(ShownPath(jobs, NativePath("/elsewhere/lid_RUN.nc")),
            NativePath("/elsewhere/lid_RUN.nc"));
  EXPECT_EQ(ShownPath("", NativePath("/jobs/lid_RUN.nc")), NativePath("/jobs/lid_RUN.nc"));
}

TEST(StatusTextTest, SummariesSayWhatTheCommandDid) {
  const Point3 min{0, 0, -1};
  const Point3 max{60, 40, 2};
  EXPECT_EQ(ScanStatus("lid.nc", 37, min, max, ProgramUnits::kUnstated),
            "Scanned lid.nc: 37 lines, extent X 0–60 Y 0–40");
  EXPECT_EQ(ScanStatus("lid.nc", 1, min, max, ProgramUnits::kMillimetres),
            "Scanned lid.nc: 1 line, extent X 0–60 Y 0–40, millimetres (G21)");
  EXPECT_EQ(ScanStatus("a.tap", 5, min, max, ProgramUnits::kInches),
            "Scanned a.tap: 5 lines, extent X 0–60 Y 0–40, inches (G20)");
  EXPECT_EQ(RunStatus("AutoRun/lid_RUN.nc", 23069, 1.23, 0),
            "Wrote AutoRun/lid_RUN.nc: 23,069 lines, 1.2 s");
  EXPECT_EQ(RunStatus("lid_RUN.nc", 10, 0.04, 3),
            "Wrote lid_RUN.nc: 10 lines, 0.0 s, 3 moves copied without compensation");
  EXPECT_EQ(MapStatus("AutoRun/lid_MAP.nc", 16), "Wrote AutoRun/lid_MAP.nc: 16 probe points");
}

TEST(ProgramUnitsTest, FindsG20AndG21OutsideComments) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    ProgramUnits units;
  };
  const std::vector<Case> cases = {
      {"nothing stated", {"G0 X1\n", "G1 X2 F100\n"}, ProgramUnits::kUnstated},
      {"metric", {"G90 G21\n", "G0 X1\n"}, ProgramUnits::kMillimetres},
      {"inch, lower case, spaced", {"n10 g 20\n"}, ProgramUnits::kInches},
      {"leading zero", {"G021 G90\n"}, ProgramUnits::kMillimetres},
      {"in a comment only", {"(G21 is metric)\n", "; G20\n"}, ProgramUnits::kUnstated},
      {"not the word",
       {"G2 X1 Y1 I1 J0\n", "G210\n", "G20.5\n", "G1 X21\n"},
       ProgramUnits::kUnstated},
      {"both", {"G20\n", "G21\n"}, ProgramUnits::kBoth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitsWatcher watcher;
    for (const char* line : c.lines) watcher.See(line);
    EXPECT_EQ(watcher.units(), c.units);
  }
}

}  // namespace
}  // namespace orvane
