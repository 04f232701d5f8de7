#include "commands/RunCommand.h"

#include <chrono>
#include <string>

#include "commands/BrowseCommand.h"
#include "commands/CutsInArea.h"
#include "commands/MapInUse.h"
#include "commands/OutputPath.h"
#include "commands/ProbeMapReading.h"
#include "commands/RepeatCheck.h"
#include "commands/ScanChecks.h"
#include "commands/StatusText.h"
#include "commands/SurfaceText.h"
#include "commands/TimedAnswers.h"
#include "compensate/Compensator.h"
#include "gcode/ProgramReading.h"
#include "preview/ToolpathExtent.h"
#include "probing/ScanResults.h"
#include "surface/HeightMap.h"
#include "surface/SurfaceFigures.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

void FinishWithProbeBounds(SegmentWriter& segments, const JobSettings& job,
                           const ProbedSurface& surface) {
  segments.FinishSegmentFile(static_cast<float>(job.xStart), static_cast<float>(job.yStart),
                             static_cast<float>(surface.zMin), static_cast<float>(job.xEnd),
                             static_cast<float>(job.yEnd), static_cast<float>(surface.zMax));
}

// The probe points of `map` for the preview, column by column with rows rising, each a
// vertical piece up to the height the probe reported.
void WriteProbePoints(const ProbeMap& map, SegmentWriter& segments) {
  const JobSettings& job = map.job;
  const ProbedSurface& surface = *map.surface;
  segments.BeginSegmentFile(map.files.probeToolpath);
  for (int xi = 0; xi < job.xPoints; ++xi) {
    for (int yi = 0; yi < job.yPoints; ++yi) {
      const Point3& p = surface.grid.at(xi, yi);
      const auto x = static_cast<float>(p.x);
      const auto y = static_cast<float>(p.y);
      segments.WriteSegment(x, y, 0.0f, x, y, static_cast<float>(job.probeCalibration + p.z));
    }
  }
  FinishWithProbeBounds(segments, job, surface);
}

// The check before anything is written: takes note of the refusal, and measures the
// cuts' reach in the probe map's units, which the scan's extent is not in when the program
// is in other units.
class RunCheck : public MoveSink {
 public:
  // Measures only when told: the scan's extent is the map's when no move is converted.
  explicit RunCheck(bool measure) : measure_(measure) {}

  void Rapid(const SourceLine& line, const LinearMove& move) override {
    Note(line);
    if (measure_) extent_.Rapid(line, move);
  }
  void Feed(const SourceLine& line, const LinearMove& move) override {
    Note(line);
    if (measure_) extent_.Feed(line, move);
  }
  void Arc(const SourceLine& line, const ArcMove& arc) override {
    Note(line);
    if (measure_) extent_.Arc(line, arc);
  }
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override {
    Note(line);
    if (measure_) extent_.Cycle(line, cycle);
  }
  void PassThrough(const SourceLine& line) override {
    Note(line);
    if (measure_) extent_.PassThrough(line);
  }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override {
    if (measure_) extent_.CopiedMove(line, move);
  }
  void Refuse(const Refusal& why) override { extent_.Refuse(why); }

  const std::optional<Refusal>& refusal() const { return extent_.refusal(); }
  // The program ran LinuxCNC's language: the output is the program as it ran.
  bool ranLanguage() const { return ranLanguage_; }
  // The extent to check the probe area against: `scanned`, or the one measured here.
  ProgramExtent ExtentInMapUnits(const ProgramExtent& scanned) const {
    if (!measure_) return scanned;
    ProgramExtent measured = scanned;
    measured.cutMin = extent_.cutMin();
    measured.cutMax = extent_.cutMax();
    measured.cutsKnown = true;
    return measured;
  }

 private:
  void Note(const SourceLine& line) { ranLanguage_ |= (line.notes & kNoteRanLanguage) != 0; }

  const bool measure_;
  bool ranLanguage_ = false;
  SegmentWriter unused_;  // never begun: the check draws nothing
  ToolpathExtent extent_{unused_};
};

// Leaves every earlier file as it was after the operator cancelled the reading.
CommandOutcome CancelRun(OutputFile& output, HeldSegmentFiles& held) {
  output.Discard();
  held.Discard();
  CommandOutcome outcome;
  outcome.cancelled = true;
  outcome.status = RunCancelledStatus();
  return outcome;
}

// What every step of Run goes by besides the map: the program and its scan, the
// operator, the preview's files and when Run started.
struct RunWork {
  const ProgramExtent& scanned;
  const std::string& pathText;
  TimedAnswers& ui;
  SegmentWriter& segments;
  HeldSegmentFiles& held;  // DRAWMD.TMP and DRAWNG.TMP as they were, for a cancel
  std::chrono::steady_clock::time_point started;
};

// Run's last steps: the program read the job's way and written compensated to `target`
// over `map`. Either reading may refuse: the whole program is read once before a byte is
// written, so that a refused program leaves every earlier output as it was.
CommandOutcome WriteRun(const ProbeMap& map, const RunWork& work, TextLineReader& input,
                        OutputFile& output, const std::string& target, std::string_view zeroNote) {
  const JobSettings& job = map.job;
  const ProbedSurface& surface = *map.surface;
  TimedAnswers& ui = work.ui;
  SegmentWriter& segments = work.segments;
  HeldSegmentFiles& held = work.held;
  input.SetProgressCallback([&ui](const ReadProgress& progress) { return ui.Progress(progress); });
  const Reading reading = job.reading.get();
  RunCheck check(ConvertsUnits(map));
  const bool accepted =
      ReadProgram(input, reading, check, MotionWordSpaces::kKept, map.recordUnits);
  if (input.Cancelled()) return CancelRun(output, held);
  if (!accepted) {
    output.Discard();
    CommandOutcome outcome;
    outcome.refusal = check.refusal();
    return outcome;
  }
  const ProgramExtent extent = check.ExtentInMapUnits(work.scanned);
  if (!input.Rewind()) {
    output.Discard();
    return Failed(messages::kFileCreationFailed, "the program could not be read again");
  }

  segments.BeginSegmentFile(map.files.modifiedToolpath);
  // A declined question keeps the earlier "_RUN" program, as does a failed write.
  if (CutsBeyondProbeArea(job, extent)) {
    const std::string beyond = DescribeCutsBeyondArea(job, extent);
    if (!ui.Ask(Question::kRunAnyway, beyond)) {
      FinishWithProbeBounds(segments, job, surface);
      output.Discard();
      return Failed(messages::kFileCreationFailed,
                    beyond + ", and \"Run anyway?\" was not answered Yes");
    }
  }
  const HeightMap heights(job, surface);
  const CompensationReport report = WriteCompensatedGCode(
      input, output, job, heights, segments, map.files.scan, map.recordUnits, check.ranLanguage());
  if (input.Cancelled()) return CancelRun(output, held);
  FinishWithProbeBounds(segments, job, surface);
  if (report.refusal) {
    output.Discard();
    return Failed(messages::kFileCreationFailed, "the program read differently the second time");
  }
  if (!output.Commit()) {
    return Failed(messages::kFileCreationFailed, DescribeFileError(target, output.error()));
  }
  // The time the operator took to answer is not the command's.
  const std::chrono::duration<double> seconds =
      std::chrono::steady_clock::now() - work.started - ui.answering();
  CommandOutcome outcome;
  outcome.succeeded = true;
  // A program with moves that do not follow the surface must not look like a success.
  outcome.warning = report.Warning();
  outcome.status = RunStatus(ShownPath(job.programDir, target), output.linesWritten(),
                             seconds.count(), report.sentUncompensated.count);
  outcome.writtenFile = target;
  outcome.written = "compensated program written to " + target;
  outcome.report = report.Summary();
  // The surface the program now follows, in short: how it tilts and warps.
  if (const std::optional<SurfaceFigures> figures =
          MeasureSurface(surface.grid, job.xPoints, job.yPoints)) {
    const std::string inShort = SurfaceInShort(*figures);
    outcome.status += "; surface " + inShort;
    outcome.report += "surface: " + inShort + "\n";
  }
  // Which map was read and how: by its record, in its units, or without one; what the
  // first point probed again at the end showed; and where a new tool's Z zero moved it.
  for (const std::string& note : {map.recordNote, MapInUseNote(map), UnitsNote(map),
                                  CheckRepeat(map).note, std::string(zeroNote)}) {
    if (note.empty()) continue;
    outcome.status += "; " + note;
    outcome.report += note + "\n";
  }
  return outcome;
}

// Run once scan.csv was read into the map's surface; with `shift`, over the surface shifted
// to a new tool's Z zero, once the map as read passed its checks.
CommandOutcome RunOverSurface(const ProbeMap& read, const ZeroShift* shift, const RunWork& work) {
  if (std::optional<CommandOutcome> declined = CheckScanBeforeRun(read, work.ui)) {
    return *std::move(declined);
  }
  ProbeMap map = read;
  if (shift != nullptr) map.surface = shift->surface;
  WriteProbePoints(map, work.segments);

  const std::string& pathText = work.pathText;
  if (pathText.empty()) return Failed(messages::kInputFileNameInvalid, "the path is empty");
  std::error_code error;
  std::optional<TextLineReader> input = TextLineReader::Open(pathText, &error);
  if (!input) {
    return Failed(messages::kCantOpenInputFile, DescribeFileError(pathText, error));
  }
  std::string problem;
  const std::optional<std::string> target =
      BuildOutputPath(map.files, pathText, kRunSuffix, &problem);
  if (!target) return Failed(messages::kInputFileNameInvalid, problem);
  if (!MakeOutputFolder(map.files, &problem)) return Failed(messages::kCantOpenOutputFile, problem);
  OutputFile output;
  if (!output.Open(*target)) {
    return Failed(messages::kCantOpenOutputFile, DescribeFileError(*target, output.error()));
  }

  return WriteRun(map, work, *input, output, *target,
                  shift != nullptr ? std::string_view(shift->note) : std::string_view());
}

}  // namespace

CommandOutcome RunCommand(const JobSettings& job, const ProgramExtent& extent,
                          const std::string& pathText, CommandUi& operatorUi,
                          SegmentWriter& segments, std::optional<ZeroPlace> zeroAt) {
  const auto started = std::chrono::steady_clock::now();
  TimedAnswers ui(operatorUi);
  // A cancelled Run leaves DRAWMD.TMP and DRAWNG.TMP as they were.
  HeldSegmentFiles held(segments);
  CommandOutcome failure;
  const std::optional<ProbeMap> map = ReadProbeMap(job, JobFiles(job), pathText, failure);
  if (!map) return failure;
  std::optional<ZeroShift> shift;
  if (zeroAt) {
    std::string refusal;
    shift = ShiftToZeroAt(*map, *zeroAt, refusal);
    if (!shift) {
      CommandOutcome refused = Failed(messages::kFileCreationFailed, refusal);
      refused.surface = map->surface;
      return refused;
    }
  }
  CommandOutcome outcome = RunOverSurface(*map, shift ? &*shift : nullptr,
                                          {extent, pathText, ui, segments, held, started});
  outcome.surface = shift ? shift->surface : map->surface;
  return outcome;
}

CompensationReport WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobSettings& job, const HeightMap& heights,
                                         SegmentWriter& segments, std::string_view scanFile,
                                         std::optional<LengthUnits> mapUnits, bool ranLanguage) {
  const Reading reading = job.reading.get();
  // Only the modal reading's output is marked: the strict one's is as it always was.
  Compensator compensator(
      output, job, heights, segments,
      reading == Reading::kModal ? std::optional<std::string_view>(scanFile) : std::nullopt,
      ranLanguage);
  ReadProgram(input, reading, compensator, MotionWordSpaces::kKept, mapUnits);
  if (!input.Cancelled()) compensator.Finish();
  return compensator.report();
}

}  // namespace orvane
