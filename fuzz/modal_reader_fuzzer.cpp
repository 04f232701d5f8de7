// Arbitrary bytes as a program for the modal reading: the reader must never crash, every
// event it reports must hold finite coordinates and known points where it promises them
// and name a line of the program, nothing may follow a refusal, and the compensated
// program must be written without fault for programs near the probed work. Programs in
// LinuxCNC's language are run as the reading runs them, loops stopped sooner.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "compensate/Compensator.h"
#include "gcode/ModalReader.h"
#include "motion/CycleMoves.h"
#include "surface/HeightMap.h"

namespace {

using namespace orvane;

testing::ProbedJob MakeJob() {
  testing::ProbedJob job = fuzz::MakeAreaJob(-10, -5, 50, 40, 8, 12);
  fuzz::FillProbeGrid(job, fuzz::OnTheGrid,
                      [](double x, double y) { return 0.01 * x - 0.02 * y + 0.1 * std::sin(x); });
  job.surface.zMax = 1.5;
  job.surface.zMin = -1.0;
  return job;
}

// Output grows with the toolpath (one line per 0.015 of feed): only programs whose every
// point stays within this distance, and whose arcs turn few times, are compensated.
constexpr double kLargestCoordinate = 100.0;
constexpr std::int64_t kMostTurns = 20;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckFinite(const AxisPoint& p) {
  for (const auto& axis : {p.x, p.y, p.z}) Check(!axis || std::isfinite(*axis));
}

bool Near(const std::optional<double>& value) {
  return !value || std::abs(*value) <= kLargestCoordinate;
}

// Checks what the reader promises and finds whether the program stays near the work.
class CheckingSink : public MoveSink {
 public:
  // `lines`: how many the program has at most.
  explicit CheckingSink(std::int64_t lines) : lines_(lines) {}

  void Rapid(const SourceLine& line, const LinearMove& move) override {
    Event(line);
    CheckFinite(move.from);
    CheckFinite(move.to);
    Keep(move.to);
  }
  void Feed(const SourceLine& line, const LinearMove& move) override {
    Event(line);
    CheckFinite(move.from);
    CheckFinite(move.to);
    if (line.notes & kNoteClearingFeed) {
      // From a place not known, only at the work's top or above: along Z alone, or across
      // from a known height.
      const bool alongZ = move.to.x == move.from.x && move.to.y == move.from.y;
      const bool fromAbove = move.from.z && *move.from.z >= 0.0;
      Check(move.to.z && *move.to.z >= 0.0 && (alongZ || fromAbove));
    } else {
      Check(move.to.AllKnown());
      Check(move.from.x && move.from.y);
    }
    Keep(move.to);
  }
  void Arc(const SourceLine& line, const ArcMove& arc) override {
    Event(line);
    for (int k = 0; k < 3; ++k) Check(std::isfinite(arc.from[k]) && std::isfinite(arc.to[k]));
    Check(arc.turns >= 1);
    Keep({arc.from[0], arc.from[1], arc.from[2]});
    Keep({arc.to[0], arc.to[1], arc.to[2]});
    Keep({arc.centerOffsetFirst, arc.centerOffsetSecond, 0.0});
    nearWork_ = nearWork_ && arc.turns <= kMostTurns;
  }
  // The modal reading refuses what it cannot follow; it never copies a move.
  void CopiedMove(const SourceLine&, const LinearMove&) override { Check(false); }
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override {
    Event(line);
    CheckFinite(cycle.from);
    Check(cycle.from.z.has_value() && cycle.repeats >= 1);
    Check(cycle.retractPlane >= cycle.bottom && cycle.clear >= cycle.retractPlane &&
          cycle.firstTravel >= cycle.retractPlane);
    Check(!cycle.peck || *cycle.peck > 0.0);
    const double pecks = cycle.peck ? (cycle.retractPlane - cycle.bottom) / *cycle.peck : 1.0;
    nearWork_ = nearWork_ && cycle.repeats <= kMostTurns && pecks <= kMostTurns;
    if (!nearWork_) return;
    ForEachCycleMove(cycle, [&](const CycleMove& move) {
      CheckFinite(move.to);
      Keep(move.to);
    });
  }
  void PassThrough(const SourceLine& line) override { Event(line); }
  void Refuse(const Refusal& refusal) override {
    Check(!refused_ && refusal.line >= 1 && !refusal.text.empty());
    refused_ = true;
  }

  bool nearWork() const { return nearWork_ && !refused_; }

 private:
  void Event(const SourceLine& line) {
    Check(!refused_);
    // Loops and calls go back: every line still one of the program's.
    Check(line.number >= 1 && line.number <= lines_);
  }
  void Keep(const AxisPoint& p) { nearWork_ = nearWork_ && Near(p.x) && Near(p.y) && Near(p.z); }

  const std::int64_t lines_;
  bool refused_ = false;
  bool nearWork_ = true;
};

// The modal reading of `input` into `sink`, loops bounded as in the language's own target.
bool ReadModal(TextLineReader& input, MoveSink& sink) {
  RunLimits limits;
  limits.mostRepeatedLines = 2000;
  FileProgramLines lines(input);
  ModalReader reader(sink);
  return ReadModalProgram(lines, reader, limits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ProbedJob job = MakeJob();
  static const HeightMap heights(job, job.surface);
  static const std::string kProgram = fuzz::ScratchFile("modal.nc");
  static const std::string kOutput = fuzz::ScratchFile("modal_RUN.nc");
  fuzz::WriteScratchFile(kProgram, data, size);

  auto input = TextLineReader::Open(kProgram);
  if (!input) std::abort();
  // Each line (or piece of a longer one) holds a byte at least.
  CheckingSink check(static_cast<std::int64_t>(size) + 1);
  const bool read = ReadModal(*input, check);
  if (!read || !check.nearWork() || !input->Rewind()) return 0;

  OutputFile output;
  if (!output.Open(kOutput)) std::abort();
  SegmentWriter segments;
  segments.BeginSegmentFile(fuzz::ScratchFile("DRAWNG.TMP"));
  Compensator compensator(output, job, heights, segments, "scan.csv");
  Check(ReadModal(*input, compensator));
  compensator.Finish();
  segments.FinishSegmentFile(0, 0, 0, 1, 1, 1);
  output.Discard();
  return 0;
}
