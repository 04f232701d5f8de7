#include "preview/ViewState.h"

#include <cmath>

#include "geom/Turn.h"

namespace orvane {
namespace {

constexpr float kRotateStep = 10.0f;      // degrees per press
constexpr float kZoomStep = 0.25f;        // per press
constexpr float kSmallestZoom = 0.5f;     // "ZO" stops once the zoom is this or below
constexpr float kPanDivisions = 5.0f;     // a pan moves a fifth of the larger extent
constexpr double kFrameDivisor = 1.95;    // the larger extent fills 1.95 / 2 of the view
constexpr double kEmptyExtent = 1.0;      // framing used when the header has no area
constexpr float kNonFiniteExtent = 1.0f;  // an extent too large for a float, as one unit

// While the picture is turned round about Y, the screen's up is the model's down, so the
// vertical rotate buttons swap their sense. The ends of both ranges belong to them.
bool IsTurnedRound(float rotateY) {
  return (rotateY >= 90.0f && rotateY <= 270.0f) || (rotateY >= -270.0f && rotateY <= -90.0f);
}

// An angle a full turn or more either way becomes 0.
float Wrapped(float angle) {
  return (angle <= -kDegreesPerTurn || angle >= kDegreesPerTurn) ? 0.0f : angle;
}

float PanStep(const ViewState& view) { return view.maxExtent / (view.zoom * kPanDivisions); }

// The limits compare against half the extent of the same axis, before the step, so the
// last press that moves may carry the pan past the limit by less than one step.
double HalfOf(float extent) { return static_cast<double>(extent) / 2.0; }

}  // namespace

void PressViewButton(ViewState& view, ViewButton button) {
  switch (button) {
    case ViewButton::kPanLeft:
      if (static_cast<double>(view.panX) > -HalfOf(view.extentX)) view.panX -= PanStep(view);
      break;
    case ViewButton::kPanRight:
      if (static_cast<double>(view.panX) < HalfOf(view.extentX)) view.panX += PanStep(view);
      break;
    case ViewButton::kPanUp:
      if (static_cast<double>(view.panY) < HalfOf(view.extentY)) view.panY += PanStep(view);
      break;
    case ViewButton::kPanDown:
      if (static_cast<double>(view.panY) > -HalfOf(view.extentY)) view.panY -= PanStep(view);
      break;
    case ViewButton::kPanCentre:
      view.panX = 0.0f;
      view.panY = 0.0f;
      break;
    case ViewButton::kRotateLeft:
      view.rotateY -= kRotateStep;
      break;
    case ViewButton::kRotateRight:
      view.rotateY += kRotateStep;
      break;
    case ViewButton::kRotateUp:
      view.rotateX += IsTurnedRound(view.rotateY) ? kRotateStep : -kRotateStep;
      break;
    case ViewButton::kRotateDown:
      view.rotateX += IsTurnedRound(view.rotateY) ? -kRotateStep : kRotateStep;
      break;
    case ViewButton::kRotateReset:
      view.rotateY = 0.0f;
      view.rotateX = 0.0f;
      return;
    case ViewButton::kZoomIn:
      view.zoom += kZoomStep;
      break;
    case ViewButton::kZoomOut:
      if (view.zoom > kSmallestZoom) view.zoom -= kZoomStep;
      break;
    case ViewButton::kZoomReset:
      view.zoom = 1.0f;
      break;
  }
  view.rotateY = Wrapped(view.rotateY);
  view.rotateX = Wrapped(view.rotateX);
}

std::string_view SegmentFileFor(ViewMode mode) {
  switch (mode) {
    case ViewMode::kOriginal:
      return kOriginalSegmentFile;
    case ViewMode::kMapData:
      return kProbeSegmentFile;
    case ViewMode::kModified:
      return kModifiedSegmentFile;
  }
  return kOriginalSegmentFile;
}

void SelectViewMode(ViewState& view, ViewMode mode, double probeCalibration) {
  const bool probePoints = mode == ViewMode::kMapData;
  view.showPoints = probePoints;
  view.zShift = probePoints ? static_cast<float>(probeCalibration) : 0.0f;
}

float GridStepFor(float maxExtent) {
  if (maxExtent > 1000.0f) {
    // Powers of ten as doubles: exact up to 1e22, where a float extent cannot reach.
    double step = 100.0;
    while (static_cast<double>(maxExtent) / step > static_cast<double>(kMaxGridLines)) {
      step *= 10.0;
    }
    return static_cast<float>(step);
  }
  if (maxExtent > 100.0f) return 10.0f;
  return 1.0f;
}

void FrameHeader(ViewState& view, const SegmentHeader& header) {
  auto extent = [](float min, float max) {
    const float size = std::fabs(max - min);
    return std::isfinite(size) ? size : kNonFiniteExtent;
  };
  view.extentX = extent(header.minX, header.maxX);
  view.extentY = extent(header.minY, header.maxY);
  view.maxExtent = view.extentX > view.extentY ? view.extentX : view.extentY;
  view.gridStep = GridStepFor(view.maxExtent);
}

float FrameCentre(float min, float max) {
  const float centre = (min + max) * 0.5f;
  return std::isfinite(centre) ? centre : 0.0f;
}

double FramedExtent(float maxExtent) {
  const bool hasArea = std::isfinite(maxExtent) && maxExtent > 0.0f;
  return hasArea ? static_cast<double>(maxExtent) : kEmptyExtent;
}

OrthoVolume ProjectionFor(float maxExtent, float aspect) {
  const double extent = FramedExtent(maxExtent);
  const double width = static_cast<double>(aspect) * extent;
  OrthoVolume volume;
  volume.left = -width / kFrameDivisor;
  volume.right = width / kFrameDivisor;
  volume.bottom = -extent / kFrameDivisor;
  volume.top = extent / kFrameDivisor;
  return volume;
}

float AspectOf(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace orvane
