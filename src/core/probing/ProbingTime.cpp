#include "probing/ProbingTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "probing/G38ProbeProgram.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr double kSecondsPerMinute = 60.0;

// Minutes at `feed` per minute, in seconds; nothing for a feed that is no speed.
double Seconds(double distance, double feed) {
  if (!(feed > 0) || !std::isfinite(feed)) return 0.0;
  return distance / feed * kSecondsPerMinute;
}

class TimeModel {
 public:
  explicit TimeModel(const JobSettings& job)
      : job_(job), down_(std::clamp(ApproachHeight(job), 0.0, std::max(job.probeDepth, 0.0))) {}

  void RapidTo(double x, double y) {
    if (placed_) seconds_ += Seconds(std::hypot(x - x_, y - y_), job_.rapidRate);
    placed_ = true;
    x_ = x;
    y_ = y;
  }

  // The touches at the point the probe stands over, from the approach height and back.
  void Touch() {
    if (job_.singleTouch.get()) {
      seconds_ += Seconds(down_, job_.probeFeed);
    } else {
      seconds_ += Seconds(down_, job_.seekFeed) + Seconds(job_.latchDistance, job_.rapidRate) +
                  Seconds(job_.latchDistance, job_.probeFeed);
    }
    seconds_ += Seconds(down_, job_.rapidRate);
  }

  double seconds() const { return seconds_; }

 private:
  const JobSettings& job_;
  const double down_;    // from the approach height to the surface, taken at Z 0
  bool placed_ = false;  // over a point yet: the program starts over its first
  double x_ = 0.0;
  double y_ = 0.0;
  double seconds_ = 0.0;
};

}  // namespace

double EstimateProbingSeconds(const JobSettings& job, std::span<const WalkPoint> points,
                              bool repeatFirst) {
  TimeModel model(job);
  if (points.empty()) return 0.0;
  for (const WalkPoint& point : points) {
    model.RapidTo(point.x, point.y);
    model.Touch();
  }
  if (repeatFirst) {
    model.RapidTo(points.front().x, points.front().y);
    model.Touch();
  }
  model.RapidTo(job.xStart, job.yStart);
  return model.seconds();
}

double EstimateGridProbingSeconds(const JobSettings& job, const ProbeWalk& walk, bool repeatFirst) {
  const GridPoints& points = walk.points();
  if (points.x < kMinGridPoints || points.y < kMinGridPoints) {
    return EstimateProbingSeconds(job, {}, repeatFirst);
  }
  return EstimateProbingSeconds(job, walk.Walk(), repeatFirst);
}

std::string ProbingTimeText(double seconds) {
  const auto whole = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0)));
  std::string text = "about ";
  auto two = [&text](std::int64_t value) {
    if (value < 10) text += '0';
    AppendInteger(text, value);
  };
  if (whole >= 3600) {
    AppendInteger(text, whole / 3600);
    text += " h ";
    two(whole / 60 % 60);
    return text + " min";
  }
  if (whole >= 60) {
    AppendInteger(text, whole / 60);
    text += " min ";
    two(whole % 60);
    return text + " s";
  }
  AppendInteger(text, whole);
  return text + " s";
}

}  // namespace orvane
