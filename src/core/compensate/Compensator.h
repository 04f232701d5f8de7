// Writes the compensated program from a stream of moves: straight moves, arc chords and
// the moves a drilling cycle makes through the writer's piece making and Z rule, every
// other line copied as it stands. It keeps the report the operator reads afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compensate/CompensatedWriter.h"
#include "compensate/WordsOut.h"
#include "job/JobSettings.h"
#include "motion/MoveSink.h"
#include "preview/SegmentFile.h"
#include "surface/HeightMap.h"
#include "text/OutputFile.h"

namespace orvane {

// What happened to the moves of a program, for the operator.
struct CompensationReport {
  static constexpr std::size_t kLinesShown = 5;  // first line numbers kept per kind

  struct Kind {
    std::uint64_t count = 0;
    std::vector<std::int64_t> firstLines;  // at most kLinesShown
    void Add(std::int64_t line);
  };
  std::uint64_t compensated = 0;  // moves written following the surface
  Kind machineCoordinates;        // G53 lines copied
  Kind home;                      // G28/G30 lines copied
  Kind toolChange;                // M6 or T
  Kind toolLength;                // G43/G49
  Kind beyondProbedArea;          // moves that reach outside the probe area (clamped)
  // Moves that went out as written, not following the surface (the strict reading's
  // copied lines that name an axis, its arcs it cannot divide, its unreadable values,
  // its cuts written without Z).
  Kind copied;
  // Every line that sent the machine somewhere without following the surface: the
  // copied moves above, the G53, G28 and G30 lines and the moves at the height they left
  // Z, each line counted once.
  Kind sentUncompensated;
  // What the modal reading takes as the controllers run it.
  Kind otherPlaneWords;         // K0 on a G17 arc, J0 on G18, I0 on G19: ignored
  Kind grblCommands;            // $H, $X ... copied
  Kind noFeedRate;              // the first feed move with no feed rate in force
  Kind clearingFeeds;           // feeds above the work's top from a place not known yet
  Kind zeroRadiusArcs;          // arcs of radius 0 back to their start
  Kind nestedComments;          // comments holding parentheses
  Kind unitsChanges;            // G20/G21 after the first move
  Kind atHomeHeight;            // moves across at the height a return home left Z
  Kind offsets;                 // G92, G52, G10 L20, G92.1, G92.2, G92.3 followed
  Kind ranLanguage;             // lines of LinuxCNC's language, written as they ran
  Kind fullCirclesOffTheirEnd;  // arcs ending off their start, cut as full circles
  // The last offset line, when an offset the program set is still in force at its end; 0
  // when none is.
  std::int64_t offsetAtEnd = 0;
  std::optional<Refusal> refusal;  // where and why the reading refused the program

  // The summary, one kind a line: "12 moves compensated", "2 G53 moves copied unchanged
  // (lines 4, 9)" ...
  std::string Summary() const;
  // What the operator must be warned of, one kind a line: the moves sent out without
  // following the surface ("2 moves copied without compensation (first at line 10)").
  // Empty when every move followed it.
  std::string Warning() const;
};

class Compensator : public MoveSink {
 public:
  // With `surfaceFile`, the program written starts with the marker comment naming it
  // (after a leading "%"); with `ranLanguage` too (the program runs LinuxCNC's language,
  // as the reading found before), a comment after it says that the program is written
  // as it ran.
  Compensator(OutputFile& output, const JobSettings& job, const HeightMap& heights,
              SegmentWriter& segments, std::optional<std::string_view> surfaceFile,
              bool ranLanguage = false);

  void Rapid(const SourceLine& line, const LinearMove& move) override;
  void Feed(const SourceLine& line, const LinearMove& move) override;
  void Arc(const SourceLine& line, const ArcMove& arc) override;
  void Cycle(const SourceLine& line, const DrillingCycle& cycle) override;
  void PassThrough(const SourceLine& line) override;
  void CopiedMove(const SourceLine& line, const LinearMove& move) override;
  void Refuse(const Refusal& refusal) override;

  // Writes the marker of an empty program.
  void Finish();

  const CompensationReport& report() const { return report_; }

 private:
  // Writes the marker before the first line; true when that line was a leading "%",
  // written with it.
  bool WriteMarker(const SourceLine& line);
  // A line as it stands.
  void Copy(const SourceLine& line);
  // An offset line whose Z names where the tool stands: its words with that Z raised by
  // the height the compensation put the tool at, its comments after them.
  void OffsetWhereToolStands(const SourceLine& line);
  void Straight(const SourceLine& line, const LinearMove& move, bool rapid);
  // A feed above the work's top from a place not known yet.
  void ClearingFeed(const SourceLine& line, const LinearMove& move);
  // Compensated moves are written absolute: "G90" first when the controller is in G91.
  void BeginCompensated(const SourceLine& line);
  // Words that act after the move, then "G91" again when the program is in it.
  void EndCompensated(const SourceLine& line, std::string_view trailingWords);
  // The words of `line` that go out with its move, made `shape`.
  const WordsOut& WordsFor(const SourceLine& line, MoveShape shape);
  static MoveShape ShapeOfStraight(const SourceLine& line);
  void Note(const SourceLine& line);
  void CheckInsideArea(const SourceLine& line, double x, double y);

  OutputFile& output_;
  const JobSettings& job_;
  const HeightMap& heights_;
  CompensatedMoveWriter writer_;
  bool outputIncremental_ = false;  // the distance mode the output leaves the controller in
  bool outsideArea_ = false;        // the current move reached outside the probe area
  OutputFrame frame_;               // the current line's numbers into its units and coordinates
  std::string text_;
  WordsOut words_;      // of the current move's line
  std::string marker_;  // the first line, until written; empty without one
  CompensationReport report_;
};

}  // namespace orvane
