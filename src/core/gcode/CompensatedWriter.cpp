#include "gcode/CompensatedWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "gcode/ArcDivision.h"
#include "gcode/BoundsScan.h"
#include "gcode/CopiedLine.h"
#include "gcode/GCodeLine.h"
#include "gcode/SinglePrecision.h"
#include "probe/SurfaceSplit.h"
#include "text/Number.h"

namespace orvane {
namespace {

// The running position: the programmed X, Y, Z after the lines so far, and the Z last
// written (programmed Z plus the surface height). Kind, I and J are not used.
using ToolPosition = GCodeLine;

constexpr float kPieceLength = 0.015F;         // feed moves longer than this are cut
constexpr float kRoundingAllowance = 0.9999F;  // added before the piece count is cut down
constexpr int kDecimals = 6;                   // digits after the point in the output
// A piece count beyond this comes only from coordinates no machine reaches (or infinite
// ones); such a move is written as one piece rather than converted from an undefined
// count.
constexpr double kLargestPieceCount = 2147483647.0;

bool IsArc(MotionKind kind) { return kind == MotionKind::kArcCW || kind == MotionKind::kArcCCW; }

bool HasOnlyFiniteValues(const GCodeLine& line) {
  return std::isfinite(line.x) && std::isfinite(line.y) && std::isfinite(line.z) &&
         std::isfinite(line.i) && std::isfinite(line.j);
}

// The words of a cleaned-up motion line that the rewritten line would otherwise lose
// (feed rate, spindle, tool, other G and M words ...), each as a space and the word as
// written, in input order. The motion word, the coordinates and comments are left out.
void CollectCarriedWords(std::string_view text, std::string& words) {
  words.clear();
  bool first = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (std::size_t comment = CommentLength(text.substr(pos))) {
      pos += comment;
      continue;
    }
    const char letter = text[pos];
    if (letter < 'A' || letter > 'Z') {
      ++pos;  // not part of a word
      continue;
    }
    const std::size_t length = 1 + DecimalNumberLength(text.substr(pos + 1));
    const bool isMotionWord = first;
    first = false;
    const bool isCoordinate =
        letter == 'X' || letter == 'Y' || letter == 'Z' || letter == 'I' || letter == 'J';
    if (!isMotionWord && !isCoordinate) {
      words += ' ';
      words.append(text.substr(pos, length));
    }
    pos += length;
  }
}

}  // namespace

class CompensatedWriter {
 public:
  CompensatedWriter(OutputFile& output, const JobState& job, const HeightMap& heights,
                    SegmentWriter& segments)
      : output_(output),
        rapidOffset_(job.mapZMax),
        heights_(heights),
        segments_(segments),
        surfaceRule_(job.splitRule == kSplitSurface),
        splitter_(heights) {}

  // Rewrites every line of `input`; counts the moves copied without compensation.
  void Run(TextLineReader& input, CompensationResult& result) {
    ToolPosition position;
    GCodeLine line;
    while (input.ReadLine(text_)) {
      ReadGCodeLine(text_, line);
      if (WriteLine(line, position)) {
        if (result.uncompensatedMoves == 0) result.firstUncompensatedLine = input.LineNumber();
        ++result.uncompensatedMoves;
      }
      // The machine goes to a stored position, whatever else the line says.
      if (GoesToStoredPosition(text_)) Forget(position, {true, true, true});
    }
  }

 private:
  friend class CompensatedMoveWriter;

  // Writes one line read; true when it is a move copied without compensation.
  bool WriteLine(GCodeLine& line, ToolPosition& position) {
    const bool wasArc = IsArc(line.kind);
    if (line.kind == MotionKind::kOther) {
      output_.Write(text_);
      const AxisSet named = AxesNamed(text_);
      Forget(position, named);
      return named.Any();
    }
    if (!HasOnlyFiniteValues(line)) {
      CopyUnreadableMove(line, position);
      return true;
    }
    CollectCarriedWords(text_, carried_);

    if (!IsKnown(line.x) && IsKnown(position.x)) line.x = position.x;
    if (!IsKnown(line.y) && IsKnown(position.y)) line.y = position.y;
    if (!IsKnown(line.z) && IsKnown(position.z)) line.z = position.z;

    if (!wasArc) {
      WriteLinearMove(line, position, false);
      return false;
    }
    if (!IsKnown(line.i) && !IsKnown(line.j)) line.kind = MotionKind::kOther;
    if (!IsKnown(position.x) && !IsKnown(position.y)) line.kind = MotionKind::kOther;
    if (IsKnown(line.z) && !IsKnown(position.z)) line.z = kUnset;
    // An arc that cannot be divided still reaches the machine, as written.
    if (line.kind != MotionKind::kOther && WriteArcMove(line, position)) return false;
    CopyArc(line, position);
    return true;
  }

  // A coordinate too large for a double ("X1E999") would be written as "inf", which no
  // controller reads as meant, and a parameter ("Z#2") is a value only the controller
  // knows. The line goes out as written, and the axes it names are unknown from here on,
  // so that no later line repeats or guesses that value.
  void CopyUnreadableMove(const GCodeLine& line, ToolPosition& position) {
    output_.Write(text_);
    Forget(position, {IsKnown(line.x), IsKnown(line.y), IsKnown(line.z)});
  }

  // Writes an arc as the reader left it; the machine ends at its end point, so the
  // position moves to the coordinates it gives (those known after the fill-in).
  void CopyArc(const GCodeLine& line, ToolPosition& position) {
    output_.Write(text_);
    carried_.clear();
    if (IsKnown(line.x)) position.x = line.x;
    if (IsKnown(line.y)) position.y = line.y;
    if (IsKnown(line.z)) position.z = line.z;
  }

  static void Forget(ToolPosition& position, AxisSet axes) {
    if (axes.x) position.x = kUnset;
    if (axes.y) position.y = kUnset;
    if (axes.z) position.z = position.compensatedZ = kUnset;
  }

  // Writes a straight move as one or more output lines, cut into equal feed pieces unless
  // `noSplit` (with the surface rule: a feed move or chord where the surface changes
  // plane), each Z raised by the surface height; records its feed pieces.
  void WriteLinearMove(GCodeLine& line, ToolPosition& position, bool noSplit) {
    const bool isRapid = line.kind == MotionKind::kRapid;
    const bool isFeed = line.kind == MotionKind::kFeed;
    const bool canSplit = IsKnown(line.x) && IsKnown(line.y) && IsKnown(line.z) &&
                          IsKnown(position.x) && IsKnown(position.y) && IsKnown(position.z) &&
                          (line.x != position.x || line.y != position.y);
    // The surface rule cuts arc chords too; its pieces come with their heights.
    const SurfacePoint* surface = nullptr;
    std::int64_t pieces = 1;
    if (surfaceRule_ && isFeed && canSplit) {
      const auto& points = splitter_.Split({position.x, position.y, position.z},
                                           position.compensatedZ, {line.x, line.y, line.z});
      surface = points.data();
      pieces = static_cast<std::int64_t>(points.size());
    } else if (!isRapid && !noSplit && canSplit) {
      pieces = PieceCount(line.x - position.x, line.y - position.y, line.z - position.z);
    }

    double previousX = position.x;
    double previousY = position.y;
    double previousZ = position.compensatedZ;
    for (std::int64_t k = 1; k <= pieces; ++k) {
      double x = line.x;
      double y = line.y;
      double z = line.z;
      if (surface != nullptr) {
        x = surface[k - 1].x;
        y = surface[k - 1].y;
        z = surface[k - 1].z;
      } else if (k < pieces) {
        const double t = static_cast<double>(static_cast<float>(k) / static_cast<float>(pieces));
        x = position.x + (line.x - position.x) * t;
        y = position.y + (line.y - position.y) * t;
        z = position.z + (line.z - position.z) * t;
      }

      out_.assign(isRapid ? "G0" : "G1");
      if (IsKnown(x)) AppendCoordinate('X', x);
      if (IsKnown(y)) AppendCoordinate('Y', y);
      double writtenZ = kUnset;
      if (IsKnown(z)) {
        const double offset = isRapid              ? rapidOffset_
                              : surface != nullptr ? surface[k - 1].height
                                                   : heights_.InterpolateHeight(x, y);
        writtenZ = z + offset;
        AppendCoordinate('Z', writtenZ);
        line.compensatedZ = writtenZ;
      }
      // The words of the input line go on its first output line only.
      out_ += carried_;
      carried_.clear();
      out_ += '\n';
      output_.Write(out_);

      if (isFeed && IsKnown(x) && IsKnown(y) && IsKnown(z) && IsKnown(previousX) &&
          IsKnown(previousY) && IsKnown(previousZ)) {
        segments_.WriteSegment(static_cast<float>(previousX), static_cast<float>(previousY),
                               static_cast<float>(previousZ), static_cast<float>(x),
                               static_cast<float>(y), static_cast<float>(writtenZ));
      }
      if (IsKnown(x)) previousX = x;
      if (IsKnown(y)) previousY = y;
      if (IsKnown(z)) previousZ = writtenZ;
    }

    if (IsKnown(line.x)) position.x = line.x;
    if (IsKnown(line.y)) position.y = line.y;
    if (IsKnown(line.z)) position.z = line.z;
    if (IsKnown(line.compensatedZ)) position.compensatedZ = line.compensatedZ;
  }

  // Writes an arc as chords, each a feed piece of its own. False, with nothing written
  // and the position unmoved, when a start or end coordinate is unknown.
  bool WriteArcMove(const GCodeLine& line, ToolPosition& position) {
    const Point3 start{position.x, position.y, position.z};
    const Point3 end{IsKnown(line.x) ? line.x : start.x, IsKnown(line.y) ? line.y : start.y,
                     IsKnown(line.z) ? line.z : start.z};
    for (double value : {start.x, start.y, start.z, end.x, end.y, end.z}) {
      if (!IsKnown(value)) return false;
    }
    const ArcDivision arc = DivideArc(start, end, line.i, line.j, line.kind);
    GCodeLine piece;
    piece.kind = MotionKind::kFeed;
    for (std::int64_t k = 1; k < arc.pieces; ++k) {
      const Point3 chordEnd = ArcChordPoint(arc, k);
      piece.x = chordEnd.x;
      piece.y = chordEnd.y;
      piece.z = chordEnd.z;
      piece.compensatedZ = kUnset;
      WriteLinearMove(piece, position, true);
    }
    piece.x = end.x;
    piece.y = end.y;
    piece.z = end.z;
    piece.compensatedZ = kUnset;
    WriteLinearMove(piece, position, true);
    return true;
  }

  // Pieces of at most about kPieceLength for a feed move by (dx, dy, dz).
  static std::int64_t PieceCount(double dx, double dy, double dz) {
    // The first factor of each product is rounded to single precision, as the counts of
    // earlier outputs were made.
    const double length =
        std::sqrt(RoundToSingle(dy) * dy + RoundToSingle(dx) * dx + RoundToSingle(dz) * dz);
    if (!(length > static_cast<double>(kPieceLength))) return 1;
    const float quotient = static_cast<float>(length / static_cast<double>(kPieceLength));
    const float count = std::max(1.0F, quotient + kRoundingAllowance);
    if (!(static_cast<double>(count) <= kLargestPieceCount)) return 1;
    return static_cast<std::int64_t>(count);
  }

  void AppendCoordinate(char letter, double value) {
    out_ += ' ';
    out_ += letter;
    AppendFixed(out_, value, kDecimals);
  }

  OutputFile& output_;
  const double rapidOffset_;  // rapid moves clear the highest probed point
  const HeightMap& heights_;
  SegmentWriter& segments_;
  const bool surfaceRule_;  // feed moves cut where the surface changes plane
  SurfaceSplitter splitter_;
  std::string text_;     // the input line, cleaned up in place
  std::string out_;      // the output line being built
  std::string carried_;  // words of the input line still to be written
};

CompensatedMoveWriter::CompensatedMoveWriter(OutputFile& output, const JobState& job,
                                             const HeightMap& heights, SegmentWriter& segments)
    : writer_(std::make_unique<CompensatedWriter>(output, job, heights, segments)) {}

CompensatedMoveWriter::~CompensatedMoveWriter() = default;

void CompensatedMoveWriter::MoveTo(const Point3& from) {
  position_.x = from.x;
  position_.y = from.y;
  if (from.z != position_.z) position_.compensatedZ = kUnset;
  position_.z = from.z;
}

void CompensatedMoveWriter::SetCompensatedZ(double z) { position_.compensatedZ = z; }

void CompensatedMoveWriter::WriteStraight(bool rapid, const Point3& to, std::string_view words) {
  GCodeLine line;
  line.kind = rapid ? MotionKind::kRapid : MotionKind::kFeed;
  line.x = to.x;
  line.y = to.y;
  line.z = to.z;
  writer_->carried_.assign(words);
  writer_->WriteLinearMove(line, position_, false);
}

void CompensatedMoveWriter::WriteChord(const Point3& to, std::string_view words) {
  GCodeLine piece;
  piece.kind = MotionKind::kFeed;
  piece.x = to.x;
  piece.y = to.y;
  piece.z = to.z;
  writer_->carried_.assign(words);
  writer_->WriteLinearMove(piece, position_, true);
}

CompensationResult WriteCompensatedGCode(TextLineReader& input, OutputFile& output,
                                         const JobState& job, const HeightMap& heights,
                                         CommandUi& ui, SegmentWriter& segments) {
  CompensationResult result;
  if (ProbeAreaDiffersFromExtent(job) && !ui.Ask(Question::kRunAnyway)) return result;
  CompensatedWriter writer(output, job, heights, segments);
  writer.Run(input, result);
  result.written = true;
  return result;
}

}  // namespace orvane
