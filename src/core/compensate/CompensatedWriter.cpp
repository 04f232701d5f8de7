#include "compensate/CompensatedWriter.h"

#include <algorithm>
#include <cmath>

#include "geom/SinglePrecision.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr float kPieceLength = 0.015F;         // feed moves longer than this are cut
constexpr float kRoundingAllowance = 0.9999F;  // added before the piece count is cut down
constexpr int kDecimals = 6;                   // digits after the point in the output
constexpr double kLastDigit = 1e-6;            // a unit of the last of those digits
// A piece count beyond this comes only from coordinates no machine reaches (or infinite
// ones); such a move is written as one piece rather than converted from an undefined
// count.
constexpr double kLargestPieceCount = 2147483647.0;

// Pieces of at most about kPieceLength for a feed move by (dx, dy, dz).
std::int64_t PieceCount(double dx, double dy, double dz) {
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

}  // namespace

CompensatedMoveWriter::CompensatedMoveWriter(OutputFile& output, const JobSettings& job,
                                             const HeightMap& heights, SegmentWriter& segments)
    : output_(output),
      rapidOffset_(heights.surface().zMax),
      heights_(heights),
      segments_(segments),
      surfaceRule_(job.splitRule.get() == SplitRule::kSurface),
      splitter_(heights) {}

void CompensatedMoveWriter::MoveTo(const Point3& from) {
  position_.x = from.x;
  position_.y = from.y;
  if (from.z != position_.z) position_.compensatedZ = kUnset;
  position_.z = from.z;
}

void CompensatedMoveWriter::SetCompensatedZ(double z) { position_.compensatedZ = z; }

std::optional<double> CompensatedMoveWriter::HeightAdded() const {
  if (!IsKnown(position_.z) || !IsKnown(position_.compensatedZ)) return std::nullopt;
  return position_.compensatedZ - position_.z;
}

void CompensatedMoveWriter::SetOutputFrame(const OutputFrame& frame) {
  frame_ = frame;
  // The surface split leaves out points that would be written at the place of another.
  const double scale = frame.scale;
  if (scale > 0 && std::isfinite(scale)) splitter_.SetWrittenResolution(kLastDigit / scale);
}

void CompensatedMoveWriter::WriteStraight(bool rapid, const Point3& to, std::string_view words) {
  WriteLinearMove(rapid, to, false, words);
}

void CompensatedMoveWriter::WriteChord(const Point3& to, std::string_view words) {
  WriteLinearMove(false, to, true, words);
}

void CompensatedMoveWriter::AppendCoordinate(int axis, double value) {
  out_ += ' ';
  out_ += static_cast<char>('X' + axis);
  AppendFixed(out_, frame_.Written(axis, value), kDecimals);
}

// Writes a straight move as one or more output lines, cut into equal feed pieces unless
// `noSplit` (with the surface rule: a feed move or chord where the surface changes
// plane), each Z raised by the surface height; records its feed pieces.
void CompensatedMoveWriter::WriteLinearMove(bool rapid, const Point3& to, bool noSplit,
                                            std::string_view words) {
  ToolPosition& position = position_;
  const bool canSplit = IsKnown(to.x) && IsKnown(to.y) && IsKnown(to.z) && IsKnown(position.x) &&
                        IsKnown(position.y) && IsKnown(position.z) &&
                        (to.x != position.x || to.y != position.y);
  // The surface rule cuts arc chords too; its pieces come with their heights.
  const SurfacePoint* surface = nullptr;
  std::int64_t pieces = 1;
  if (surfaceRule_ && !rapid && canSplit) {
    const auto& points = splitter_.Split({position.x, position.y, position.z},
                                         position.compensatedZ, {to.x, to.y, to.z});
    surface = points.data();
    pieces = static_cast<std::int64_t>(points.size());
  } else if (!rapid && !noSplit && canSplit) {
    pieces = PieceCount(to.x - position.x, to.y - position.y, to.z - position.z);
  }

  double previousX = position.x;
  double previousY = position.y;
  double previousZ = position.compensatedZ;
  double lastWrittenZ = kUnset;
  for (std::int64_t k = 1; k <= pieces; ++k) {
    double x = to.x;
    double y = to.y;
    double z = to.z;
    if (surface != nullptr) {
      x = surface[k - 1].x;
      y = surface[k - 1].y;
      z = surface[k - 1].z;
    } else if (k < pieces) {
      const double t = static_cast<double>(static_cast<float>(k) / static_cast<float>(pieces));
      x = position.x + (to.x - position.x) * t;
      y = position.y + (to.y - position.y) * t;
      z = position.z + (to.z - position.z) * t;
    }

    out_.assign(rapid ? "G0" : "G1");
    if (IsKnown(x)) AppendCoordinate(0, x);
    if (IsKnown(y)) AppendCoordinate(1, y);
    double writtenZ = kUnset;
    if (IsKnown(z)) {
      const double offset = rapid                ? rapidOffset_
                            : surface != nullptr ? surface[k - 1].height
                                                 : heights_.InterpolateHeight(x, y);
      writtenZ = z + offset;
      AppendCoordinate(2, writtenZ);
      lastWrittenZ = writtenZ;
    }
    // The words of the input line go on its first output line only.
    if (k == 1) out_.append(words);
    out_ += '\n';
    output_.Write(out_);

    if (!rapid && IsKnown(x) && IsKnown(y) && IsKnown(z) && IsKnown(previousX) &&
        IsKnown(previousY) && IsKnown(previousZ)) {
      segments_.WriteSegment(static_cast<float>(previousX), static_cast<float>(previousY),
                             static_cast<float>(previousZ), static_cast<float>(x),
                             static_cast<float>(y), static_cast<float>(writtenZ));
    }
    if (IsKnown(x)) previousX = x;
    if (IsKnown(y)) previousY = y;
    if (IsKnown(z)) previousZ = writtenZ;
  }

  if (IsKnown(to.x)) position.x = to.x;
  if (IsKnown(to.y)) position.y = to.y;
  if (IsKnown(to.z)) position.z = to.z;
  if (IsKnown(lastWrittenZ)) position.compensatedZ = lastWrittenZ;
}

}  // namespace orvane
