// Where the preview looks from and what it marks: the pan, rotation and zoom that the
// view buttons change, the probe-point mode, and the framing each redraw takes from the
// loaded file's header. Kept free of OpenGL so that the buttons can be tested alone.
#pragma once

#include <string_view>

#include "preview/SegmentFile.h"

namespace orvane {

struct ViewState {
  bool showPoints = false;  // also mark every record's second point with a dot
  float gridStep = 1.0f;    // spacing of the reference grid; set at every redraw
  float panX = 0.0f;        // along screen X, in model units before the zoom
  float panY = 0.0f;
  float rotateY = 0.0f;    // degrees about the Y axis
  float rotateX = 0.0f;    // degrees about the X axis
  float zShift = 0.0f;     // subtracted from every record's second Z when drawing
  float extentX = 0.0f;    // |maxX - minX| of the header last drawn
  float extentY = 0.0f;    // |maxY - minY|
  float maxExtent = 0.0f;  // the larger of the two
  float zoom = 1.0f;       // scale of the picture in screen X and Y
};

// The pan, rotate and zoom buttons, in the order of the dialog's controls.
enum class ViewButton {
  kPanLeft,
  kPanRight,
  kPanUp,
  kPanDown,
  kPanCentre,
  kRotateLeft,
  kRotateRight,
  kRotateUp,
  kRotateDown,
  kRotateReset,
  kZoomIn,
  kZoomOut,
  kZoomReset,
};

// One press: the change of the button, then (except for the rotation reset) both angles
// wrapped to 0 once they reach a whole turn. The caller repaints.
void PressViewButton(ViewState& view, ViewButton button);

// The three pictures the mode buttons choose between.
enum class ViewMode { kOriginal, kMapData, kModified };

// The segment file in the program folder that `mode` shows.
std::string_view SegmentFileFor(ViewMode mode);

// Dots and Z shift for `mode`: the probe points are drawn with dots and moved down by the
// calibration that Run added to their heights. The caller then loads SegmentFileFor(mode).
void SelectViewMode(ViewState& view, ViewMode mode, double probeCalibration);

// What every redraw derives from the header before it draws: the extents and the step
// of the reference grid. An extent that is not a finite number (a header of infinities,
// or two of them far apart) is taken as one unit, so that the pan step stays finite.
void FrameHeader(ViewState& view, const SegmentHeader& header);

// 100 above an extent of 1000, 10 above 100, else 1; and where even 100 would draw more
// than kMaxGridLines lines along an axis, the next power of ten that does not. A stray
// coordinate of 1e9 in a program would otherwise ask for ten million lines per repaint.
float GridStepFor(float maxExtent);
inline constexpr float kMaxGridLines = 1000.0f;

// The point (cx, cy) the picture turns about: the centre of the header's X/Y area, or 0
// on an axis where that is not a finite number.
float FrameCentre(float min, float max);

// Distance from the eye to the plane Z = 0 through the centre of the picture, and the
// clipping planes of the orthographic volume.
inline constexpr float kEyeDistance = 200.0f;
inline constexpr double kNearPlane = 0.1;
inline constexpr double kFarPlane = 100000.0;

struct OrthoVolume {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  double zNear = kNearPlane;
  double zFar = kFarPlane;
};

// The orthographic volume: the larger extent fills 1.95 / 2 of the view's height. A
// header with empty X and Y ranges (maxExtent 0) would give a volume of no size, which
// OpenGL refuses; it is framed as an extent of one unit so that its records still show.
OrthoVolume ProjectionFor(float maxExtent, float aspect);

// The extent the volume is built on: maxExtent, or one unit where that has no size.
double FramedExtent(float maxExtent);

// Width over height of the view; a view of no height counts as square.
float AspectOf(int width, int height);

// Calls `line(position)` for each reference grid line along one axis: `min`, then `min` +
// `step`, each sum in single precision, while below `max`. Stops where adding the step
// no longer moves the coordinate (from 2^24 with a step of 1), so it always ends; keeps
// nothing, so a header framing a huge area costs time but no memory.
template <typename LineFn>
void ForEachGridLine(float min, float max, float step, LineFn&& line) {
  const float stepValue = step;
  for (float position = min; position < max;) {
    line(position);
    const float next = position + stepValue;
    if (!(next > position)) break;
    position = next;
  }
}

}  // namespace orvane
