// What the probing programs for controllers that probe with G38.2 (LinuxCNC, grbl)
// share: the units, the heights, and the walk itself, which at each point is a rapid over
// the point at the approach height, the touches and a retract. The touches are a fast
// seek down, a back-off of the latch and the slow touch that is recorded
// (probing/SeekTouch.h), or with the job's single touch one slow touch from the approach
// height. The whole-grid programs then probe their first point again, apart from the
// grid: the two touches of one point tell whether the probe, the machine and the work
// stayed put while the grid was probed.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "job/JobSettings.h"
#include "probing/ProbeController.h"
#include "probing/ProbeWalk.h"

namespace orvane {

// The job a G38.2 program is written from has its sizes in the program's units already
// (job/ProbingSizes.h).
struct G38ProbeSetup {
  ProbeUnits units = ProbeUnits::kMillimetres;
  std::string unitsReason;  // why these units, shown in the program: "the program's G21 ..."
  std::string sizesSaid;    // how the sizes were found (ProbingSizes::said)
  std::string logPath;      // LinuxCNC: the scan.csv its log commands write
  std::string repeatPath;   // LinuxCNC: where it logs the first point probed again
};

// Where LinuxCNC logs the first point probed again, beside scan.csv: never a line of it.
inline constexpr std::string_view kRepeatResultsFileName = "scan-repeat.csv";

// The touches a program makes at each point: one (a slow touch) or two (a fast seek, then
// the slow touch); the recorded one is the last.
int TouchesPerPoint(const JobSettings& job);

// How a probing program probes: the touches at each point (grbl answers each with
// "[PRB:...]") and whether it probes its first point again at the end.
struct ProbeLayout {
  int touches = 2;
  bool repeatsFirst = true;
  bool operator==(const ProbeLayout&) const = default;
};
// The programs an Orvane wrote before the seek and the repeat: one touch a point.
inline constexpr ProbeLayout kSingleTouchNoRepeat{1, false};

// "a seek and a slow touch a point, and the first point again"
std::string LayoutText(const ProbeLayout& layout);

// Clearance plus calibration, as the first program's approach move.
double ApproachHeight(const JobSettings& job);
// The lowest point a probe move may reach: the approach height minus the probing depth.
double ProbeLimitHeight(const JobSettings& job);

// How the programs' first line starts: echoed by a sender's console, it marks where a run
// of the program begins in a saved log.
inline constexpr std::string_view kProbingProgramTitle = "(Orvane probing program for ";

// What a program probes besides the points it walks, and how long it takes.
struct G38Program {
  bool repeatsFirst = false;  // the first point probed again at the end
  double seconds = 0.0;       // its machine time, as probing/ProbingTime.h estimates it
};

// The program's first lines: "(Orvane probing program for CONTROLLER: NX x NY points)"
// and AppendG38Numbers'.
void AppendG38Heading(std::string& out, std::string_view controller, const JobSettings& job,
                      const G38ProbeSetup& setup, const G38Program& program);
// The units with the reason for them, the sizes and how they were found, the heights and
// feeds of the touches at every point, the repeat, the machine time, and how the program
// rises at its start and end.
void AppendG38Numbers(std::string& out, const JobSettings& job, const G38ProbeSetup& setup,
                      const G38Program& program);

// The modal state every G38.2 program starts with: units, absolute distances, feed per
// minute, no cutter compensation (G38.2 refuses to run with it), the XY plane.
std::string ModalStateLine(ProbeUnits units);

// The moves from the first rise to the last retract over `points`, in their order (none:
// no moves), with `afterProbe` (a line, or empty) written after every probe move. The
// program first rises to the approach height in work coordinates (Z zero on the work's
// top, as Map checks), or to machine Z0 with the job's machine retract, and only then
// moves across.
void AppendG38Points(std::string& out, const JobSettings& job, std::span<const WalkPoint> points,
                     std::string_view afterProbe);
// One point more, from the approach height where the last point's retract left the
// probe: across, the touches, `afterProbe` after the recorded one, the retract.
void AppendG38Point(std::string& out, const JobSettings& job, const WalkPoint& point,
                    std::string_view afterProbe);

// The closing moves: up to machine Z0 with the machine retract (in work coordinates the
// last probe's retract rose to the approach height already), back to the area's start as
// typed (as the first program does), program end.
void AppendG38Ending(std::string& out, const JobSettings& job);

}  // namespace orvane
