// The job's settings in one record: what SETTINGS.SAV keeps (the probe area, the point
// counts, the offsets, the probing values, every choice as its type; see job/Settings.h),
// with the program folder it is kept in. The measured surface is a value of its own
// (surface/ProbedSurface.h), the dialog's other state the dialog's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geom/Point3.h"
#include "job/SettingValues.h"

namespace orvane {

// Probe points along each axis: any count from 2 (the area's two edges) to 200 (what
// surface/ProbedSurface.h holds). A new job, and a count that cannot be read, have 4.
inline constexpr int kMinGridPoints = 2;
inline constexpr int kMaxGridPoints = 200;
inline constexpr int kStartGridPoints = 4;
inline constexpr bool IsGridPointCount(std::int64_t count) {
  return count >= kMinGridPoints && count <= kMaxGridPoints;
}

// The probing sizes a new job starts with, in each unit: round numbers of that unit, about
// the same lengths (2 mm and 0.1 in of clearance), so that a job in either unit probes
// alike. From the approach height, the depth reaches the clearance again below the work's
// zero, enough for a warped bed; the feed is a slow touch. The seek feed and the latch
// keep to the rule of probing/SeekTouch.h (the seek's overtravel within what a probe
// that is the cutting bit bears, the slow touch starting well above where the seek
// stopped); the rapid rate is a slow router's, for the estimate of the machine time.
struct DefaultSizes {
  double clearance = 0.0;
  double depth = 0.0;
  double feed = 0.0;       // per minute
  double seekFeed = 0.0;   // per minute: the fast seek before the slow touch
  double latch = 0.0;      // how far the probe backs off from the seek for the slow touch
  double rapidRate = 0.0;  // per minute: G0, as the machine time's estimate takes it
};
inline constexpr DefaultSizes kMillimetreDefaults{2.0, 4.0, 10.0, 60.0, 0.2, 1000.0};
inline constexpr DefaultSizes kInchDefaults{0.1, 0.2, 0.4, 2.0, 0.008, 40.0};
inline constexpr const DefaultSizes& DefaultSizesFor(LengthUnits units) {
  return units == LengthUnits::kInches ? kInchDefaults : kMillimetreDefaults;
}

struct JobSettings {
  std::string programDir;  // home of the settings, scan.csv, segment files and AutoRun/
  std::string lastDir;     // folder of the last G-code file chosen
  double xStart = 0.0;     // probe area: first column, first row
  double yStart = 0.0;
  double xEnd = 0.0;  // last column, last row
  double yEnd = 0.0;
  double xOffset = 0.0;  // probe position relative to the spindle
  double yOffset = 0.0;
  double probeCalibration = 1.0;  // subtracted from every probed height
  // With the calibration, the approach height.
  double probeClearance = kMillimetreDefaults.clearance;
  std::int32_t xPoints = kStartGridPoints;  // probe points along X
  std::int32_t yPoints = kStartGridPoints;
  SwitchSetting autoRun{true};  // on: outputs go to programDir/AutoRun
  // Programs are read as a controller reads them (the default), or strictly: G0-G3
  // lines only.
  ReadingSetting reading{Reading::kModal};
  ControllerSetting controller{ProbeController::kCycle};  // dialect of the probing program
  // G38.2 probing: how far below the approach height the probe may travel, and how fast
  // (per minute). A probe that travels the whole depth without touching stops the
  // controller with a probing error.
  double probeDepth = kMillimetreDefaults.depth;
  double probeFeed = kMillimetreDefaults.feed;
  // Each point is found fast, then slowly: a seek at seekFeed, a back-off of latchDistance
  // from where it stopped, and the touch that is recorded at probeFeed. On: one touch at
  // probeFeed from the approach height, for a controller or probe that needs it.
  double seekFeed = kMillimetreDefaults.seekFeed;
  double latchDistance = kMillimetreDefaults.latch;
  SwitchSetting singleTouch{false};
  // The rapid rate (per minute) the estimate of a probing program's machine time takes.
  double rapidRate = kMillimetreDefaults.rapidRate;
  // The units the probe offsets, the clearance, the depth, the feeds, the latch and the
  // rapid rate are in: a job in other units converts them (job/ProbingSizes.h). nullopt
  // when not known: a settings file from before they were kept holds them in the units of
  // whatever job used them last.
  UnitsSetting sizesUnits{LengthUnits::kMillimetres};
  // Units of a probing program for a program that states neither G20 nor G21.
  UnitsSetting probeUnits{LengthUnits::kMillimetres};
  // The G38.2 programs rise to the approach height in work coordinates at their start and
  // end; on: with G53 G0 Z0, machine Z0 being the top of Z's travel on a homed machine
  // (without homing it is wherever Z stood at power-up, possibly low).
  SwitchSetting machineRetract{false};
  SplitRuleSetting splitRule{SplitRule::kSurface};  // how feed moves are cut
  // The preview's probed surface: shown, its heights' exaggeration, and the compensated
  // path coloured by the height added.
  SwitchSetting heightMapShown{false};
  ExaggerationSetting heightExaggeration{Exaggeration::kTrue};
  SwitchSetting pathByHeight{false};
};

// The probe area of a job: its first column and row, and its last.
struct ProbeArea {
  double xStart = 0.0;
  double yStart = 0.0;
  double xEnd = 0.0;
  double yEnd = 0.0;
};
ProbeArea AreaOf(const JobSettings& job);

// The probe points along X and along Y.
struct GridPoints {
  std::int32_t x = kStartGridPoints;
  std::int32_t y = kStartGridPoints;
};

// The start values, with `programDir` and `lastDir` set to `programDir`.
JobSettings MakeStartJob(const std::string& programDir);

// The read-only figures shown beside the point lists.
struct GridInfo {
  std::string total;  // xPoints x yPoints
  std::string xSize;  // (xEnd - xStart) / xPoints, signed, "%.4f"
  std::string ySize;
};
GridInfo ComputeGridInfo(const JobSettings& job);

// Files kept in the program directory.
inline constexpr std::string_view kSettingsFileName = "SETTINGS.SAV";
inline constexpr std::string_view kScanFileName = "scan.csv";
inline constexpr std::string_view kAutoRunDirName = "AutoRun";

}  // namespace orvane
