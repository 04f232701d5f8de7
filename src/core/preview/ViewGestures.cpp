#include "preview/ViewGestures.h"

#include <algorithm>
#include <cmath>

#include "geom/Turn.h"

namespace orvane {
namespace {

constexpr double kFrameDivisor = 1.95;     // as the projection: the extent fills 1.95 / 2
constexpr double kWheelNotch = 120.0;      // eighths of a degree per notch of a wheel
constexpr float kTurnedRoundFrom = 90.0f;  // as the vertical rotate buttons judge it
constexpr float kTurnedRoundTo = 270.0f;

// Model units (before the zoom) per pixel of the view's height.
double UnitsPerPixel(const ViewState& view, int viewHeight) {
  const double height = viewHeight > 0 ? viewHeight : 1;
  return 2.0 * FramedExtent(view.maxExtent) / kFrameDivisor / height;
}

bool IsTurnedRound(float rotateY) {
  const float a = std::fabs(rotateY);
  return a >= kTurnedRoundFrom && a <= kTurnedRoundTo;
}

// Keeps an angle within a turn either way, without a jump: a drag turns smoothly on.
float WithinATurn(float angle) { return std::fmod(angle, kDegreesPerTurn); }

// Sets `value` only when the result is a finite number, so that no gesture can leave
// the view unable to draw.
void SetIfFinite(float& value, double result) {
  if (std::isfinite(result) && std::fabs(result) < 3.0e38) value = static_cast<float>(result);
}

}  // namespace

void RotateByDrag(ViewState& view, float dx, float dy) {
  const float sense = IsTurnedRound(view.rotateY) ? -1.0f : 1.0f;
  SetIfFinite(view.rotateY, WithinATurn(view.rotateY + dx * kDragDegreesPerPixel));
  SetIfFinite(view.rotateX, WithinATurn(view.rotateX + sense * dy * kDragDegreesPerPixel));
}

void PanByDrag(ViewState& view, float dx, float dy, int viewHeight) {
  const double step = UnitsPerPixel(view, viewHeight) / static_cast<double>(view.zoom);
  SetIfFinite(view.panX, static_cast<double>(view.panX) + static_cast<double>(dx) * step);
  SetIfFinite(view.panY, static_cast<double>(view.panY) - static_cast<double>(dy) * step);
}

void ZoomAt(ViewState& view, float factor, float x, float y, int viewWidth, int viewHeight) {
  const float zoom = std::clamp(view.zoom * factor, kSmallestWheelZoom, kLargestWheelZoom);
  if (!(zoom > 0.0f) || zoom == view.zoom) return;
  // The pointer's place on screen, in model units from the centre of the view:
  // (rotated point + pan) * zoom. Keeping it while the zoom changes moves the pan by
  // that place times the change of 1 / zoom.
  const double units = UnitsPerPixel(view, viewHeight);
  const double sx = (static_cast<double>(x) - viewWidth / 2.0) * units;
  const double sy = (viewHeight / 2.0 - static_cast<double>(y)) * units;
  const double change = 1.0 / static_cast<double>(zoom) - 1.0 / static_cast<double>(view.zoom);
  SetIfFinite(view.panX, static_cast<double>(view.panX) + sx * change);
  SetIfFinite(view.panY, static_cast<double>(view.panY) + sy * change);
  view.zoom = zoom;
}

float WheelZoomFactor(int angleDelta) {
  return static_cast<float>(std::pow(static_cast<double>(kWheelZoomPerNotch),
                                     static_cast<double>(angleDelta) / kWheelNotch));
}

void FrameWholeToolpath(ViewState& view) {
  view.panX = 0.0f;
  view.panY = 0.0f;
  view.zoom = 1.0f;
}

}  // namespace orvane
