// The mouse in the preview, added to the view buttons: a drag turns or moves the
// picture, the wheel zooms about the pointer, a double-click frames the whole toolpath
// again. Positions and movements are in the view's pixels, y growing downwards.
#pragma once

#include "preview/ViewState.h"

namespace orvane {

// Degrees the picture turns per pixel dragged.
inline constexpr float kDragDegreesPerPixel = 0.5f;
// The wheel: one notch (120 eighths of a degree) zooms by this factor; the zoom stays
// between the smallest the buttons reach and a largest that keeps the picture finite.
inline constexpr float kWheelZoomPerNotch = 1.25f;
inline constexpr float kSmallestWheelZoom = 0.5f;
inline constexpr float kLargestWheelZoom = 100000.0f;

// A drag to the right turns as "RR" does, downwards as "RD" does, in proportion.
void RotateByDrag(ViewState& view, float dx, float dy);

// The picture follows the pointer: what was under it stays under it.
void PanByDrag(ViewState& view, float dx, float dy, int viewHeight);

// Zooms by `factor` so that the point under (x, y) stays where it is.
void ZoomAt(ViewState& view, float factor, float x, float y, int viewWidth, int viewHeight);

// The zoom factor of a wheel turn of `angleDelta` eighths of a degree.
float WheelZoomFactor(int angleDelta);

// Back to the framing of a fresh view (no pan, zoom 1); the rotation stays.
void FrameWholeToolpath(ViewState& view);

}  // namespace orvane
