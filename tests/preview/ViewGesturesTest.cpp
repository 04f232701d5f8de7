#include "preview/ViewGestures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {
namespace {

constexpr int kWidth = 465;
constexpr int kHeight = 334;

// A view framing 0..40 by 0..30: 40 units fill 1.95 / 2 of the height.
ViewState FramedView() {
  ViewState view;
  FrameHeader(view, SegmentHeader{0, 0, 0, 40, 30, 0});
  return view;
}

// Where the preview draws a point that sits `p` model units from the centre of the
// picture (no rotation), in pixels from the view's top-left corner.
double ScreenX(const ViewState& view, double p) {
  const double unitsPerPixel = 2.0 * 40.0 / 1.95 / kHeight;
  return kWidth / 2.0 + (p + double{view.panX}) * double{view.zoom} / unitsPerPixel;
}
double ScreenY(const ViewState& view, double p) {
  const double unitsPerPixel = 2.0 * 40.0 / 1.95 / kHeight;
  return kHeight / 2.0 - (p + double{view.panY}) * double{view.zoom} / unitsPerPixel;
}

TEST(ViewGesturesTest, DraggingTurnsAsTheRotateButtonsDoInProportion) {
  ViewState view = FramedView();
  RotateByDrag(view, 20, 40);  // right and down: "RR" and "RD"
  EXPECT_EQ(view.rotateY, 10.0f);
  EXPECT_EQ(view.rotateX, 20.0f);

  // Turned round, down tilts the other way, as "RD" does then.
  view.rotateY = 180.0f;
  view.rotateX = 0.0f;
  RotateByDrag(view, 0, 40);
  EXPECT_EQ(view.rotateX, -20.0f);

  // Past a whole turn the angle goes on smoothly instead of jumping back to 0.
  view.rotateY = 350.0f;
  RotateByDrag(view, 40, 0);
  EXPECT_EQ(view.rotateY, 10.0f);
}

TEST(ViewGesturesTest, APanDragKeepsThePointUnderThePointerWhateverTheZoom) {
  for (float zoom : {0.5f, 1.0f, 3.0f}) {
    SCOPED_TRACE(zoom);
    ViewState view = FramedView();
    view.zoom = zoom;
    const double beforeX = ScreenX(view, 5.0);
    const double beforeY = ScreenY(view, -3.0);
    PanByDrag(view, 37, -12, kHeight);
    EXPECT_NEAR(ScreenX(view, 5.0), beforeX + 37, 1e-3);
    EXPECT_NEAR(ScreenY(view, -3.0), beforeY - 12, 1e-3);
  }
}

TEST(ViewGesturesTest, TheWheelZoomsAboutThePointer) {
  ViewState view = FramedView();
  view.panX = 2.0f;
  // The model point under the pointer at (100, 80) before and after two notches in.
  const double unitsPerPixel = 2.0 * 40.0 / 1.95 / kHeight;
  const double modelX =
      (100 - kWidth / 2.0) * unitsPerPixel / double{view.zoom} - double{view.panX};
  const double modelY =
      (kHeight / 2.0 - 80) * unitsPerPixel / double{view.zoom} - double{view.panY};
  ZoomAt(view, WheelZoomFactor(240), 100, 80, kWidth, kHeight);
  EXPECT_FLOAT_EQ(view.zoom, 1.5625f);
  EXPECT_NEAR(ScreenX(view, modelX), 100, 1e-3);
  EXPECT_NEAR(ScreenY(view, modelY), 80, 1e-3);

  // Zooming at the centre of the view leaves the pan alone; the zoom has its limits.
  const float panX = view.panX;
  ZoomAt(view, 0.01f, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight);
  EXPECT_EQ(view.zoom, kSmallestWheelZoom);
  EXPECT_EQ(view.panX, panX);
  ZoomAt(view, 1e9f, 0, 0, kWidth, kHeight);
  EXPECT_EQ(view.zoom, kLargestWheelZoom);
  EXPECT_FLOAT_EQ(WheelZoomFactor(-120), 0.8f);
}

TEST(ViewGesturesTest, DoubleClickFramingResetsPanAndZoomButKeepsTheTurn) {
  ViewState view = FramedView();
  view.panX = 4.0f;
  view.panY = -1.0f;
  view.zoom = 2.75f;
  view.rotateX = 30.0f;
  FrameWholeToolpath(view);
  EXPECT_EQ(view.panX, 0.0f);
  EXPECT_EQ(view.panY, 0.0f);
  EXPECT_EQ(view.zoom, 1.0f);
  EXPECT_EQ(view.rotateX, 30.0f);
}

TEST(ViewGesturesTest, NoGestureLeavesTheViewUnableToDraw) {
  ViewState view;
  FrameHeader(view, SegmentHeader{0, 0, 0, 3e38f, 0, 0});
  PanByDrag(view, 1e6f, 1e6f, kHeight);
  ZoomAt(view, 2.0f, 0, 0, kWidth, kHeight);
  RotateByDrag(view, std::numeric_limits<float>::max(), 0);
  for (float value : {view.panX, view.panY, view.zoom, view.rotateX, view.rotateY}) {
    EXPECT_TRUE(std::isfinite(value)) << value;
  }
  PanByDrag(view, 10, 0, 0);  // a view of no height yet
  EXPECT_TRUE(std::isfinite(view.panX));
}

}  // namespace
}  // namespace orvane
