// What the operator gives for the job, from the command line's options or the dialog's
// fields and lists: each value given replaces the one the settings file held, and a value
// not given leaves it. Both front ends assemble their job through it.
#pragma once

#include <cstdint>
#include <optional>

#include "job/JobSettings.h"
#include "job/SettingValues.h"

namespace orvane {

struct JobInput {
  std::optional<double> xStart;  // the probe area
  std::optional<double> yStart;
  std::optional<double> xEnd;
  std::optional<double> yEnd;
  std::optional<std::int32_t> xPoints;  // as picked: the dialog's lists, --points
  std::optional<std::int32_t> yPoints;
  std::optional<double> xOffset;
  std::optional<double> yOffset;
  std::optional<double> probeCalibration;
  std::optional<double> probeClearance;
  std::optional<double> probeDepth;
  std::optional<double> probeFeed;
  std::optional<double> seekFeed;
  std::optional<double> latchDistance;
  std::optional<double> rapidRate;
  std::optional<bool> autoRun;
  std::optional<bool> singleTouch;
  std::optional<bool> machineRetract;
  // The choices as the settings keep them: a list's entry is the integer the file holds.
  std::optional<ControllerSetting> controller;
  std::optional<UnitsSetting> probeUnits;  // of a probing program for a program that states none
  std::optional<SplitRuleSetting> splitRule;
  std::optional<Reading> reading;
};

// Takes every value `input` gives into `job`.
void TakeInput(JobSettings& job, const JobInput& input);

}  // namespace orvane
