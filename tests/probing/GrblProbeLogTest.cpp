#include "probing/GrblProbeLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/ImportProbeLog.h"
#include "commands/RunCommand.h"
#include "preview/SegmentFile.h"
#include "probing/MapRecord.h"
#include "probing/RecordedMap.h"
#include "probing/ScanResults.h"
#include "support/FakeUi.h"
#include "support/LidJob.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

namespace orvane {
namespace {

using testing::FakeUi;
using testing::MakeLidJob;
using testing::ReadFileBytes;
using testing::ReadRawBytes;
using testing::SplitLines;
using testing::TempDir;
using testing::WriteFileBytes;

// The sample: a sender's console while grbl ran the probing program for a 4 x 4 grid over
// 10..40 by 5..35 with the probe offset (1.5, -2): "$#" first (G54 at -200, -150, -40,
// and the echo of an older probe after "[TLO:...]"), status reports, "ok" lines, and
// one "[PRB:...:1]" per point.
const std::vector<double> kSampleHeights = {0.012, -0.034, 0.051,  0.020, -0.101, -0.060,
                                            0.000, 0.044,  0.073,  0.015, -0.022, -0.047,
                                            0.090, 0.033,  -0.011, 0.005};

// Read as it is stored: the console's CR LF line ends are the machine's, on every platform.
std::string SampleLog() { return ReadRawBytes(ORVANE_TEST_DATA_DIR "/probe/grbl_console_4x4.log"); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class GrblProbeLogTest : public ::testing::Test {
 protected:
  GrblProbeLogTest() : job(MakeLidJob(dir.path())) { job.probeCalibration = 0; }

  TempDir dir;
  JobSettings job;
  ProgramExtent extent = testing::LidExtent();
  FakeUi ui;
};

TEST_F(GrblProbeLogTest, SampleLogBecomesTheScanRunReads) {
  const std::string log = dir.File("console.log");
  WriteFileBytes(log, SampleLog());
  ASSERT_TRUE(ui.Show(ImportGrblLog(job, log, {})).succeeded);
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();
  const std::string scan = ReadFileBytes(dir.File("scan.csv"));
  EXPECT_EQ(scan.substr(0, 50), "8.5000,7.0000,0.0120\n8.5000,17.0000,-0.0340\n8.5000");

  // Run puts every height on its grid point: the walk's order survived the import.
  WriteFileBytes(dir.File("lid.nc"), "G0 X10 Y5\nG1 Z-1 F100\nG1 X40 Y35\n");
  ui.pathText = dir.File("lid.nc");
  SegmentWriter segments;
  const CommandOutcome run = ui.Show(RunCommand(job, extent, ui.pathText, ui, segments));
  ASSERT_TRUE(run.succeeded);
  ASSERT_NE(run.surface, nullptr);
  for (int k = 0; k < 16; ++k) {
    const int column = k / 4;
    const int row = column % 2 == 0 ? k % 4 : 3 - k % 4;
    const Point3& p = run.surface->grid.at(column, row);
    SCOPED_TRACE(k);
    EXPECT_NEAR(p.x, 10 + 10 * column, 1e-9);
    EXPECT_NEAR(p.y, 5 + 10 * row, 1e-9);
    EXPECT_NEAR(p.z, kSampleHeights[static_cast<std::size_t>(k)], 1e-9);
  }
}

// Recorded from grbl 1.1h (grbl-sim) running the probing program Map wrote for 3 x 5
// points over 0..30 by 0..20, the probe offset (1.5, -2), G54 at (-100, -80, -40), over a
// bed whose height in work coordinates is 0.05 + 0.002 X - 0.001 Y under the probe. An
// odd count of columns: the walk ends at the top of the last one.
TEST_F(GrblProbeLogTest, RealConsoleOfAnOddGridBecomesTheScanRunReads) {
  job.xStart = 0;
  job.yStart = 0;
  job.xEnd = 30;
  job.yEnd = 20;
  job.xPoints = 3;
  job.yPoints = 5;
  const std::string log = dir.File("console.log");
  WriteFileBytes(log, ReadRawBytes(ORVANE_TEST_DATA_DIR "/probe/grbl_console_3x5.log"));
  ASSERT_TRUE(ui.Show(ImportGrblLog(job, log, {})).succeeded);
  ASSERT_TRUE(ui.messages.empty()) << ui.messages.front();

  WriteFileBytes(dir.File("lid.nc"), "G0 X0 Y0\nG1 Z-1 F100\nG1 X30 Y20\n");
  ui.pathText = dir.File("lid.nc");
  const ProgramExtent area{{0, 0, -1}, {30, 20, 0}, {0, 0, -1}, {30, 20, -1}, -1.0, true};
  SegmentWriter segments;
  const CommandOutcome run = ui.Show(RunCommand(job, area, ui.pathText, ui, segments));
  ASSERT_TRUE(run.succeeded);
  ASSERT_NE(run.surface, nullptr);
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
      const Point3& p = run.surface->grid.at(column, row);
      EXPECT_NEAR(p.x, 15 * column, 1e-9);
      EXPECT_NEAR(p.y, 5 * row, 1e-9);
      // grbl reports the first step (0.004) at or below the bed, measured under the probe.
      const double bed = 0.05 + 0.002 * (p.x - 1.5) - 0.001 * (p.y + 2);
      EXPECT_LE(p.z, bed + 1e-9);
      EXPECT_GT(p.z, bed - 0.004 - 1e-9);
    }
  }
}

TEST_F(GrblProbeLogTest, OffsetAndUnitsFromTheLogOrTheOperator) {
  const std::string withoutG54 = Replaced(SampleLog(), "[G54:-200.000,-150.000,-40.000]", "");
  struct Case {
    const char* name;
    std::string log;
    GrblLogOptions options;
    double firstX, firstZ;
  };
  const Case cases[] = {
      {"offset from $#", SampleLog(), {}, 8.5, 0.012},
      {"offset given by the operator", withoutG54,
       GrblLogOptions{ProbeUnits::kMillimetres, Point3{-200, -150, -40}, {}}, 8.5, 0.012},
      // The operator's offset wins over the log's.
      {"operator's offset over the log's", SampleLog(),
       GrblLogOptions{ProbeUnits::kMillimetres, Point3{-200, -150, -41}, {}}, 8.5, 1.012},
      {"G92 and tool offset add to G54",
       Replaced(Replaced(SampleLog(), "[G92:0.000,0.000,0.000]", "[G92:0.000,0.000,0.500]"),
                "[TLO:0.000]", "[TLO:0.250]"),
       {},
       8.5,
       -0.738},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto results = ReadGrblProbeLog(c.log, job, ProbeWalk(job), c.options, error);
    ASSERT_TRUE(results) << error;
    ASSERT_EQ(results->size(), 16U);
    EXPECT_NEAR(results->front().x, c.firstX, 1e-9);
    EXPECT_NEAR(results->front().z, c.firstZ, 1e-9);
  }

  // An inch program: millimetre reports are turned into inches, for an inch grid. The
  // program's G20, echoed in the log, says so whatever the units chosen.
  JobSettings inches = job;
  inches.xStart = 10 / 25.4;
  inches.yStart = 5 / 25.4;
  inches.xEnd = 40 / 25.4;
  inches.yEnd = 35 / 25.4;
  inches.xOffset = 1.5 / 25.4;
  inches.yOffset = -2 / 25.4;
  std::string error;
  const auto results =
      ReadGrblProbeLog(Replaced(SampleLog(), "G21 G90 G94", "G20 G90 G94"), inches,
                       ProbeWalk(inches), {ProbeUnits::kMillimetres, std::nullopt, {}}, error);
  ASSERT_TRUE(results) << error;
  EXPECT_NEAR(results->front().x, 8.5 / 25.4, 1e-9);
  EXPECT_NEAR(results->front().z, 0.012 / 25.4, 1e-9);
}

// The log as it stands after an alarm and a second, good run; with the work offset
// changed after "$#" in the ways a sender's console shows it.
TEST_F(GrblProbeLogTest, TakesTheLastCompleteRunWithTheOffsetInForceThen) {
  const std::string sample = SampleLog();
  // The first run stops at its sixth probe (log line 73) with an alarm, before the reset.
  const std::size_t sixth = sample.find("[PRB:-181.500,-123.000,-40.060:1]");
  const std::string failedRun = sample.substr(0, sixth) +
                                "[PRB:-181.500,-123.000,-42.000:0]\r\nALARM:4\r\n"
                                "[MSG:Reset to continue]\r\n";
  const std::string afterAlarm = failedRun + sample;  // the sample begins with grbl's banner
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> notes;  // the first ones
    double firstZ;
  };
  const std::vector<Case> cases = {
      {"a failed run, then a good one",
       afterAlarm,
       {"The log holds 2 runs of the probing program; the results of run 2, the last complete "
        "one (log line 108 to log line 228), were taken."},
       0.012},
      {"a good run, then one stopped by an alarm",
       sample + failedRun.substr(failedRun.find("(Orvane")),
       {"The log holds 2 runs of the probing program; the results of run 1, the last complete "
        "one (log line 33 to log line 153), were taken."},
       0.012},
      {"Z zero set again before the second $#",
       Replaced(afterAlarm, "Grbl 1.1h ['$' for help]\r\n[MSG:'$H'",
                "Grbl 1.1h ['$' for help]\r\nG10 L20 P1 Z1.000\r\n[MSG:'$H'"),
       {},
       0.012},
      {"the active system from $G: G55",
       Replaced(Replaced(sample, "[G55:0.000,0.000,0.000]", "[G55:-200.000,-150.000,-41.000]"),
                "$#\r\n", "$G\r\n[GC:G0 G55 G17 G21 G90 G94 M5 M9 T0 F0 S0]\r\nok\r\n$#\r\n"),
       {"Work offset: G55 -200.000,-150.000,-41.000 from the $# report on log line 11, with G92 "
        "and the tool offset."},
       1.012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    GrblLogFindings findings;
    const auto results = ReadGrblProbeLog(c.log, job, ProbeWalk(job), {}, error, &findings);
    const std::vector<std::string>& notes = findings.notes;
    ASSERT_TRUE(results) << error;
    ASSERT_EQ(results->size(), 16U);
    EXPECT_NEAR(results->front().z, c.firstZ, 1e-9);
    for (std::size_t k = 0; k < c.notes.size(); ++k) {
      ASSERT_LT(k, notes.size());
      EXPECT_EQ(notes[k], c.notes[k]);
    }
  }
}

// The operator's offset stands in for a missing "$#", but not against what grbl reported
// while the run went on: a status report's WCO during the run must equal it.
TEST_F(GrblProbeLogTest, AnOffsetGivenMustBeTheOneTheRunsStatusReportsShow) {
  const std::string firstProbe = "[PRB:-191.500,-143.000,-39.988:1]\r\n";
  const std::string log =
      Replaced(Replaced(SampleLog(), "[G54:-200.000,-150.000,-40.000]\r\n", ""), firstProbe,
               firstProbe +
                   "<Idle|MPos:-191.500,-143.000,-37.000|FS:0,0|WCO:-200.000,-150.000,"
                   "-40.000>\r\n");
  const struct {
    Point3 given;
    const char* refusal;  // the start of the reason; empty when the log is taken
  } cases[] = {
      {{-200, -150, -40}, ""},
      {{-200, -150, -41},
       "The work offset given, -200.000,-150.000,-41.000, is not the one grbl applied: the "
       "status report on log line "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    for (const bool asked : {false, true}) {
      GrblLogOptions options;
      if (asked) {
        options.askWorkOffset = [&c](std::string_view) { return std::optional<Point3>(c.given); };
      } else {
        options.workOffset = c.given;
      }
      std::string error;
      const auto results = ReadGrblProbeLog(log, job, ProbeWalk(job), options, error);
      if (std::string(c.refusal).empty()) {
        ASSERT_TRUE(results) << error;
        EXPECT_NEAR(results->front().z, 0.012, 1e-9);
      } else {
        EXPECT_FALSE(results);
        EXPECT_TRUE(error.starts_with(c.refusal)) << error;
        EXPECT_NE(error.find("WCO:-200.000,-150.000,-40.000"), std::string::npos) << error;
      }
    }
  }
}

// Logs of grbl 1.1h itself (the simulator, scripts/grbl-console-log.py): the probing
// program Map wrote for a program in millimetres (area 0..40 by 0..30) and for one in
// inches (0..1.5 by 0..1.2), each run with grbl reporting in millimetres ($13=0) and in
// inches ($13=1), after "$G" showed the machine in G21. The work offset is G54 (-50, -40,
// -1) mm over the surface z = -1 + 0.002 x - 0.001 y (machine millimetres).
TEST_F(GrblProbeLogTest, RealFirmwareLogsInEveryUnitsCombination) {
  struct Case {
    const char* log;
    LengthUnits program;
    const char* reportUnits;
    const char* unitsNote;
  };
  const Case cases[] = {
      {"grbl_sim_mm_program_mm_reports.log", LengthUnits::kMillimetres, "mm",
       "grbl reported in mm ($13=0)."},
      {"grbl_sim_mm_program_inch_reports.log", LengthUnits::kMillimetres, "inch",
       "grbl reported in inch ($13=1)."},
      {"grbl_sim_inch_program_mm_reports.log", LengthUnits::kInches, "mm",
       "grbl reported in mm ($13=0)."},
      {"grbl_sim_inch_program_inch_reports.log", LengthUnits::kInches, "inch",
       "grbl reported in inch ($13=1)."},
  };
  for (const Case& c : cases) {
    const bool inch = c.program == LengthUnits::kInches;
    const double unit = inch ? 25.4 : 1.0;  // millimetres per unit of the program
    JobSettings board = MakeStartJob(dir.path());
    board.controller = ProbeController::kGrbl;
    board.probeCalibration = 0;
    board.xEnd = inch ? 1.5 : 40;
    board.yEnd = inch ? 1.2 : 30;
    const std::string log = dir.File("console.log");
    WriteFileBytes(log, ReadRawBytes(ORVANE_TEST_DATA_DIR "/probe/" + std::string(c.log)));
    // With the record Map wrote, and without one (a map from before records were kept):
    // either way the units are the program's, whatever the units chosen say.
    for (const bool withRecord : {true, false}) {
      SCOPED_TRACE(std::string(c.log) + (withRecord ? ", with its record" : ", no record"));
      std::filesystem::remove(dir.File("scan.rec"));
      if (withRecord) {
        std::error_code error;
        ASSERT_TRUE(
            WriteMapRecord(dir.File(kMapRecordFileName), RecordOfGrid(board, c.program), error));
      }
      GrblLogOptions options;
      options.programUnits = inch ? LengthUnits::kMillimetres : LengthUnits::kInches;
      const CommandOutcome outcome = ImportGrblLog(board, log, options);
      ASSERT_TRUE(outcome.succeeded) << outcome.failure;
      EXPECT_EQ(outcome.written, std::string("16 probe results (") + (inch ? "inch" : "mm") +
                                     ") written to " + dir.File("scan.csv"));
      EXPECT_NE(
          outcome.report.find(std::string("Units: ") + (inch ? "inch" : "mm") +
                              ", the probing program's (" + (withRecord ? "scan.rec; " : "") +
                              "its " + (inch ? "G20" : "G21") + " on log line 34); " + c.unitsNote),
          std::string::npos)
          << outcome.report;
      // Every height is the surface's under its point, within a step of the simulated
      // machine (250 a millimetre) and grbl's rounding (three decimals of a millimetre or
      // four of an inch, of the probe and of the offset both).
      const std::vector<std::string> lines = SplitLines(ReadFileBytes(dir.File("scan.csv")));
      ASSERT_EQ(lines.size(), 16U);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::optional<Point3> p = ParseProbeResultLine(lines[k]);
        ASSERT_TRUE(p) << lines[k];
        const double surface = 0.002 * p->x * unit - 0.001 * p->y * unit - 0.06;  // mm
        EXPECT_NEAR(p->z * unit, surface, 0.01) << lines[k];
      }
      // The record keeps what the import saw.
      const MapRecordFile record = ReadMapRecord(dir.File(kMapRecordFileName));
      ASSERT_TRUE(record.record) << record.error;
      EXPECT_EQ(record.record->Get("units"), inch ? "inch" : "mm");
      EXPECT_EQ(record.record->Get("grbl-log"), log);
      EXPECT_EQ(record.record->Get("grbl-run"), "log lines 43 to 148");
      EXPECT_EQ(record.record->Get("report-units"), c.reportUnits);
    }
    // A record of the other units: the log answers another probing program.
    std::error_code error;
    ASSERT_TRUE(WriteMapRecord(
        dir.File(kMapRecordFileName),
        RecordOfGrid(board, inch ? LengthUnits::kMillimetres : LengthUnits::kInches), error));
    WriteFileBytes(dir.File("scan.csv"), "old\n");
    const CommandOutcome refused = ImportGrblLog(board, log, {});
    EXPECT_EQ(refused.failure,
              std::string("Probe Log Import Failed.\nThe log answers a probing program in ") +
                  (inch ? "inch (its G20" : "mm (its G21") +
                  " on log line 34), but scan.rec records the map in " + (inch ? "mm" : "inch") +
                  ": the log is of another probing program. Import the log of the program Map "
                  "wrote last, or Map again.");
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "old\n");
    std::filesystem::remove(dir.File("scan.rec"));
  }
}

TEST_F(GrblProbeLogTest, RefusesLogsItCannotTrust) {
  std::string lastProbeDropped = SampleLog();
  lastProbeDropped.erase(lastProbeDropped.rfind("[PRB:"));
  struct Case {
    const char* name;
    std::string log;
    ProbeUnits units;
    std::string reason;
  };
  const Case cases[] = {
      {"probe not triggered",
       Replaced(SampleLog(), "[PRB:-181.500,-123.000,-40.060:1]",
                "[PRB:-181.500,-123.000,-42.000:0]"),
       ProbeUnits::kMillimetres,
       "Probe 6 (column 2, row 3, at X18.5000 Y27.0000) did not touch the work: "
       "[PRB:-181.500,-123.000,-42.000:0] on log line 73."},
      {"a probe missing", lastProbeDropped, ProbeUnits::kMillimetres,
       "The log holds 15 probe results ([PRB:...] lines); the grid has 16 points (4 x 4), "
       "which its probing program answers with 34 (a seek and a slow touch a point, and the "
       "first point again), 17 (one touch a point, and the first point again) or 16 (one touch "
       "a point)."},
      {"no work offset", Replaced(SampleLog(), "[G54:-200.000,-150.000,-40.000]", ""),
       ProbeUnits::kMillimetres,
       "The log reports no work offset: send $# before saving the log (its [G54:...] line), "
       "or give the offset."},
      {"work offset changed", SampleLog() + "[G54:-200.000,-150.000,-39.000]\r\n",
       ProbeUnits::kMillimetres,
       "The log reports two different values: [G54:-200.000,-150.000,-40.000] on log line 8, "
       "[G54:-200.000,-150.000,-39.000] on log line 164."},
      // Millimetre results read for an inch program land far from the grid; the units
      // that put every result on its point are named.
      {"units other than the program's",
       Replaced(SampleLog(), "G21 G90 G94 G40 G17\r\n", "G90 G94 G40 G17\r\n"), ProbeUnits::kInches,
       // The probe offset is the job's in millimetres, converted for an inch program.
       "Probe 1 (log line 33) was taken at X0.3346 Y0.2756, not at X9.9409 Y5.0787 where the "
       "probing program probes it (work offset, units inch, grbl reporting in mm). Every "
       "result lies on its grid point read as a probing program in mm with grbl reporting in "
       "mm ($13=0): check the units of the probing program and $13."},
      {"grbl said it reports inches", "$13=1\r\n" + SampleLog(), ProbeUnits::kMillimetres,
       "Probe 1 (log line 34) was taken at X215.9000 Y177.8000, not at X8.5000 Y7.0000 where "
       "the probing program probes it (work offset, units mm, grbl reporting in inch). Every "
       "result lies on its grid point read as a probing program in mm with grbl reporting in "
       "mm ($13=0): check the units of the probing program and $13."},
      {"Z zero set again after $#",
       Replaced(SampleLog(), "(Orvane probing program",
                "G10 L20 P1 Z0\r\nok\r\n(Orvane probing program"),
       ProbeUnits::kMillimetres,
       "The work offset was changed after the $# report on log line 8: G10 L20 P1 Z0 on log "
       "line 20. Send $# again after the last change, probe again, and import the new log."},
      // The sender's echo read as grbl reads it: blanks dropped, a comment ended at its ")".
      {"an offset set with blanks inside its code",
       Replaced(SampleLog(), "(Orvane probing program", "g 92 x0\r\nok\r\n(Orvane probing program"),
       ProbeUnits::kMillimetres,
       "The work offset was changed after the $# report on log line 8: g 92 x0 on log line 20. "
       "Send $# again after the last change, probe again, and import the new log."},
      {"an offset set after a comment holding a semicolon",
       Replaced(SampleLog(), "(Orvane probing program",
                "(zero; here) G92 X0\r\nok\r\n(Orvane probing program"),
       ProbeUnits::kMillimetres,
       "The work offset was changed after the $# report on log line 8: (zero; here) G92 X0 on "
       "log line 20. Send $# again after the last change, probe again, and import the new log."},
      {"a status report with another offset during the run",
       Replaced(SampleLog(), "<Run|MPos:-191.500,-143.000,-38.800|FS:5,0>",
                "<Run|MPos:-191.500,-143.000,-38.800|FS:5,0|WCO:-200.000,-150.000,-38.800>"),
       ProbeUnits::kMillimetres,
       "The work offset changed after the $# report on log line 8: the status report on log "
       "line 32 gives WCO:-200.000,-150.000,-38.800, not -200.000,-150.000,-40.000 (G54 with G92 "
       "and the tool offset). Send $# again after the last change, probe again, and import the "
       "new log."},
      {"cut-off report",
       Replaced(SampleLog(), "[PRB:-191.500,-143.000,-39.988:1]", "[PRB:-191.500,-143.0"),
       ProbeUnits::kMillimetres, "Unreadable report on log line 33: [PRB:-191.500,-143.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = dir.File("console.log");
    WriteFileBytes(log, c.log);
    WriteFileBytes(dir.File("scan.csv"), "old\n");
    const CommandOutcome outcome = ImportGrblLog(job, log, {c.units, std::nullopt, {}});
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.failure, "Probe Log Import Failed.\n" + c.reason);
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "old\n");
  }
}

}  // namespace
}  // namespace orvane
