// Whole probing runs against the real grbl 1.1 firmware (the simulator), and each fault
// a run meets, with its outcome. Among them the failures other senders' trackers report:
// a probe that never touched stored as a height, a map made relative to its first probe
// (into a clamp), a run that ends without its last point, points not recorded, heights
// all NaN or 0, a stale work offset.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "GrblOperator.h"
#include "ProbeJob.h"
#include "RelayLink.h"
#include "commands/ImportProbeLog.h"
#include "commands/MapCommand.h"
#include "commands/ProbeFiles.h"
#include "commands/RunCommand.h"
#include "preview/SegmentFile.h"
#include "probing/GrblProbeLog.h"
#include "probing/MapRecord.h"
#include "probing/ProbeWalk.h"
#include "probing/ScanResults.h"
#include "support/TextLines.h"
#include "text/LineLog.h"
#include "text/Number.h"

namespace orvane::testing {
namespace {

// A surface under the probe: the simulator's expression and the same in C++.
struct Surface {
  std::string expression;
  std::function<double(double, double)> height;  // machine mm
};

// A tilted, gently waved bed with a clamp 1.5 mm high under the first point the walk
// probes (spindle at -1.5, 2, the probe offset being 1.5, -2).
const Surface kBedWithClamp = {
    "-1.0 + 0.01*x - 0.004*y + 0.05*sin(x/7)*cos(y/5) + 1.5*floor(1/(1+(x+1.5)^2+(y-2)^2))",
    [](double x, double y) {
      return -1.0 + 0.01 * x - 0.004 * y + 0.05 * std::sin(x / 7) * std::cos(y / 5) +
             1.5 * std::floor(1 / (1 + (x + 1.5) * (x + 1.5) + (y - 2) * (y - 2)));
    }};

std::vector<Point3> ScanPoints(const std::string& path) {
  std::vector<Point3> points;
  for (const std::string& line : SplitLines(ReadFileBytes(path))) {
    if (std::optional<Point3> point = ParseProbeResultLine(line)) points.push_back(*point);
  }
  return points;
}

// scan.csv against the surface: every grid point, in the walk's order, where the program
// sent the spindle, its height the surface's there less the work zero. grbl reports the
// first step (0.004 mm) at or below the surface; scan.csv rounds to four decimals.
void ExpectScanIsTheSurface(const std::string& scanPath, const JobSettings& job,
                            const Point3& workOffset, const Surface& surface) {
  const std::vector<Point3> scan = ScanPoints(scanPath);
  const std::int64_t count = std::int64_t{job.xPoints} * job.yPoints;
  ASSERT_EQ(static_cast<std::int64_t>(scan.size()), count);
  for (std::int64_t k = 0; k < count; ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    const WalkPoint walked = ProbeWalk(job).Point(k);
    const Point3& point = scan[static_cast<std::size_t>(k)];
    EXPECT_NEAR(point.x, walked.x, 1e-9);
    EXPECT_NEAR(point.y, walked.y, 1e-9);
    const double expected =
        surface.height(walked.x + workOffset.x, walked.y + workOffset.y) - workOffset.z;
    EXPECT_LE(point.z - expected, 0.00005) << "above the surface";
    EXPECT_GE(point.z - expected, -0.00405) << "more than a step below the surface";
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(GrblSimulatorTest, WholeRunWritesTheSurfaceAndTheWorkOffset) {
  StartSimulator(OnSurface(kBedWithClamp.expression));
  WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
  const auto start = std::chrono::steady_clock::now();
  const ProbeOutcome probed = Probe(ZeroHereAndTouchOff(0.5));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(probed.run.has_value()) << probed.outcome.failure;
  const ProbeRunResult& run = *probed.run;
  ASSERT_EQ(run.end, ProbeRunEnd::kComplete) << run.reason << "\n" << simulator->Log();
  ASSERT_TRUE(probed.outcome.succeeded);
  std::cout << "16 points probed against grbl in " << seconds << " s of wall time\n";

  // The record: the zero touched off at the start (machine 0, 0, where the bed is at -1),
  // the plate's 0.5 below the trip point; the grid and the controller.
  const ProbeRunRecord& record = run.record;
  EXPECT_NEAR(record.workOffset.x, 0, 1e-9);
  EXPECT_NEAR(record.workOffset.y, 0, 1e-9);
  EXPECT_NEAR(record.workOffset.z, kBedWithClamp.height(0, 0) - 0.5, 0.0045);
  EXPECT_EQ(record.workSystem, "G54");
  EXPECT_EQ(record.units, LengthUnits::kMillimetres);
  EXPECT_EQ(record.controller, "Grbl 1.1h ['$' for help]");
  EXPECT_EQ(record.port, simulator->port());
  EXPECT_EQ(record.xPoints, 4);
  EXPECT_EQ(record.yPoints, 4);
  EXPECT_EQ(record.xOffset, 1.5);
  EXPECT_FALSE(record.started.empty());
  EXPECT_FALSE(record.finished.empty());

  // Every point, the clamp's and the last included, is the surface less the work zero:
  // not relative to the first probe, none missing, none NaN or 0.
  ExpectScanIsTheSurface(dir.File("scan.csv"), job, record.workOffset, kBedWithClamp);
  EXPECT_EQ(run.points.size(), 16u);
  ASSERT_EQ(observer.points.size(), 16u);
  for (std::size_t k = 0; k < observer.points.size(); ++k) {
    EXPECT_EQ(observer.points[k].index, static_cast<std::int64_t>(k));
    EXPECT_TRUE(observer.points[k].left.has_value());
  }
  EXPECT_EQ(observer.points.back().left, std::chrono::seconds(0));
  EXPECT_FALSE(FileExists(dir.File("probe-points.csv"))) << "nothing is left to resume";

  // The simulator touched the surface after the touch-off at each commanded point twice,
  // a seek and a slow touch, and at the first point twice again at the end; no probe went
  // without contact.
  const std::vector<SimulatedProbe> probes = simulator->Probes();
  ASSERT_EQ(probes.size(), 1u + 2 * 16 + 2);
  for (const SimulatedProbe& probe : probes) EXPECT_EQ(probe.result, "contact");
  for (std::size_t k = 1; k < probes.size(); k += 2) {
    EXPECT_EQ(probes[k].x, probes[k + 1].x) << "cycle " << k + 1;
    EXPECT_EQ(probes[k].y, probes[k + 1].y) << "cycle " << k + 1;
  }
  // The first point probed again reads as it did, within grbl's step.
  ASSERT_TRUE(run.repeat.has_value());
  EXPECT_NEAR(run.repeat->z, run.points.front().z, 0.0041);
  EXPECT_EQ(run.repeat->x, run.points.front().x);

  // The map's record: what the run gathered, which Run then reads the map by.
  const MapRecordFile recordFile = ReadMapRecord(dir.File(kMapRecordFileName));
  ASSERT_TRUE(recordFile.record) << recordFile.error;
  const MapRecord& rec = *recordFile.record;
  EXPECT_EQ(rec.Get("units"), "mm");
  EXPECT_EQ(rec.Get("points"), "4,4");
  EXPECT_EQ(rec.Get("area"), "0.0000,0.0000,30.0000,30.0000");
  EXPECT_EQ(rec.Get("probe-offset"), "1.5000,-2.0000");
  EXPECT_EQ(rec.Get("controller"), "grbl");
  EXPECT_EQ(rec.Get("touch"), "seek-then-touch");
  EXPECT_EQ(rec.Get("port"), simulator->port());
  EXPECT_EQ(rec.Get("baud"), "115200");
  EXPECT_EQ(rec.Get("grbl-banner"), "Grbl 1.1h ['$' for help]");
  EXPECT_EQ(rec.Get("work-system"), "G54");
  const std::optional<std::vector<double>> offset = rec.Numbers("work-offset", 3);
  ASSERT_TRUE(offset.has_value()) << rec.Get("work-offset").value_or("none");
  EXPECT_NEAR((*offset)[2], record.workOffset.z, 1e-4);
  EXPECT_EQ(rec.Get("zero-by"), "X and Y set where the tool stood, Z touched off");
  EXPECT_EQ(rec.Get("probe-started"), record.started);
  EXPECT_EQ(rec.Get("probe-finished"), record.finished);
  EXPECT_FALSE(rec.Get("resumed-at").has_value());
  EXPECT_FALSE(rec.Get("probing-program").has_value());
  EXPECT_EQ(rec.Get("first-touch"), PointLine(run.points.front()));
  EXPECT_EQ(rec.Get("repeat-touch"), PointLine(*run.repeat));
  SegmentWriter segments;
  ui.acceptScan = true;  // the clamp stands out of the bed: a suspect point, rightly
  const CommandOutcome ran = RunCommand(job, ProbedProgramExtent(), programPath, ui, segments);
  ASSERT_TRUE(ran.succeeded) << ran.failure;
  ASSERT_EQ(ui.scanDoubts.size(), 1u);
  EXPECT_EQ(ui.scanDoubts[0].find("probed again"), std::string::npos) << ui.scanDoubts[0];
  EXPECT_EQ(ran.report.find("no record of the probe map"), std::string::npos) << ran.report;
  EXPECT_NE(ran.report.find("probe map in mm, program in mm"), std::string::npos) << ran.report;
  EXPECT_NE(ran.report.find("the first point probed again at the end reads Z "), std::string::npos)
      << ran.report;

  // The console it kept reads back, through the log import, as the same results, the
  // slow touch of each point taken and the repeat kept apart.
  const std::string written = ReadFileBytes(dir.File("scan.csv"));
  GrblLogOptions importOptions;
  ASSERT_TRUE(ImportGrblLog(job, dir.File("probe-log.txt"), importOptions).succeeded);
  EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), written);
  const MapRecordFile imported = ReadMapRecord(dir.File(kMapRecordFileName));
  ASSERT_TRUE(imported.record);
  EXPECT_EQ(imported.record->Get("repeat-touch"), PointLine(*run.repeat));
}

// Map's grbl program streamed as a sender streams it (each line after the last one's
// "ok", "$#" first), its console written to `logPath` as a sender shows it.
void StreamAsASender(const std::string& port, const std::string& programPath,
                     const std::string& logPath) {
  LineLog log;
  ASSERT_TRUE(log.Open(logPath, LineLog::Mode::kFresh));
  TranscriptFile console(log);
  std::string error;
  std::unique_ptr<SerialPort> link = SerialPort::Open(port, kDefaultBaud, error);
  ASSERT_NE(link, nullptr) << error;
  GrblSession session(*link, TestTimings(), &console);
  ASSERT_EQ(session.Start().kind, AnswerKind::kOk);
  ASSERT_EQ(session.Send("$#").kind, AnswerKind::kOk);
  for (const std::string& line : SplitLines(ReadFileBytes(programPath))) {
    const Answer answer = session.Send(line);
    ASSERT_EQ(answer.kind, AnswerKind::kOk) << line << ": " << answer.text;
  }
}

// The same surface probed as before, one slow touch a point, and with the seek first: the
// same scan.csv within grbl's step, live, through the live run's console and through the
// console of a sender that streamed Map's program file alike; the repeat reported.
TEST_F(GrblSimulatorTest, SeekThenTouchGivesTheMapOfASingleTouch) {
  std::vector<std::vector<Point3>> maps;
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "single touch" : "seek, then touch");
    StartSimulator(OnSurface(kBedWithClamp.expression));
    job.singleTouch = single;
    std::filesystem::remove(dir.File("scan.rec"));
    const ProbeOutcome probed = Probe(ZeroHereAndTouchOff(0.5));
    ASSERT_TRUE(probed.run.has_value()) << probed.outcome.failure;
    ASSERT_EQ(probed.run->end, ProbeRunEnd::kComplete) << probed.run->reason;
    EXPECT_EQ(simulator->Probes().size(), 1u + (single ? 1 : 2) * 17);
    EXPECT_NE(probed.outcome.report.find("The first point probed again at the end reads Z "),
              std::string::npos)
        << probed.outcome.report;
    ExpectScanIsTheSurface(dir.File("scan.csv"), job, probed.run->record.workOffset, kBedWithClamp);
    const std::string live = ReadFileBytes(dir.File("scan.csv"));
    ASSERT_TRUE(ImportGrblLog(job, dir.File("probe-log.txt"), {}).succeeded);
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), live);
    maps.push_back(ScanPoints(dir.File("scan.csv")));

    // Map's program for grbl, streamed by a sender from the zero the run touched off.
    ASSERT_TRUE(ui.Show(MapCommand(job, ProbedProgramExtent(), programPath, ui)).succeeded)
        << (ui.messages.empty() ? "" : ui.messages.back());
    StreamAsASender(simulator->port(), dir.File("pocket_MAP.nc"), dir.File("console.log"));
    const CommandOutcome imported = ImportGrblLog(job, dir.File("console.log"), {});
    ASSERT_TRUE(imported.succeeded) << imported.failure;
    const std::vector<Point3> streamed = ScanPoints(dir.File("scan.csv"));
    ASSERT_EQ(streamed.size(), maps.back().size());
    for (std::size_t k = 0; k < streamed.size(); ++k) {
      EXPECT_EQ(streamed[k].x, maps.back()[k].x) << "point " << k + 1;
      EXPECT_NEAR(streamed[k].z, maps.back()[k].z, 0.00405) << "point " << k + 1;
    }
    const MapRecordFile record = ReadMapRecord(dir.File(kMapRecordFileName));
    ASSERT_TRUE(record.record);
    EXPECT_EQ(record.record->Get("touch"), single ? "single" : "seek-then-touch");
    EXPECT_EQ(record.record->Get("first-touch"), PointLine(streamed.front()));
    EXPECT_TRUE(record.record->Get("repeat-touch").has_value());
    simulator.reset();
  }
  ASSERT_EQ(maps.size(), 2u);
  ASSERT_EQ(maps[0].size(), maps[1].size());
  for (std::size_t k = 0; k < maps[0].size(); ++k) {
    SCOPED_TRACE("point " + std::to_string(k + 1));
    EXPECT_EQ(maps[0][k].x, maps[1][k].x);
    EXPECT_EQ(maps[0][k].y, maps[1][k].y);
    EXPECT_NEAR(maps[0][k].z, maps[1][k].z, 0.00405);  // a step of 1/250 mm, and the rounding
  }
}

TEST_F(GrblSimulatorTest, ProbeThatNeverTouchesStopsTheRunAndResumeCompletesTheMap) {
  // Cycle 1 touches off; points 1 and 2 are cycles 2 to 5, a seek and a slow touch each;
  // point 3's seek never touches.
  StartSimulator(OnSurface(kBedWithClamp.expression, "6"));
  WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
  const ProbeOutcome stopped = Probe(ZeroHereAndTouchOff());
  ASSERT_TRUE(stopped.run.has_value()) << stopped.outcome.failure;
  EXPECT_EQ(stopped.run->end, ProbeRunEnd::kStopped);
  EXPECT_NE(stopped.run->reason.find("Probe 3 of 16 (column 1, row 3, at X-1.5000 Y22.0000) "
                                     "failed: ALARM:5 (grbl: probe fail: the probe did not touch "
                                     "within the probe move's travel), at its fast seek."),
            std::string::npos)
      << stopped.run->reason;
  EXPECT_EQ(stopped.outcome.failure.substr(0, 17), "Probing Stopped.\n");
  EXPECT_EQ(stopped.run->stateAfterStop, GrblState::kAlarm) << stopped.run->stop;
  EXPECT_NE(stopped.run->stop.find("ALARM:5"), std::string::npos) << stopped.run->stop;
  // The failed probe is no height: two points kept, scan.csv as it was.
  ASSERT_EQ(stopped.run->points.size(), 2u);
  EXPECT_EQ(ReadFileBytes(dir.File("probe-points.csv")),
            PointLine(stopped.run->points[0]) + "\n" + PointLine(stopped.run->points[1]) + "\n");
  EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");

  // The operator clears the alarm, lifts the probe and goes back to where the zero was
  // set; the resumed run sets it again there, probes point 2 again and goes on.
  OperatorSends(simulator->port(), {"$X", "G53 G0 Z0", "G53 G0 X0 Y0", "G4 P0"}, TestTimings());
  observer.said.clear();
  const ProbeOutcome resumed = Probe(ZeroHereAndTouchOff(), true);
  ASSERT_TRUE(resumed.run.has_value()) << resumed.outcome.failure;
  ASSERT_EQ(resumed.run->end, ProbeRunEnd::kComplete) << resumed.run->reason;
  EXPECT_EQ(resumed.run->record.resumedAt, 2);
  EXPECT_NE(Joined(observer.said)
                .find("Probe 2 of 16 (column 1, row 2, at X-1.5000 Y12.0000), "
                      "probed again, reads Z"),
            std::string::npos)
      << Joined(observer.said);
  ExpectScanIsTheSurface(dir.File("scan.csv"), job, resumed.run->record.workOffset, kBedWithClamp);
  EXPECT_FALSE(FileExists(dir.File("probe-points.csv")));
}

TEST_F(GrblSimulatorTest, ResumeRefusesAZeroThatMoved) {
  StartSimulator(OnSurface(kBedWithClamp.expression, "6"));
  ASSERT_EQ(Probe(ZeroHereAndTouchOff()).run->end, ProbeRunEnd::kStopped);
  const std::string kept = ReadFileBytes(dir.File("probe-points.csv"));
  // Back at the start, but touched off on a plate the first run did not have: every
  // height would move by its thickness.
  OperatorSends(simulator->port(), {"$X", "G53 G0 Z0", "G53 G0 X0 Y0", "G4 P0"}, TestTimings());
  const ProbeOutcome resumed = Probe(ZeroHereAndTouchOff(1.0), true);
  ASSERT_TRUE(resumed.run.has_value());
  EXPECT_EQ(resumed.run->end, ProbeRunEnd::kStopped);
  // Every height reads the plate's thickness higher than before.
  const double before = ScanPoints(dir.File("probe-points.csv"))[1].z;
  EXPECT_NE(
      resumed.run->reason.find("Probe 2 of 16 (column 1, row 2, at X-1.5000 Y12.0000), "
                               "probed again, reads Z " +
                               FormatFixed(before + 1.0, 4) + " where the stopped run read Z " +
                               FormatFixed(before, 4) + ": more than 0.0500 apart"),
      std::string::npos)
      << resumed.run->reason;
  EXPECT_EQ(ReadFileBytes(dir.File("probe-points.csv")), kept);
  EXPECT_FALSE(FileExists(dir.File("scan.csv")));
}

// A run stopped part-way by what happens to it once its third point is in: to the run,
// to grbl or on the line between them (the relay).
struct StopCase {
  const char* name;
  std::string reasonHas;  // what the reason for the stop says
  std::function<void(GrblSimulatorTest& test, RelayLink& relay)> happen;
  bool stateReadBack;  // the stop reads grbl's state back
  std::string stopSays;
};

class GrblStopTest : public GrblSimulatorTest {
 public:
  void RunCase(const StopCase& stopCase) {
    SCOPED_TRACE(stopCase.name);
    StartSimulator(OnSurface(kBedWithClamp.expression));
    WriteFileBytes(dir.File("scan.csv"), "an earlier scan\n");
    std::unique_ptr<SerialPort> port = OpenPort();
    ASSERT_NE(port, nullptr);
    RelayLink relay(*port);
    observer.onPoint = [&](const MeasuredPoint& point) {
      if (point.index == 2) stopCase.happen(*this, relay);
    };
    const ProbeOutcome stopped = Probe(ZeroHereAndTouchOff(), false, &relay);
    ASSERT_TRUE(stopped.run.has_value()) << stopped.outcome.failure;
    const ProbeRunResult& run = *stopped.run;
    EXPECT_EQ(run.end, ProbeRunEnd::kStopped) << run.reason;
    EXPECT_NE(run.reason.find(stopCase.reasonHas), std::string::npos) << run.reason;
    EXPECT_EQ(run.stateAfterStop.has_value(), stopCase.stateReadBack) << run.stop;
    EXPECT_NE(run.stop.find(stopCase.stopSays), std::string::npos) << run.stop;
    EXPECT_FALSE(run.advice.empty());
    // What it measured is kept; scan.csv is untouched.
    EXPECT_EQ(ReadFileBytes(dir.File("scan.csv")), "an earlier scan\n");
    EXPECT_EQ(ScanPoints(dir.File("probe-points.csv")).size(), run.points.size());
    EXPECT_GE(run.points.size(), 3u);
    EXPECT_LT(run.points.size(), 16u);
  }
};

TEST_F(GrblStopTest, EachFaultStopsGrblSafelyAndKeepsThePoints) {
  const std::vector<StopCase> cases = {
      {"cancel mid-run", "Cancelled while",
       [](GrblSimulatorTest& test, RelayLink&) { test.observer.stop = true; }, true,
       "Feed hold sent"},
      {"the simulator killed: a lost link", "The link to grbl was lost",
       [](GrblSimulatorTest& test, RelayLink&) { test.simulator->Kill(); }, false,
       "Nothing more could be sent: the link is lost"},
      // Bytes of another baud rate: none of them grbl's.
      {"garbage on the line", "Garbage on the line",
       [](GrblSimulatorTest&, RelayLink& relay) { relay.Inject("\x93\xfe\x11~#\r\n"); }, true,
       "grbl restarted and now reads"},
      {"a reset part-way (the reset button)", "the work zero is not known any more",
       [](GrblSimulatorTest&, RelayLink& relay) { relay.SendRealtime('\x18'); }, true, "now reads"},
      // A stale work offset: the zero set from elsewhere while the run goes on.
      {"the zero set from elsewhere: WCO changes", "The work offset changed",
       [](GrblSimulatorTest&, RelayLink& relay) { relay.SendAsAnotherSender("G92 Z1"); }, true,
       "Feed hold sent"},
  };
  for (const StopCase& stopCase : cases) {
    RunCase(stopCase);
    simulator.reset();
    observer.onPoint = nullptr;
    observer.stop = false;
  }
}

TEST_F(GrblSimulatorTest, ARunOnAThreadOfItsOwnIsCancelledFromAnother) {
  // As the dialog will run it: the run on its own thread, the cancel from the window's.
  StartSimulator(OnSurface(kBedWithClamp.expression));
  std::atomic<int> measured{0};
  observer.onPoint = [&measured](const MeasuredPoint&) { ++measured; };
  ProbeOutcome probed;
  std::atomic<bool> ended{false};
  std::thread run([&] {
    probed = Probe(ZeroHereAndTouchOff());
    ended = true;
  });
  while (measured < 2 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  observer.stop = true;
  run.join();
  ASSERT_TRUE(probed.run.has_value());
  EXPECT_EQ(probed.run->end, ProbeRunEnd::kStopped);
  EXPECT_EQ(probed.run->reason.rfind("Cancelled while", 0), 0u) << probed.run->reason;
  EXPECT_TRUE(probed.run->stateAfterStop.has_value()) << probed.run->stop;
  EXPECT_GE(probed.run->points.size(), 2u);
}

TEST_F(GrblSimulatorTest, GarbageNamesTheBytesAsTheyCame) {
  StartSimulator(OnSurface(kBedWithClamp.expression));
  std::unique_ptr<SerialPort> port = OpenPort();
  ASSERT_NE(port, nullptr);
  RelayLink relay(*port);
  observer.onPoint = [&relay](const MeasuredPoint&) { relay.Inject("\x93\xfe~#\r\n"); };
  const ProbeOutcome stopped = Probe(ZeroHereAndTouchOff(), false, &relay);
  ASSERT_TRUE(stopped.run.has_value());
  EXPECT_NE(stopped.run->reason.find("\"\\x93\\xfe~#\" is nothing grbl sends"), std::string::npos)
      << stopped.run->reason;
}

TEST_F(GrblSimulatorTest, SilenceStopsTheRunASlowAnswerDoesNot) {
  // A pit 100 mm deep under point 6 (spindle at 8.5, 22): its probe goes 102 mm at F100,
  // over 3 s at 20 times real time, while grbl answers every status request at once.
  const Surface pit = {
      kBedWithClamp.expression + " - 100*floor(1/(1+(x-8.5)^2+(y-22)^2))", [](double x, double y) {
        return kBedWithClamp.height(x, y) -
               100 * std::floor(1 / (1 + (x - 8.5) * (x - 8.5) + (y - 22) * (y - 22)));
      }};
  StartSimulator(OnSurface(pit.expression, "", 20));
  job.probeDepth = 105;
  GrblTimings timings = TestTimings();
  timings.silenceLimit = std::chrono::milliseconds(2000);
  std::vector<std::chrono::steady_clock::time_point> measuredAt;
  observer.onPoint = [&](const MeasuredPoint&) {
    measuredAt.push_back(std::chrono::steady_clock::now());
  };
  const ProbeOutcome slow = Probe(ZeroHereAndTouchOff(), false, nullptr, timings);
  ASSERT_TRUE(slow.run.has_value());
  ASSERT_EQ(slow.run->end, ProbeRunEnd::kComplete) << slow.run->reason;
  ExpectScanIsTheSurface(dir.File("scan.csv"), job, slow.run->record.workOffset, pit);
  // The pit's probe took longer than the silence allowed (the simulator cannot run faster
  // than it is told), and was no fault.
  ASSERT_EQ(measuredAt.size(), 16u);
  EXPECT_GT(measuredAt[5] - measuredAt[4], timings.silenceLimit);

  // A grbl that hears nothing and says nothing is stopped once the limit has passed.
  simulator.reset();
  StartSimulator(OnSurface(pit.expression));
  observer.points.clear();
  observer.onPoint = [this](const MeasuredPoint& point) {
    if (point.index == 1) simulator->Pause();
  };
  timings.holdWait = timings.resetWait = std::chrono::milliseconds(500);  // nobody answers
  const ProbeOutcome silent = Probe(ZeroHereAndTouchOff(), false, nullptr, timings);
  ASSERT_TRUE(silent.run.has_value());
  EXPECT_EQ(silent.run->end, ProbeRunEnd::kStopped);
  EXPECT_NE(silent.run->reason.find("Grbl stopped answering"), std::string::npos)
      << silent.run->reason;
  EXPECT_NE(silent.run->reason.find("no status report for 2.0 s"), std::string::npos);
  EXPECT_FALSE(silent.run->stateAfterStop.has_value()) << silent.run->stop;
  EXPECT_EQ(silent.run->points.size(), 2u);
}

// A start that must move nothing: refused before the first motion, with its reason.
struct RefusalCase {
  const char* name;
  SimulatorOptions simulator;
  std::vector<std::string> before;  // what the operator sent first
  bool restart;                     // the simulator restarted after that, its settings kept
  ZeroSteps steps;
  std::string reason;  // found in the refusal
};

TEST_F(GrblSimulatorTest, StartsThatMustNotMoveAreRefusedBeforeAnyMotion) {
  ZeroSteps home;
  home.home = true;
  ZeroSteps setZeroOnly;
  setZeroOnly.setZero = true;
  const std::vector<RefusalCase> cases = {
      {"no step made the zero known",
       OnSurface(kBedWithClamp.expression),
       {},
       false,
       {},
       "the work zero is not known in this connection"},
      {"homing asked for, homing off",
       OnSurface(kBedWithClamp.expression),
       {},
       false,
       home,
       "Homing is off on this machine ($22=0)"},
      // The operator jogged the probe onto the work.
      {"the probe touching at the start: touch-off",
       OnSurface(kBedWithClamp.expression),
       {"G91 G0 Z-1.2", "G90", "G4 P0"},
       false,
       ZeroHereAndTouchOff(),
       "The probe input is triggered (Pn:P) before touching off"},
      {"the probe touching at the start: set zero",
       OnSurface(kBedWithClamp.expression),
       {"G91 G0 Z-1.2", "G90", "G4 P0"},
       false,
       setZeroOnly,
       "the probe input is triggered (Pn:P) before the first probing move"},
      // The seek judged at this machine's Z acceleration, before the touch-off moves: at
      // 5 mm/s^2 the default seek would run on twice as far as a probe that is the
      // cutting bit bears.
      {"a Z acceleration too low for the seek",
       OnSurface(kBedWithClamp.expression),
       {"$122=5"},
       false,
       ZeroHereAndTouchOff(),
       "Nothing was probed: Seek Feed 60.0000 mm/min runs on 0.1000 mm past the touch before it "
       "stops (at a Z acceleration of 5.0 mm/s^2, grbl's $122)"},
      // Homing on: grbl starts locked in Alarm until it is homed or unlocked.
      {"a start in Alarm",
       OnSurface(kBedWithClamp.expression),
       {"$22=1"},
       true,
       ZeroHereAndTouchOff(),
       "grbl is in Alarm (grbl: '$H'|'$X' to unlock)"},
  };
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    StartSimulator(refusal.simulator);
    if (!refusal.before.empty()) {
      OperatorSends(simulator->port(), refusal.before, TestTimings());
    }
    if (refusal.restart) {
      simulator.reset();
      SimulatorOptions again = refusal.simulator;
      again.keepSettings = true;
      StartSimulator(again);
    }
    const GrblStatusReport before = OperatorSends(simulator->port(), {}, TestTimings());
    const ProbeOutcome refused = Probe(refusal.steps);
    ASSERT_TRUE(refused.run.has_value()) << refused.outcome.failure;
    EXPECT_EQ(refused.run->end, ProbeRunEnd::kRefused) << refused.run->reason;
    EXPECT_NE(refused.run->reason.find(refusal.reason), std::string::npos) << refused.run->reason;
    EXPECT_EQ(refused.outcome.failure.substr(0, 17), "Probing Refused.\n");
    // Nothing moved, nothing probed.
    const GrblStatusReport after = OperatorSends(simulator->port(), {}, TestTimings());
    ASSERT_TRUE(before.machinePosition && after.machinePosition);
    EXPECT_EQ(after.machinePosition->x, before.machinePosition->x);
    EXPECT_EQ(after.machinePosition->y, before.machinePosition->y);
    EXPECT_EQ(after.machinePosition->z, before.machinePosition->z);
    EXPECT_TRUE(simulator->Probes().empty());
    simulator.reset();
  }
}

TEST_F(GrblSimulatorTest, HomingThatFailsStopsTheRun) {
  // Homing on, and no limit switch in the simulator: the search ends in ALARM:9.
  StartSimulator(OnSurface(kBedWithClamp.expression));
  OperatorSends(simulator->port(), {"$22=1"}, TestTimings());
  ZeroSteps steps = ZeroHereAndTouchOff();
  steps.home = true;
  const ProbeOutcome homed = Probe(steps);
  ASSERT_TRUE(homed.run.has_value());
  EXPECT_EQ(homed.run->end, ProbeRunEnd::kStopped);
  EXPECT_NE(homed.run->reason.find("ALARM:9 (grbl: homing fail"), std::string::npos)
      << homed.run->reason;
  EXPECT_NE(homed.run->reason.find("\"$H\""), std::string::npos);
  EXPECT_EQ(homed.run->stateAfterStop, GrblState::kAlarm);
  EXPECT_TRUE(simulator->Probes().empty());
}

}  // namespace
}  // namespace orvane::testing
