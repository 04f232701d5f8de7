#include "support/PathCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvane::testing {
namespace {

constexpr double kArcPieceError = 0.00002;  // sagitta of the pieces an arc is cut into
constexpr double kFullCircleAngle = 1e-6;   // radians

double Distance(const PathPoint& a, const PathPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

double DistanceToPiece(const PathPoint& p, const PathPiece& piece) {
  const double dx = piece.to.x - piece.from.x;
  const double dy = piece.to.y - piece.from.y;
  const double dz = piece.to.z - piece.from.z;
  const double length2 = dx * dx + dy * dy + dz * dz;
  double t = 0.0;
  if (length2 > 0.0) {
    t = ((p.x - piece.from.x) * dx + (p.y - piece.from.y) * dy + (p.z - piece.from.z) * dz) /
        length2;
    t = std::clamp(t, 0.0, 1.0);
  }
  const PathPoint nearest{piece.from.x + t * dx, piece.from.y + t * dy, piece.from.z + t * dz};
  return Distance(p, nearest);
}

bool IsZeroLength(const PathPiece& piece) { return Distance(piece.from, piece.to) < 1e-9; }

std::string Text(const PathPoint& p) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "(%.4f, %.4f, %.4f)", p.x, p.y, p.z);
  return buffer;
}

}  // namespace

std::vector<PathPiece> CanonicalPath(const std::vector<CanonCall>& calls) {
  std::vector<PathPiece> pieces;
  PathPoint at;
  int plane = 17;
  int move = 0;
  // The offsets the program sets (G92, G52, G10 L20 as SET_G92_OFFSET and SET_G5X_OFFSET),
  // in millimetres, and those in force as it starts: rs274 prints each point in the
  // coordinates in force, the path is taken in those the program started in.
  double millimetresPerUnit = 1.0;
  std::array<double, 3> axisOffset{}, workOffset{}, axisOffsetAtStart{}, workOffsetAtStart{};
  bool axisOffsetSeen = false, workOffsetSeen = false;
  auto shift = [&](int axis) {
    const auto k = static_cast<std::size_t>(axis);
    return (axisOffset[k] - axisOffsetAtStart[k] + workOffset[k] - workOffsetAtStart[k]) /
           millimetresPerUnit;
  };
  for (const CanonCall& call : calls) {
    if (call.name == "USE_LENGTH_UNITS") {
      millimetresPerUnit = call.argumentText.find("INCHES") != std::string::npos ? 25.4 : 1.0;
      continue;
    }
    // SET_G92_OFFSET(x, y, z, ...), SET_G5X_OFFSET(system, x, y, z, ...)
    const bool axis = call.name == "SET_G92_OFFSET";
    if (axis || call.name == "SET_G5X_OFFSET") {
      const std::size_t first = axis ? 0 : 1;
      if (call.numbers.size() < first + 3) continue;
      std::array<double, 3>& offset = axis ? axisOffset : workOffset;
      for (std::size_t k = 0; k < 3; ++k) offset[k] = call.numbers[first + k] * millimetresPerUnit;
      bool& seen = axis ? axisOffsetSeen : workOffsetSeen;
      if (!seen) (axis ? axisOffsetAtStart : workOffsetAtStart) = offset;
      seen = true;
      continue;
    }
    if (call.name == "SELECT_PLANE") {
      if (call.argumentText.find("XZ") != std::string::npos) {
        plane = 18;
      } else if (call.argumentText.find("YZ") != std::string::npos) {
        plane = 19;
      } else {
        plane = 17;
      }
      continue;
    }
    const bool traverse = call.name == "STRAIGHT_TRAVERSE";
    if (traverse || call.name == "STRAIGHT_FEED") {
      if (call.numbers.size() < 3) continue;
      const PathPoint to{call.numbers[0] + shift(0), call.numbers[1] + shift(1),
                         call.numbers[2] + shift(2)};
      pieces.push_back({traverse, at, to, move++, call.programLine, 0.0});
      at = to;
      continue;
    }
    if (call.name != "ARC_FEED" || call.numbers.size() < 6) continue;
    // ARC_FEED(first end, second end, first centre, second centre, rotation, linear end)
    // in the plane's axes: XY for G17, ZX (first Z) for G18, YZ for G19.
    auto toPlane = [plane](const PathPoint& p, double& a, double& b, double& c) {
      if (plane == 18) {
        a = p.z, b = p.x, c = p.y;
      } else if (plane == 19) {
        a = p.y, b = p.z, c = p.x;
      } else {
        a = p.x, b = p.y, c = p.z;
      }
    };
    auto fromPlane = [plane](double a, double b, double c) {
      if (plane == 18) return PathPoint{b, c, a};
      if (plane == 19) return PathPoint{c, a, b};
      return PathPoint{a, b, c};
    };
    double a0, b0, c0;
    toPlane(at, a0, b0, c0);
    double shiftA, shiftB, shiftC;
    toPlane(PathPoint{shift(0), shift(1), shift(2)}, shiftA, shiftB, shiftC);
    const double a1 = call.numbers[0] + shiftA, b1 = call.numbers[1] + shiftB;
    const double ca = call.numbers[2] + shiftA, cb = call.numbers[3] + shiftB;
    const int rotation = static_cast<int>(call.numbers[4]);
    const double c1 = call.numbers[5] + shiftC;
    const double r = std::hypot(a0 - ca, b0 - cb);
    const double start = std::atan2(b0 - cb, a0 - ca);
    const double end = std::atan2(b1 - cb, a1 - ca);
    const double full = 2.0 * std::numbers::pi;
    double sweep = rotation > 0 ? end - start : start - end;
    if (sweep < 0.0) sweep += full;
    // LinuxCNC's motion cuts an arc whose end lies less than a millionth of a radian ahead
    // of its start as a full circle.
    if (sweep < kFullCircleAngle) sweep += full;
    sweep += full * (std::abs(rotation) - 1);
    const double direction = rotation > 0 ? 1.0 : -1.0;
    const double r1 = std::hypot(a1 - ca, b1 - cb);
    double step = r > kArcPieceError ? 2.0 * std::acos(1.0 - kArcPieceError / r) : sweep;
    const auto count = static_cast<int>(std::min(1e6, std::ceil(sweep / step)));
    PathPoint from = at;
    for (int k = 1; k <= count; ++k) {
      const double t = static_cast<double>(k) / count;
      const double angle = start + direction * sweep * t;
      const double radius = r + (r1 - r) * t;  // a controller spirals between the radii
      PathPoint to = k == count ? fromPlane(a1, b1, c1)
                                : fromPlane(ca + radius * std::cos(angle),
                                            cb + radius * std::sin(angle), c0 + (c1 - c0) * t);
      pieces.push_back({false, from, to, move, call.programLine, std::abs(r1 - r)});
      from = to;
    }
    ++move;
    at = from;
  }
  return pieces;
}

std::vector<CanonCall> CallsInMillimetres(std::vector<CanonCall> calls) {
  double scale = 1.0;
  for (CanonCall& call : calls) {
    if (call.name == "USE_LENGTH_UNITS") {
      scale = call.argumentText.find("INCHES") != std::string::npos ? 25.4 : 1.0;
      continue;
    }
    // ARC_FEED's fifth number is the turn, not a length.
    const bool arc = call.name == "ARC_FEED";
    if (!arc && call.name != "STRAIGHT_TRAVERSE" && call.name != "STRAIGHT_FEED") continue;
    for (std::size_t k = 0; k < call.numbers.size() && k < 6; ++k) {
      if (!(arc && k == 4)) call.numbers[k] *= scale;
    }
  }
  return calls;
}

PathCheckResult CheckPathFollows(const std::vector<PathPiece>& input,
                                 const std::vector<PathPiece>& output,
                                 const std::function<double(double, double)>& height,
                                 double rapidOffset, double tolerance, bool copiedRapids,
                                 double samePoint) {
  const double kSamePoint = samePoint;
  PathCheckResult result;
  std::size_t i = 0;
  auto nextReal = [&](std::size_t k) {
    while (k < input.size() && IsZeroLength(input[k])) ++k;
    return k;
  };
  auto fail = [&](const PathPiece& piece, const std::string& what) {
    result.failure = "output move at rs274 line " + std::to_string(piece.programLine) + " to " +
                     Text(piece.to) + ": " + what;
    return result;
  };
  PathPoint reached;        // the input's path point the output has reached, surface taken off
  std::size_t matched = i;  // the input piece that holds `reached`
  bool zGiven = false;      // the input has moved in Z: rs274's Z 0 is no longer assumed
  bool xyGiven = false;     // likewise in X or Y
  // The output's last rapid kept the input's Z (a copied G28, G30 or G53): the moves
  // across at that height that follow go out as written too.
  bool atCopiedHeight = copiedRapids;  // as the program starts, at rs274's Z 0
  for (const PathPiece& piece : output) {
    if (IsZeroLength(piece)) continue;
    ++result.outputMoves;
    if (piece.rapid) {
      auto matches = [&](const PathPiece& in) {
        const double offset = piece.to.z - in.to.z;
        const bool given = zGiven || in.from.z != 0.0 || in.to.z != 0.0;
        const bool copied = (copiedRapids || !given) && std::abs(offset) < kSamePoint;
        const bool offsetKnown = copied || std::abs(offset - rapidOffset) < kSamePoint ||
                                 std::abs(offset - height(piece.to.x, piece.to.y)) < kSamePoint ||
                                 std::abs(offset - height(piece.from.x, piece.from.y)) < kSamePoint;
        return in.rapid && std::abs(piece.to.x - in.to.x) <= kSamePoint &&
               std::abs(piece.to.y - in.to.y) <= kSamePoint && offsetKnown;
      };
      // A rapid that does not move in the input ("G0 Z5" at Z5) moves in the output
      // when it raises Z by the surface for the first time; otherwise it is passed.
      std::size_t k = i;
      // Feed pieces whose end the output has reached are done with.
      while (k < input.size() && !matches(input[k]) &&
             (IsZeroLength(input[k]) ||
              (!input[k].rapid && Distance(reached, input[k].to) <= tolerance))) {
        ++k;
      }
      // A rapid that matches a piece of no length and a real one after it too is the real
      // one's: a rapid down to a drilling cycle's R plane, at the highest probed point
      // above it, can come within a hair of the hole's clearance height before it, taken
      // over the surface under the hole.
      if (k < input.size() && IsZeroLength(input[k])) {
        const std::size_t real = nextReal(k);
        if (real < input.size() && matches(input[real])) k = real;
      }
      // A rapid straight up where the tool stands, which the input makes with a length of
      // zero: after a drilling cycle's feed out of a hole (G85, G89), from the surface's
      // height there to the rapids'.
      const bool vertical = std::abs(piece.from.x - piece.to.x) <= kSamePoint &&
                            std::abs(piece.from.y - piece.to.y) <= kSamePoint &&
                            std::abs(piece.to.x - reached.x) <= kSamePoint &&
                            std::abs(piece.to.y - reached.y) <= kSamePoint;
      PathPiece stay{true, reached, reached, 0, 0, 0.0};
      if ((k >= input.size() || !matches(input[k])) && vertical && matches(stay)) continue;
      if (k >= input.size() || !matches(input[k])) {
        const std::size_t real = nextReal(i);
        return fail(piece, real >= input.size()
                               ? std::string("a rapid where the input has no more moves")
                               : std::string(input[real].rapid ? "the input's rapid goes to "
                                                               : "a rapid where the input has "
                                                                 "a feed to ") +
                                     Text(input[real].to));
      }
      zGiven = zGiven || input[k].from.z != 0.0 || input[k].to.z != 0.0;
      xyGiven = xyGiven || input[k].to.x != 0.0 || input[k].to.y != 0.0;
      atCopiedHeight = copiedRapids && std::abs(piece.to.z - input[k].to.z) < kSamePoint;
      reached = input[k].to;
      i = k + 1;
      matched = nextReal(i);
      continue;
    }
    zGiven = true;
    PathPoint bare{piece.to.x, piece.to.y, piece.to.z - height(piece.to.x, piece.to.y)};
    // A move across at the height a copied return home left goes out as written, the
    // input's own Z.
    atCopiedHeight = atCopiedHeight && std::abs(piece.from.z - piece.to.z) < kSamePoint;
    bool onInput = false;
    const std::size_t ahead = nextReal(i);
    for (std::size_t k : {ahead, ahead < input.size() ? nextReal(ahead + 1) : ahead}) {
      onInput = onInput || (k < input.size() && DistanceToPiece(piece.to, input[k]) <= tolerance);
    }
    if (atCopiedHeight && onInput) {
      bare = piece.to;
    } else {
      atCopiedHeight = false;
    }
    // A feed from where rs274 assumes the tool before the program gave X and Y (0, 0) has
    // no known surface under it: it may clear the highest probed point instead, as a
    // rapid does.
    const bool beforeXY = !xyGiven && piece.from.x == 0.0 && piece.from.y == 0.0;
    const std::size_t here = nextReal(i);
    for (std::size_t k : {here, here < input.size() ? nextReal(here + 1) : here}) {
      const PathPoint raised{piece.to.x, piece.to.y, piece.to.z - rapidOffset};
      if (beforeXY && k < input.size() && DistanceToPiece(bare, input[k]) > tolerance &&
          DistanceToPiece(raised, input[k]) <= tolerance) {
        bare = raised;
        break;
      }
    }
    // Forward along the input's feed pieces until one holds the point; a whole input move
    // may only be passed once the output has reached its end.
    i = nextReal(i);
    while (true) {
      if (i >= input.size()) return fail(piece, "the input has no more moves");
      const PathPiece& in = input[i];
      if (in.rapid) return fail(piece, "a feed where the input has a rapid to " + Text(in.to));
      const std::size_t next = nextReal(i + 1);
      if (DistanceToPiece(bare, in) <= tolerance + in.slack) {
        // Where the path doubles back, a point near the turn lies on this piece and on
        // the next move (on any of its pieces: an arc's first may be shorter than the
        // output's step): once the output has reached this piece's end, it belongs to
        // the next move.
        bool onNext = false;
        for (std::size_t k = next;
             k < input.size() && !input[k].rapid && input[k].move == input[next].move && !onNext;
             k = nextReal(k + 1)) {
          onNext = DistanceToPiece(bare, input[k]) <= tolerance + input[k].slack;
        }
        if (!onNext || Distance(reached, in.to) > tolerance) break;
        i = next;
        continue;
      }
      const bool sameMove = next < input.size() && input[next].move == in.move;
      if (!sameMove && Distance(reached, in.to) > tolerance) {
        return fail(piece, "off the input's path (input move to " + Text(in.to) +
                               ", surface taken off " + Text(bare) + ")");
      }
      i = next;
    }
    // The chord between the two points stays within the tolerance too: its middle, in X
    // and Y, lies near the input's pieces it spans.
    const PathPoint middle{(reached.x + bare.x) / 2, (reached.y + bare.y) / 2, 0.0};
    double nearest = 1e300;
    for (std::size_t k = matched; k <= i; ++k) {
      PathPiece flat = input[k];
      flat.from.z = flat.to.z = 0.0;
      nearest = std::min(nearest, DistanceToPiece(middle, flat) - flat.slack);
    }
    if (nearest > tolerance) {
      return fail(piece, "its chord departs from the input's path by " + std::to_string(nearest));
    }
    reached = bare;
    xyGiven = xyGiven || bare.x != 0.0 || bare.y != 0.0;
    matched = i;
  }
  for (std::size_t k = i; k < input.size(); ++k) {
    const bool done = !input[k].rapid && Distance(reached, input[k].to) <= tolerance;
    if (!IsZeroLength(input[k]) && !done) {
      result.failure = "the output stops before the input's move to " + Text(input[k].to);
      return result;
    }
  }
  for (const PathPiece& piece : input) {
    if (!IsZeroLength(piece)) ++result.inputMoves;
  }
  result.passed = true;
  return result;
}

}  // namespace orvane::testing
