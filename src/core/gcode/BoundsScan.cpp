#include "gcode/BoundsScan.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "gcode/ArcDivision.h"
#include "gcode/CopiedLine.h"
#include "gcode/GCodeLine.h"
#include "gcode/ModalBoundsScan.h"
#include "gcode/ProgramUnits.h"
#include "job/StatusText.h"
#include "text/Number.h"

namespace orvane {
namespace {

// The probe area counts as the extent when no coordinate differs by more.
constexpr double kAreaTolerance = 0.001;
constexpr int kShownDecimals = 4;  // as the dialog shows them

bool AllKnown(const Point3& p) { return IsKnown(p.x) && IsKnown(p.y) && IsKnown(p.z); }

void WritePiece(SegmentWriter& segments, const Point3& first, const Point3& second) {
  segments.WriteSegment(static_cast<float>(first.x), static_cast<float>(first.y),
                        static_cast<float>(first.z), static_cast<float>(second.x),
                        static_cast<float>(second.y), static_cast<float>(second.z));
}

// One pass over a program: where its tool stands and how far it has gone.
class BoundsScanner {
 public:
  BoundsScanner(JobState& job, SegmentWriter& segments) : job_(job), segments_(segments) {
    job_.gcodeMin = {kUnset, kUnset, kUnset};
    job_.gcodeMax = {-kUnset, -kUnset, -kUnset};
  }

  // A G0 (draws nothing) or G1 line, spaces removed.
  void ScanLinearMove(bool isFeed, std::string_view line) {
    if (IsUnreadable(line)) return;
    const Point3 given = ReadTarget(line);
    if (isFeed && AllKnown(position_)) {
      WritePiece(segments_, Completed(given, position_), position_);
    }
    // A coordinate counts even while the others of the position are still unknown.
    Extend(given, /*moveTo=*/true);
  }

  // A G2 or G3 line, spaces removed; drawn once the whole position is known.
  void ScanArcMove(std::string_view line, MotionKind kind) {
    if (IsUnreadable(line)) return;
    const Point3 start = position_;
    Point3 end = Completed(ReadTarget(line), start);
    if (!AllKnown(start) || !AllKnown(end)) {
      // The writer copies such an arc as written, and the machine ends where it ends:
      // the position takes the coordinates it gives, as the writer's does, but nothing
      // is drawn and the extent stays.
      if (!IsKnown(start.z)) end.z = kUnset;
      position_ = end;
      return;
    }
    position_ = end;
    const ArcDivision arc =
        DivideArc(start, end, ReadLetterValue(line, 'I'), ReadLetterValue(line, 'J'), kind);
    Point3 from = start;
    for (std::int64_t k = 1; k <= arc.pieces; ++k) {
      const Point3 to = k < arc.pieces ? ArcChordPoint(arc, k) : end;
      WritePiece(segments_, from, to);
      Extend(from, /*moveTo=*/false);
      Extend(to, /*moveTo=*/false);
      from = to;
    }
  }

  // The axes a line that the writer copies leaves unknown.
  void Forget(AxisSet axes) {
    if (axes.x) position_.x = kUnset;
    if (axes.y) position_.y = kUnset;
    if (axes.z) position_.z = kUnset;
  }

 private:
  // A motion line with a value this reading cannot know (a parameter, an expression, a
  // number too large for a double) goes out as written: nothing is drawn or measured,
  // and the axes it names are unknown from here on.
  bool IsUnreadable(std::string_view line) {
    for (char letter : {'X', 'Y', 'Z', 'I', 'J'}) {
      if (!std::isfinite(ReadLetterValue(line, letter))) {
        Forget(AxesNamed(line));
        return true;
      }
    }
    return false;
  }

  static Point3 ReadTarget(std::string_view line) {
    return {ReadLetterValue(line, 'X'), ReadLetterValue(line, 'Y'), ReadLetterValue(line, 'Z')};
  }

  // `given` with each coordinate it lacks taken from `from`.
  static Point3 Completed(const Point3& given, const Point3& from) {
    return {IsKnown(given.x) ? given.x : from.x, IsKnown(given.y) ? given.y : from.y,
            IsKnown(given.z) ? given.z : from.z};
  }

  static void ExtendAxis(double value, double& min, double& max) {
    if (value < min) min = value;
    if (value > max) max = value;
  }

  // Widens the extent by each known coordinate of `p`; with `moveTo`, the position
  // takes them too.
  void Extend(const Point3& p, bool moveTo) {
    if (IsKnown(p.x)) {
      if (moveTo) position_.x = p.x;
      ExtendAxis(p.x, job_.gcodeMin.x, job_.gcodeMax.x);
    }
    if (IsKnown(p.y)) {
      if (moveTo) position_.y = p.y;
      ExtendAxis(p.y, job_.gcodeMin.y, job_.gcodeMax.y);
    }
    if (IsKnown(p.z)) {
      if (moveTo) position_.z = p.z;
      ExtendAxis(p.z, job_.gcodeMin.z, job_.gcodeMax.z);
    }
  }

  JobState& job_;
  SegmentWriter& segments_;
  Point3 position_{kUnset, kUnset, kUnset};  // the program's tool after the lines so far
};

// A bound still at its start value (or beyond it) was never set by a usable coordinate.
void ResetUnsetBound(double& bound) {
  if (std::abs(bound) >= kUnset) bound = 0.0;
}

}  // namespace

bool ProbeAreaDiffersFromExtent(const JobState& job) {
  return std::abs(job.xStart - job.gcodeMin.x) > kAreaTolerance ||
         std::abs(job.yStart - job.gcodeMin.y) > kAreaTolerance ||
         std::abs(job.xEnd - job.gcodeMax.x) > kAreaTolerance ||
         std::abs(job.yEnd - job.gcodeMax.y) > kAreaTolerance;
}

std::string DescribeAreaAgainstExtent(const JobState& job) {
  auto range = [](std::string& text, char axis, double from, double to) {
    text += axis;
    text += ' ';
    AppendFixed(text, from, kShownDecimals);
    text += " to ";
    AppendFixed(text, to, kShownDecimals);
  };
  std::string text = "the probe area ";
  range(text, 'X', job.xStart, job.xEnd);
  text += ", ";
  range(text, 'Y', job.yStart, job.yEnd);
  text += " differs from the program's extent ";
  range(text, 'X', job.gcodeMin.x, job.gcodeMax.x);
  text += ", ";
  range(text, 'Y', job.gcodeMin.y, job.gcodeMax.y);
  return text;
}

void ScanGCodeBounds(TextLineReader& input, JobState& job, CommandUi& ui, SegmentWriter& segments) {
  BoundsScanner scanner(job, segments);
  std::string line;
  bool refused = false;
  if (job.modalReading != 0) {
    const ModalScanRefusal refusal = ScanModalBounds(input, job, segments);
    refused = refusal.line != 0;
    if (refused) ui.ShowRefusal(refusal.line, refusal.reason);
  }
  while (job.modalReading == 0 && input.ReadLine(line)) {
    // Spaces go before the line is classified, so "G 1 X5" is a feed move here.
    StripLinePrefix(line, true);
    const MotionKind kind = ClassifyMotion(line);
    switch (kind) {
      case MotionKind::kRapid:
        scanner.ScanLinearMove(false, line);
        break;
      case MotionKind::kFeed:
        scanner.ScanLinearMove(true, line);
        break;
      case MotionKind::kArcCW:
      case MotionKind::kArcCCW:
        scanner.ScanArcMove(line, kind);
        break;
      case MotionKind::kOther:
        // Copied as written by the writer: it may still move the machine.
        scanner.Forget(AxesNamed(line));
        break;
    }
    if (GoesToStoredPosition(line)) scanner.Forget({true, true, true});
  }
  if (input.Cancelled()) return;  // the caller puts the old extent back

  for (double* bound : {&job.gcodeMin.x, &job.gcodeMin.y, &job.gcodeMin.z, &job.gcodeMax.x,
                        &job.gcodeMax.y, &job.gcodeMax.z}) {
    ResetUnsetBound(*bound);
  }

  // The extent of a refused program is no program's: it is not offered as the area.
  if (!refused && ProbeAreaDiffersFromExtent(job) && ui.Ask(Question::kAdoptExtent)) {
    job.xStart = job.gcodeMin.x;
    job.yStart = job.gcodeMin.y;
    job.xEnd = job.gcodeMax.x;
    job.yEnd = job.gcodeMax.y;
  }
  ui.UpdateControls();
}

bool ScanProgramFile(const std::string& path, JobState& job, CommandUi& ui, SegmentWriter& segments,
                     std::error_code* error) {
  std::optional<TextLineReader> input = TextLineReader::Open(path, error);
  if (!input) return false;
  input->SetProgressCallback([&ui](const ReadProgress& progress) { return ui.Progress(progress); });
  UnitsWatcher units;
  input->SetLineWatcher([&units](std::string_view line) { units.See(line); });
  const Point3 oldMin = job.gcodeMin;
  const Point3 oldMax = job.gcodeMax;

  if (job.modalReading == 0) {
    const StrictReadingGap gap = FindStrictReadingGap(*input);
    if (!input->Cancelled() && gap.moves > 0 && ui.OfferModalReading(gap.moves, gap.firstLine)) {
      job.modalReading = 1;
      ui.UpdateControls();
    }
    if (!input->Rewind()) return false;
  }
  segments.BeginSegmentFile(JoinPath(job.programDir, kOriginalSegmentFile));
  ScanGCodeBounds(*input, job, ui, segments);
  const std::string fileName = std::filesystem::path(path).filename().string();
  if (input->Cancelled()) {
    segments.DiscardSegmentFile();
    job.gcodeMin = oldMin;
    job.gcodeMax = oldMax;
    ui.ReportStatus(ScanCancelledStatus(fileName));
    return false;
  }
  segments.FinishSegmentFile(static_cast<float>(job.gcodeMin.x), static_cast<float>(job.gcodeMin.y),
                             static_cast<float>(job.gcodeMin.z), static_cast<float>(job.gcodeMax.x),
                             static_cast<float>(job.gcodeMax.y),
                             static_cast<float>(job.gcodeMax.z));
  ui.ReportStatus(ScanStatus(fileName, input->Progress().linesRead, job, units.units()));
  return true;
}

}  // namespace orvane
