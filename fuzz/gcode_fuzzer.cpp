// Arbitrary bytes as a G-code program: the bounds scan and the compensated writer over
// a fixed, slightly warped probe grid must neither crash nor misbehave. With the surface
// rule (chosen by the first byte) the written numbers are all finite, and every move and
// arc chord it cuts is cut within itself, its last piece ending exactly at its end.
// Programs whose arcs would make too many chords are neither scanned nor compensated here.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "FuzzSupport.h"
#include "SurfaceChecks.h"
#include "commands/BrowseCommand.h"
#include "commands/JobFiles.h"
#include "commands/RunCommand.h"
#include "gcode/GCodeLine.h"
#include "geom/ArcDivision.h"
#include "motion/MoveSink.h"
#include "surface/HeightMap.h"
#include "words/LineLexer.h"

namespace {

orvane::testing::ProbedJob MakeJob() {
  orvane::testing::ProbedJob job = orvane::fuzz::MakeAreaJob(-10, -5, 50, 40, 8, 12);
  job.reading =
      orvane::Reading::kStrict;  // the strict reading; modal_reader_fuzzer covers the other
  // Slightly off the grid, as measured points are.
  orvane::fuzz::FillProbeGrid(
      job,
      [](int i, int j) {
        return orvane::Point3{0.01 * (j % 3), -0.01 * (i % 2), 0.0};
      },
      [](double x, double y) { return 0.01 * x - 0.02 * y + 0.1 * std::sin(x); });
  job.surface.zMax = 1.5;
  job.surface.zMin = -1.0;
  return job;
}

// Output grows with the length of the toolpath, one line per 0.015 of feed travel: a
// program that moves a kilometre writes tens of millions of lines. Programs reaching
// beyond the probed work (-10 .. 50 by -5 .. 40) are scanned but not compensated here,
// so that every input finishes in moments.
constexpr double kLargestCoordinate = 100.0;

bool StaysNearTheWork(const std::string& path) {
  auto input = orvane::TextLineReader::Open(path);
  std::string text;
  orvane::Block block;
  orvane::GCodeLine line;
  while (input->ReadLine(text)) {
    orvane::ReadGCodeLine(text, block, line);
    for (const std::optional<double>& value : {line.x, line.y, line.z}) {
      if (value && !(std::abs(*value) <= kLargestCoordinate)) return false;
    }
  }
  return true;
}

// Cuts every feed move and arc chord of the program as the writer would hand them over,
// reading the program the plain way: each axis a line leaves out keeps its last value.
void CheckSurfaceCuts(const std::string& path, const orvane::HeightMap& heights, bool fromRapid) {
  using namespace orvane;
  SurfaceSplitter splitter(heights);
  testing::ReferenceSplitter reference(heights);
  auto input = TextLineReader::Open(path);
  std::string text;
  Block block;
  GCodeLine line;
  AxisPoint position;
  auto cut = [&](const Point3& from, const Point3& to) {
    const double writtenZ = fromRapid ? kUnset : from.z + heights.InterpolateHeight(from.x, from.y);
    const std::vector<SurfacePoint>& points = splitter.Split(from, writtenZ, to);
    fuzz::CheckSurfacePieces(heights, from, to, points, true);
    fuzz::CheckSameAsReference(reference, from, writtenZ, to, points);
  };
  while (input->ReadLine(text)) {
    ReadGCodeLine(text, block, line);
    const AxisPoint end{line.x ? line.x : position.x, line.y ? line.y : position.y,
                        line.z ? line.z : position.z};
    bool known = true;
    for (const std::optional<double>& value :
         {position.x, position.y, position.z, end.x, end.y, end.z}) {
      known = known && value && std::abs(*value) <= kLargestCoordinate;
    }
    const double i = line.i.value_or(0.0);
    const double j = line.j.value_or(0.0);
    if (known && line.kind == MotionKind::kFeed) {
      cut({*position.x, *position.y, *position.z}, {*end.x, *end.y, *end.z});
    } else if (known && (line.kind == MotionKind::kArcCW || line.kind == MotionKind::kArcCCW) &&
               (line.i || line.j) && std::isfinite(i) && std::isfinite(j)) {
      const Point3 start{*position.x, *position.y, *position.z};
      const Point3 last{*end.x, *end.y, *end.z};
      const ArcDivision arc = DivideArc(start, last, i, j, line.kind == MotionKind::kArcCW);
      Point3 from = start;
      for (std::int64_t k = 1; k < arc.pieces; ++k) {
        const Point3 chordEnd = ArcChordPoint(arc, k);
        cut(from, chordEnd);
        from = chordEnd;
      }
      cut(from, last);
    }
    position = end;
  }
}

// An arc is divided into chords by its radius alone, and its radius is the length of its
// centre offset (I, J): an offset of kilometres makes millions of chords (I5972532500 made
// 184 MB of pieces and a timeout). The product keeps that division; here the chords of all
// arcs together are bounded, so that every input finishes in moments, by counting each arc
// as a full turn of its radius, the most any arc of that radius gets.
constexpr std::int64_t kMostChords = 100000;

bool IsArc(orvane::MotionKind kind) {
  return kind == orvane::MotionKind::kArcCW || kind == orvane::MotionKind::kArcCCW;
}

bool ArcsStayFewChords(const std::string& path) {
  auto input = orvane::TextLineReader::Open(path);
  std::string text;
  orvane::Block block;
  std::int64_t chords = 0;
  while (input->ReadLine(text)) {
    // The writer classifies a line before its spaces go ("G 2" is no arc there), the scan
    // after ("G2 5" is no arc there): either may take it for an arc.
    orvane::StripLinePrefix(text, false);
    orvane::LexLine(text, orvane::LexMode::kLenient, block);
    const bool arcForTheWriter = IsArc(orvane::ClassifyMotion(block));
    orvane::StripLinePrefix(text, true);
    orvane::LexLine(text, orvane::LexMode::kLenient, block);
    if (!arcForTheWriter && !IsArc(orvane::ClassifyMotion(block))) continue;
    const orvane::Point3 start{0, 0, 0};
    const orvane::ArcDivision turn =
        orvane::DivideArc(start, start, orvane::LetterValue(block, 'I').value_or(0.0),
                          orvane::LetterValue(block, 'J').value_or(0.0), /*clockwise=*/true);
    // A start elsewhere measures the radius with other rounding: a chord or two more.
    chords += turn.pieces + 2;
    if (chords > kMostChords) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  // One record for the whole run: copying its probe grid for every input would cost
  // more than the work under test. The scan changes only the extent and the area.
  static testing::ProbedJob job = MakeJob();
  static const testing::ProbedJob kStart = job;
  // Each split rule over its own surface, as Run builds it from the job.
  static const testing::ProbedJob kFixedJob = [] {
    testing::ProbedJob fixed = kStart;
    fixed.splitRule = SplitRule::kFixed;
    return fixed;
  }();
  static const testing::ProbedJob kSurfaceJob = [] {
    testing::ProbedJob surface = kStart;
    surface.splitRule = SplitRule::kSurface;
    return surface;
  }();
  static const HeightMap fixedHeights(kFixedJob, kFixedJob.surface);
  static const HeightMap surfaceHeights(kSurfaceJob, kSurfaceJob.surface);
  static const std::string kProgram = fuzz::ScratchFile("program.nc");
  static const std::string kOutput = fuzz::ScratchFile("program_RUN.nc");
  fuzz::WriteScratchFile(kProgram, data, size);

  // Both answers and both split rules are explored: the first byte decides.
  bool yes = size > 0 && (data[0] & 1) != 0;
  const bool surfaceRule = size > 0 && (data[0] & 2) != 0;
  job.splitRule = surfaceRule ? SplitRule::kSurface : SplitRule::kFixed;
  const HeightMap& heights = surfaceRule ? surfaceHeights : fixedHeights;
  fuzz::ScriptedUi ui(yes);
  if (!ArcsStayFewChords(kProgram)) return 0;
  SegmentWriter segments;
  const ProgramScan scan = ScanProgramFile(kProgram, job, ui, segments);
  if (!scan.read) std::abort();
  // After a scan the extent never holds the sentinel, an infinity or a NaN.
  const ProgramExtent& extent = scan.extent;
  for (double bound :
       {extent.min.x, extent.min.y, extent.min.z, extent.max.x, extent.max.y, extent.max.z}) {
    if (!(std::abs(bound) < kUnset)) std::abort();
  }

  job.xStart = kStart.xStart;
  job.yStart = kStart.yStart;
  job.xEnd = kStart.xEnd;
  job.yEnd = kStart.yEnd;
  if (!StaysNearTheWork(kProgram)) return 0;
  auto input = TextLineReader::Open(kProgram);
  if (!input) std::abort();
  OutputFile output;
  if (!output.Open(kOutput)) std::abort();
  segments.BeginSegmentFile(fuzz::ScratchFile("DRAWNG.TMP"));
  WriteCompensatedGCode(*input, output, job, heights, segments, JobFiles(job).scan);
  segments.FinishSegmentFile(0, 0, 0, 1, 1, 1);
  if (!surfaceRule) {
    output.Discard();
    return 0;
  }
  if (!output.Commit()) std::abort();
  // The reader upper-cases every line it copies, so a lower-case "nan" or "inf" can only
  // come from writing a number that is not finite.
  auto written = TextLineReader::Open(kOutput);
  std::string line;
  while (written->ReadLine(line)) {
    if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos) {
      std::abort();
    }
  }
  CheckSurfaceCuts(kProgram, heights, size > 0 && (data[0] & 4) != 0);
  return 0;
}
