#include "support/ModalJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "compensate/Compensator.h"
#include "gcode/ProgramReading.h"
#include "preview/ToolpathExtent.h"
#include "support/PathCheck.h"
#include "support/ProbedJob.h"
#include "support/Rs274.h"
#include "support/TempDir.h"
#include "support/TextLines.h"
#include "surface/HeightMap.h"
#include "text/TextLineReader.h"

namespace orvane::testing {
namespace {

constexpr int kGridPoints = 12;             // along each axis
constexpr double kChordTolerance = 0.0007;  // chord error, single-precision points, 4 decimals

// A surface that rises and falls over the program's extent, everywhere above 0, so that
// a move left uncompensated cannot pass for a compensated one. It twists too: on a sum of
// a height along X and one along Y, a cell's two triangles lie in one plane, however it
// is cut, and the way the lookup divides the cells would not show.
ProbedJob MakeSurfaceOver(const Point3& low, const Point3& high) {
  ProbedJob job(MakeStartJob(""));
  const double width = std::max(high.x - low.x, 1.0);
  const double depth = std::max(high.y - low.y, 1.0);
  job.xStart = low.x;
  job.yStart = low.y;
  job.xEnd = low.x + width;
  job.yEnd = low.y + depth;
  job.xPoints = job.yPoints = kGridPoints;
  job.surface.zMax = -1e300;
  job.surface.zMin = 1e300;
  for (int i = 0; i < kGridPoints; ++i) {
    for (int j = 0; j < kGridPoints; ++j) {
      const double x = job.xStart + width * i / (kGridPoints - 1);
      const double y = job.yStart + depth * j / (kGridPoints - 1);
      const double u = (x - low.x) / width;
      const double v = (y - low.y) / depth;
      const double z = 0.6 + 0.25 * std::sin(6.0 * u) + 0.12 * std::cos(5.0 * v) +
                       0.15 * std::sin(4.0 * u) * std::sin(3.0 * v);
      job.surface.grid.at(i, j) = {x, y, z};
      job.surface.zMax = std::max(job.surface.zMax, z);
      job.surface.zMin = std::min(job.surface.zMin, z);
    }
  }
  return job;
}

// Passes every move on to the writer, noting which output lines each feed move and each
// arc in the XY plane wrote when it moves in X or Y: within those, the tool never goes
// straight up or down.
class MoveOutputs : public MoveSink {
 public:
  MoveOutputs(MoveSink& writer, const OutputFile& output) : writer_(writer), output_(output) {}

  void Rapid(const SourceLine& line, const LinearMove& move) override { writer_.Rapid(line, move); }
  void Feed(const SourceLine& line, const LinearMove& move) override {
    const std::uint64_t first = output_.linesWritten();
    writer_.Feed(line, move);
    const bool across =
        move.from.x && move.from.y && move.to.x && move.to.y &&
        std::hypot(*move.to.x - *move.from.x, *move.to.y - *move.from.y) >= kShortestAcross;
    if (across) moves_.push_back({first, output_.linesWritten(), line.number});
  }
  void Arc(const SourceLine& line, const ArcMove& arc) override {
    const std::uint64_t first = output_.linesWritten();
    writer_.Arc(line, arc);
    const double radius = std::hypot(arc.centerOffsetFirst, arc.centerOffsetSecond);
    if (arc.plane == ArcPlane::kXY && radius >= kShortestAcross) {
      moves_.push_back({first, output_.linesWritten(), line.number});
    }
  }
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override {
    writer_.Cycle(line, cycle);
  }
  void PassThrough(const SourceLine& line) override { writer_.PassThrough(line); }
  void CopiedMove(const SourceLine& line, const LinearMove& move) override {
    writer_.CopiedMove(line, move);
  }
  void Refuse(const Refusal& refusal) override { writer_.Refuse(refusal); }

  const std::vector<MoveOutput>& moves() const { return moves_; }

 private:
  // Moves across less than the output's last digit are written as if straight down.
  static constexpr double kShortestAcross = 1e-6;

  MoveSink& writer_;
  const OutputFile& output_;
  std::vector<MoveOutput> moves_;
};

// The text of the word `letter` on a written G1 line, nullopt on any other line.
std::optional<std::string_view> FeedWord(std::string_view line, char letter) {
  if (!line.starts_with("G1 ")) return std::nullopt;
  const char word[] = {' ', letter, '\0'};
  const std::size_t at = line.find(word);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t end = line.find(' ', at + 1);
  return line.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
}

}  // namespace

std::string FindVerticalStep(const std::string& output, const std::vector<MoveOutput>& moves) {
  const std::vector<std::string> lines = SplitLines(output);
  for (const MoveOutput& move : moves) {
    for (std::uint64_t k = move.first + 1; k < move.end && k < lines.size(); ++k) {
      const std::string& before = lines[k - 1];
      const std::string& after = lines[k];
      const auto x = FeedWord(after, 'X');
      const auto y = FeedWord(after, 'Y');
      const auto z = FeedWord(after, 'Z');
      if (x && y && z && x == FeedWord(before, 'X') && y == FeedWord(before, 'Y') &&
          FeedWord(before, 'Z') && z != FeedWord(before, 'Z')) {
        return "a vertical step within the move at line " + std::to_string(move.line) + ": \"" +
               before + "\" then \"" + after + "\"";
      }
    }
  }
  return {};
}

namespace {

// The program at `path` as rs274 is to read it: itself, or a copy in `dir` with the edits
// made.
std::string EditedForRs274(const std::string& path, const std::vector<Rs274Edit>& edits,
                           const TempDir& dir, const std::string& name) {
  if (edits.empty()) return path;
  std::string program = ReadFileBytes(path);
  for (const Rs274Edit& edit : edits) program = edit(program);
  const std::string edited = dir.File(name);
  WriteFileBytes(edited, program);
  return edited;
}

}  // namespace

ModalVerdict JudgeModalProgram(const std::string& path, int seconds,
                               const std::vector<Rs274Edit>& forRs274) {
  JudgeOptions options;
  options.forRs274 = forRs274;
  return JudgeProgram(path, seconds, options);
}

ModalVerdict JudgeProgram(const std::string& path, int seconds, const JudgeOptions& options) {
  const Reading reading = options.reading;
  ModalVerdict verdict;
  const std::string programPath = std::filesystem::absolute(path).string();
  TempDir dir;
  std::optional<TextLineReader> input = TextLineReader::Open(programPath);
  if (!input) {
    verdict.detail = "cannot open " + programPath;
    return verdict;
  }
  JobSettings scanJob = MakeStartJob(dir.path());
  SegmentWriter segments;
  ToolpathExtent extent(segments);
  ReadProgram(*input, reading, extent);
  if (extent.refusal()) {
    verdict.refused = true;
    verdict.refusal = RefusalText(*extent.refusal());
    return verdict;
  }
  Point3 min = extent.min();
  Point3 max = extent.max();
  for (double* bound : {&min.x, &min.y, &max.x, &max.y}) {
    if (std::abs(*bound) >= kUnset) *bound = 0.0;
  }
  ProbedJob job = MakeSurfaceOver(min, max);
  job.splitRule = options.split;
  const HeightMap heights(job, job.surface);
  const std::string outputPath = dir.File("OUT.ngc");
  {
    input->Rewind();
    OutputFile output;
    output.Open(outputPath);
    segments.BeginSegmentFile(dir.File("DRAWNG.TMP"));
    const bool modal = reading == Reading::kModal;
    Compensator compensator(
        output, job, heights, segments,
        modal ? std::optional<std::string_view>("synthetic surface") : std::nullopt);
    MoveOutputs moves(compensator, output);
    ReadProgram(*input, reading, moves);
    compensator.Finish();
    output.Commit();
    const std::string step = FindVerticalStep(ReadFileBytes(outputPath), moves.moves());
    if (!options.outputCopy.empty()) {
      WriteFileBytes(options.outputCopy, ReadFileBytes(outputPath));
    }
    const CompensationReport& report = compensator.report();
    verdict.report = report.Summary();
    const bool copiedRapids = report.machineCoordinates.count + report.home.count > 0;

    const Rs274Result in =
        RunRs274(EditedForRs274(programPath, options.forRs274, dir, "IN_RS274.ngc"), seconds);
    const Rs274Result out =
        RunRs274(EditedForRs274(outputPath, options.forRs274, dir, "OUT_RS274.ngc"), seconds);
    verdict.inputRuns = in.finished;
    verdict.outputRuns = out.finished;
    if (!in.finished) verdict.detail = "rs274 on the input: " + in.errors;
    if (!out.finished) verdict.detail += "rs274 on the output: " + out.errors;
    const PathCheckResult check = CheckPathFollows(
        CanonicalPath(in.calls), CanonicalPath(out.calls),
        [&heights](double x, double y) { return heights.InterpolateHeight(x, y); },
        job.surface.zMax, kChordTolerance, copiedRapids);
    verdict.followed = check.passed && step.empty();
    if (!step.empty()) {
      verdict.detail += step;
    } else if (check.passed) {
      verdict.detail += std::to_string(check.inputMoves) + " input pieces followed by " +
                        std::to_string(check.outputMoves) + " output moves";
    } else {
      verdict.detail += check.failure;
    }
  }
  return verdict;
}

}  // namespace orvane::testing
