// The operator's input over the job, and the changes a command returns, each taken into
// the job and nothing else: compared as the settings text, which holds every value.
#include "job/JobChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "job/JobInput.h"
#include "job/Settings.h"

namespace orvane {
namespace {

// Every value given replaces the job's; the choices keep the integer given (a controller
// no entry names, CTRL=7, stays 7).
TEST(JobInputTest, EveryValueGivenReplacesTheJobsAndNoneLeavesIt) {
  const JobSettings start = MakeStartJob("/jobs/lid");
  JobSettings untouched = start;
  TakeInput(untouched, {});
  EXPECT_EQ(FormatSettings(untouched), FormatSettings(start));

  JobInput input;
  JobSettings expected = start;
  const double values[] = {1, 2, 30, 40, 0.5, -0.5, 0.25, 3, 5, 12, 50, 0.3, 900};
  double JobSettings::*const numbers[] = {&JobSettings::xStart,
                                          &JobSettings::yStart,
                                          &JobSettings::xEnd,
                                          &JobSettings::yEnd,
                                          &JobSettings::xOffset,
                                          &JobSettings::yOffset,
                                          &JobSettings::probeCalibration,
                                          &JobSettings::probeClearance,
                                          &JobSettings::probeDepth,
                                          &JobSettings::probeFeed,
                                          &JobSettings::seekFeed,
                                          &JobSettings::latchDistance,
                                          &JobSettings::rapidRate};
  std::optional<double> JobInput::*const given[] = {&JobInput::xStart,
                                                    &JobInput::yStart,
                                                    &JobInput::xEnd,
                                                    &JobInput::yEnd,
                                                    &JobInput::xOffset,
                                                    &JobInput::yOffset,
                                                    &JobInput::probeCalibration,
                                                    &JobInput::probeClearance,
                                                    &JobInput::probeDepth,
                                                    &JobInput::probeFeed,
                                                    &JobInput::seekFeed,
                                                    &JobInput::latchDistance,
                                                    &JobInput::rapidRate};
  for (std::size_t k = 0; k < std::size(values); ++k) {
    input.*given[k] = values[k];
    expected.*numbers[k] = values[k];
  }
  input.xPoints = 7;
  input.yPoints = 9;
  expected.xPoints = 7;
  expected.yPoints = 9;
  input.autoRun = false;
  input.singleTouch = true;
  input.machineRetract = true;
  expected.autoRun = false;
  expected.singleTouch = true;
  expected.machineRetract = true;
  input.controller = ControllerSetting::FromStored(7);
  input.probeUnits = UnitsSetting(LengthUnits::kInches);
  input.splitRule = SplitRuleSetting(SplitRule::kFixed);
  input.reading = Reading::kStrict;
  expected.controller = ControllerSetting::FromStored(7);
  expected.probeUnits = LengthUnits::kInches;
  expected.splitRule = SplitRule::kFixed;
  expected.reading = Reading::kStrict;

  JobSettings taken = start;
  TakeInput(taken, input);
  EXPECT_EQ(FormatSettings(taken), FormatSettings(expected));
  EXPECT_EQ(taken.controller.stored(), 7);
  EXPECT_EQ(taken.programDir, start.programDir);
}

TEST(JobChangesTest, EachChangeTakesItsValuesOnly) {
  JobSettings start = MakeStartJob("/jobs/lid");
  start.sizesUnits = std::nullopt;  // a job whose sizes' units were not known
  start.probeClearance = 0.15;
  struct Case {
    const char* name;
    std::function<void(JobChanges&)> change;
    std::function<void(JobSettings&)> expected;
  };
  const Case cases[] = {
      {"nothing", [](JobChanges&) {}, [](JobSettings&) {}},
      {"an adopted area",
       [](JobChanges& changes) {
         changes.area = ProbeArea{-1, -2, 40, 30};
       },
       [](JobSettings& job) {
         job.xStart = -1;
         job.yStart = -2;
         job.xEnd = 40;
         job.yEnd = 30;
       }},
      {"an imported map's grid",
       [](JobChanges& changes) {
         changes.area = ProbeArea{0, 0, 100, 50};
         changes.points = GridPoints{11, 6};
       },
       [](JobSettings& job) {
         job.xEnd = 100;
         job.yEnd = 50;
         job.xPoints = 11;
         job.yPoints = 6;
       }},
      {"the modal reading taken", [](JobChanges& changes) { changes.reading = Reading::kModal; },
       [](JobSettings& job) { job.reading = Reading::kModal; }},
      {"the calibration fitted", [](JobChanges& changes) { changes.calibration = 0.0; },
       [](JobSettings& job) { job.probeCalibration = 0; }},
      // The sizes are the inch program's now: those still at the millimetre defaults an
      // older file started from take the inch defaults; the clearance of 0.15 was used
      // as it stands.
      {"the sizes' units", [](JobChanges& changes) { changes.sizesUnits = LengthUnits::kInches; },
       [](JobSettings& job) {
         job.sizesUnits = LengthUnits::kInches;
         job.probeDepth = kInchDefaults.depth;
         job.probeFeed = kInchDefaults.feed;
         job.seekFeed = kInchDefaults.seekFeed;
         job.latchDistance = kInchDefaults.latch;
         job.rapidRate = kInchDefaults.rapidRate;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobChanges changes;
    c.change(changes);
    JobSettings expected = start;
    c.expected(expected);
    EXPECT_EQ(changes.empty(), std::string(c.name) == "nothing");
    JobSettings changed = start;
    TakeChanges(changed, changes);
    EXPECT_EQ(FormatSettings(changed), FormatSettings(expected));
  }
}

}  // namespace
}  // namespace orvane
