/*
 * Checks the preview's view arithmetic: how button presses change pan, rotation and zoom, how a
 * segment header frames the picture, and which grid lines and projection follow. The functions
 * under test change a ViewState in place, so a second press starts from what the first left.
 * Framing has to come before panning, since the pan step and limits are taken from the extents it
 * stores. The grid and projection functions are judged by their results alone, largely at
 * thresholds and with floats that overflow, stall or are not numbers.
 */
#include "preview/ViewState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Header fields other than the X and Y bounds keep their defaults. FramedView(0, 0, 100, 50) gives
// extents 100 and 50 and a maxExtent of 100, the values panning needs.
ViewState FramedView(float minX, float minY, float maxX, float maxY) {
  ViewState view;
  SegmentHeader header;
  header.minX = minX;
  header.minY = minY;
  header.maxX = maxX;
  header.maxY = maxY;
  FrameHeader(view, header);
  return view;
}

// Records the watched field after each press, so element 0 is the result of the first one. The
// view keeps its changes, and a later call goes on from there.
std::vector<float> Press(ViewState& view, ViewButton button, int times, float ViewState::*watched) {
  std::vector<float> seen;
  for (int i = 0; i < times; ++i) {
    PressViewButton(view, button);
    seen.push_back(view.*watched);
  }
  return seen;
}

std::vector<float> GridLines(float min, float max, int step) {
  std::vector<float> lines;
  ForEachGridLine(min, max, step, [&](float position) { lines.push_back(position); });
  return lines;
}

TEST(ViewStateTest, StartsUnmovedWithoutDotsOrShift) {
  ViewState view;
  EXPECT_FALSE(view.showPoints);
  EXPECT_EQ(view.gridStep, 1);
  EXPECT_EQ(view.panX, 0.0f);
  EXPECT_EQ(view.panY, 0.0f);
  EXPECT_EQ(view.rotateX, 0.0f);
  EXPECT_EQ(view.rotateY, 0.0f);
  EXPECT_EQ(view.zShift, 0.0f);
  EXPECT_EQ(view.maxExtent, 0.0f);
  EXPECT_EQ(view.zoom, 1.0f);
}

TEST(ViewStateTest, PanStepsAFifthOfTheLargerExtentAndStopsPastHalfTheAxisExtent) {
  // 100 wide and 50 high: every step is 20 at zoom 1, the limits are 50 and 25.
  struct Case {
    const char* name;
    ViewButton button;
    float ViewState::*axis;
    // The limit is tested before the step is added, so a press may carry the view past it: on X,
    // -40 is still inside 50 and goes to -60, where the next press does nothing.
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"left", ViewButton::kPanLeft, &ViewState::panX, {-20, -40, -60, -60}},
      {"right", ViewButton::kPanRight, &ViewState::panX, {20, 40, 60, 60}},
      {"up", ViewButton::kPanUp, &ViewState::panY, {20, 40, 40}},
      {"down", ViewButton::kPanDown, &ViewState::panY, {-20, -40, -40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view = FramedView(0, 0, 100, 50);
    EXPECT_EQ(Press(view, c.button, static_cast<int>(c.expected.size()), c.axis), c.expected);
  }
}

// The step is maxExtent / 5 / zoom: 20 / 2 = 10 to the right, then 20 / 0.5 = 40 up.
TEST(ViewStateTest, PanStepShrinksWithTheZoom) {
  ViewState view = FramedView(0, 0, 100, 100);
  view.zoom = 2.0f;
  PressViewButton(view, ViewButton::kPanRight);
  EXPECT_EQ(view.panX, 10.0f);
  view.zoom = 0.5f;
  PressViewButton(view, ViewButton::kPanUp);
  EXPECT_EQ(view.panY, 40.0f);
}

TEST(ViewStateTest, PanAtTheLimitDoesNothingButJustInsideMovesOnceMore) {
  ViewState view = FramedView(0, 0, 100, 100);
  view.panX = -50.0f;
  PressViewButton(view, ViewButton::kPanLeft);
  EXPECT_EQ(view.panX, -50.0f);

  // The nearest float inside the limit still earns a full step of 20. The start is a hair off -50,
  // hence the tolerant comparison.
  view.panX = std::nextafter(-50.0f, 0.0f);
  PressViewButton(view, ViewButton::kPanLeft);
  EXPECT_FLOAT_EQ(view.panX, -70.0f);
}

TEST(ViewStateTest, PanBeforeAnyRedrawMovesNothing) {
  ViewState view;  // maxExtent 0 until a picture was framed
  for (ViewButton button :
       {ViewButton::kPanLeft, ViewButton::kPanRight, ViewButton::kPanUp, ViewButton::kPanDown}) {
    PressViewButton(view, button);
  }
  EXPECT_EQ(view.panX, 0.0f);
  EXPECT_EQ(view.panY, 0.0f);
}

// The 36th press of ten degrees reaches 360, which is stored as 0. Turning left runs through
// negative angles down to -350, and starts here from the 0 that the right turn ended on.
TEST(ViewStateTest, RotationWrapsToZeroAtAWholeTurn) {
  ViewState view;
  std::vector<float> right = Press(view, ViewButton::kRotateRight, 36, &ViewState::rotateY);
  EXPECT_EQ(right[0], 10.0f);
  EXPECT_EQ(right[34], 350.0f);
  EXPECT_EQ(right[35], 0.0f);

  std::vector<float> left = Press(view, ViewButton::kRotateLeft, 36, &ViewState::rotateY);
  EXPECT_EQ(left[0], -10.0f);
  EXPECT_EQ(left[1], -20.0f);
  EXPECT_EQ(left[34], -350.0f);
  EXPECT_EQ(left[35], 0.0f);

  std::vector<float> down = Press(view, ViewButton::kRotateDown, 36, &ViewState::rotateX);
  EXPECT_EQ(down[34], 350.0f);
  EXPECT_EQ(down[35], 0.0f);
}

TEST(ViewStateTest, VerticalRotateButtonsSwapTheirSenseWhileTurnedRound) {
  struct Case {
    float rotateY;
    float upChange;  // what "RU" adds to rotateX; "RD" adds the opposite
  };
  // The sense is reversed while rotateY is between 90 and 270 in size, both ends included,
  // whatever its sign; 80 and 280 keep the normal one.
  const Case cases[] = {{0, -10},   {80, -10},  {90, 10},  {180, 10},  {270, 10},
                        {280, -10}, {-80, -10}, {-90, 10}, {-270, 10}, {-280, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rotateY " + std::to_string(c.rotateY));
    ViewState view;
    view.rotateY = c.rotateY;
    view.rotateX = 20.0f;
    PressViewButton(view, ViewButton::kRotateUp);
    EXPECT_EQ(view.rotateX, 20.0f + c.upChange);
    EXPECT_EQ(view.rotateY, c.rotateY);
    // Two presses down undo the press up and go one step beyond: at rotateY 0, rotateX runs 20,
    // 10, 20, 30, which is 20 - (-10).
    PressViewButton(view, ViewButton::kRotateDown);
    PressViewButton(view, ViewButton::kRotateDown);
    EXPECT_EQ(view.rotateX, 20.0f - c.upChange);
  }
}

// Wrapping sets the angle to 0 and does not keep the remainder: 370 does not become 10, nor -400
// become -40.
TEST(ViewStateTest, EveryButtonButTheRotationResetWrapsAnglesAlreadyOutOfRange) {
  ViewState view;
  view.rotateY = 370.0f;
  view.rotateX = -400.0f;
  PressViewButton(view, ViewButton::kZoomIn);
  EXPECT_EQ(view.rotateY, 0.0f);
  EXPECT_EQ(view.rotateX, 0.0f);

  view.rotateY = 355.0f;  // inside the range: stays
  PressViewButton(view, ViewButton::kPanCentre);
  EXPECT_EQ(view.rotateY, 355.0f);
}

// Zoom moves by 0.25, which float holds exactly, so exact comparison works. From 0.5, 200 presses
// add 50 and give 50.5.
TEST(ViewStateTest, ZoomOutStopsAtOneHalfAndZoomInHasNoCeiling) {
  ViewState view;
  EXPECT_EQ(Press(view, ViewButton::kZoomOut, 4, &ViewState::zoom),
            (std::vector<float>{0.75f, 0.5f, 0.5f, 0.5f}));
  std::vector<float> in = Press(view, ViewButton::kZoomIn, 200, &ViewState::zoom);
  EXPECT_EQ(in.back(), 50.5f);
}

TEST(ViewStateTest, ResetsChangeOnlyTheirOwnPartOfTheView) {
  ViewState view = FramedView(0, 0, 100, 100);
  view.panX = 20.0f;
  view.panY = -20.0f;
  view.rotateY = 30.0f;
  view.rotateX = 40.0f;
  view.zoom = 2.0f;

  // Each reset works on its own copy, so that it is judged from the same moved, turned and zoomed
  // view.
  ViewState zoomReset = view;
  PressViewButton(zoomReset, ViewButton::kZoomReset);
  EXPECT_EQ(zoomReset.zoom, 1.0f);
  EXPECT_EQ(zoomReset.panX, 20.0f);
  EXPECT_EQ(zoomReset.rotateY, 30.0f);

  ViewState centre = view;
  PressViewButton(centre, ViewButton::kPanCentre);
  EXPECT_EQ(centre.panX, 0.0f);
  EXPECT_EQ(centre.panY, 0.0f);
  EXPECT_EQ(centre.rotateX, 40.0f);
  EXPECT_EQ(centre.zoom, 2.0f);

  ViewState rotationReset = view;
  PressViewButton(rotationReset, ViewButton::kRotateReset);
  EXPECT_EQ(rotationReset.rotateY, 0.0f);
  EXPECT_EQ(rotationReset.rotateX, 0.0f);
  EXPECT_EQ(rotationReset.panX, 20.0f);
  EXPECT_EQ(rotationReset.zoom, 2.0f);
}

TEST(ViewStateTest, MapDataShowsDotsShiftedByTheCalibrationAndTheOthersClearThem) {
  ViewState view;
  SelectViewMode(view, ViewMode::kMapData, 0.1);
  EXPECT_TRUE(view.showPoints);
  EXPECT_EQ(view.zShift, 0.1f);  // the calibration rounded to single precision
  EXPECT_EQ(SegmentFileFor(ViewMode::kMapData), "DRAWMD.TMP");

  SelectViewMode(view, ViewMode::kOriginal, 0.1);
  EXPECT_FALSE(view.showPoints);
  EXPECT_EQ(view.zShift, 0.0f);
  EXPECT_EQ(SegmentFileFor(ViewMode::kOriginal), "DRAWOG.TMP");

  // Map data is selected again so that kModified has dots and a shift of -2.5 to clear.
  SelectViewMode(view, ViewMode::kMapData, -2.5);
  SelectViewMode(view, ViewMode::kModified, -2.5);
  EXPECT_FALSE(view.showPoints);
  EXPECT_EQ(view.zShift, 0.0f);
  EXPECT_EQ(SegmentFileFor(ViewMode::kModified), "DRAWNG.TMP");
}

TEST(ViewStateTest, ModesLeavePanRotationAndZoomAlone) {
  ViewState view;
  view.panX = 3.0f;
  view.rotateY = 20.0f;
  view.zoom = 1.5f;
  SelectViewMode(view, ViewMode::kMapData, 1.0);
  EXPECT_EQ(view.panX, 3.0f);
  EXPECT_EQ(view.rotateY, 20.0f);
  EXPECT_EQ(view.zoom, 1.5f);
}

TEST(ViewStateTest, FramingTakesExtentsFromTheHeaderWhicheverWayRoundItIs) {
  // Extents are sizes, not signed differences: 10 - 40 counts as 30. A negative maxExtent would
  // turn the pan step round.
  ViewState view = FramedView(40, 30, 10, 5);  // a probe area given from high to low
  EXPECT_EQ(view.extentX, 30.0f);
  EXPECT_EQ(view.extentY, 25.0f);
  EXPECT_EQ(view.maxExtent, 30.0f);
  EXPECT_EQ(view.gridStep, 1);
}

TEST(ViewStateTest, GridStepGrowsStrictlyAboveOneHundredAndOneThousand) {
  struct Case {
    float maxExtent;
    // A float, because a step such as 1e36 is far beyond int.
    float step;
  };
  const Case cases[] = {
      {0.0f, 1},
      {100.0f, 1},
      {std::nextafter(100.0f, 200.0f), 10},
      {1000.0f, 10},
      {std::nextafter(1000.0f, 2000.0f), 100},
      {100000.0f, 100},  // the last extent at which a step of 100 draws 1,000 lines
      // Above that, the next power of ten that keeps the lines to 1,000 per axis: a stray
      // coordinate of 1e9 once asked for ten million lines and froze the window.
      {std::nextafter(100000.0f, 200000.0f), 1000},
      {1e9f, 1e6f},
      {3e38f, 1e36f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxExtent);
    EXPECT_EQ(GridStepFor(c.maxExtent), c.step);
  }
}

TEST(ViewStateTest, GridLinesStayNearAThousandPerAxisWhateverTheExtent) {
  for (float extent : {1.0f, 999.0f, 123456.0f, 1e8f, 1e9f, 7.5e12f, 3.4e38f}) {
    SCOPED_TRACE(extent);
    int lines = 0;
    // Splitting the extent round zero keeps both ends and their difference finite even for 3.4e38.
    // Extent 123456 gets step 1000 and so about 124 lines; extent 1 gives a single line at -0.5.
    ForEachGridLine(-extent / 2, extent / 2, GridStepFor(extent), [&](float) { ++lines; });
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 1001);  // single-precision sums may add one
  }
}

TEST(ViewStateTest, ANonFiniteExtentIsTakenAsOneUnitSoPanningStaysFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    SegmentHeader header;
    float extentX, extentY;
  };
  // In the second row both ends are finite, but 3e38 - (-3e38) overflows to infinity, so the
  // difference has to be tested and not just the ends.
  const Case cases[] = {
      {"infinite X", {-inf, 0, 0, inf, 20, 0}, 1, 20},
      {"X beyond float", {-3e38f, 0, 0, 3e38f, 5, 0}, 1, 5},
      {"not a number", {nan, nan, 0, nan, nan, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view;
    FrameHeader(view, c.header);
    EXPECT_EQ(view.extentX, c.extentX);
    EXPECT_EQ(view.extentY, c.extentY);
    // Before, the pan step was infinite and then NaN, and every file drawn after it too.
    for (ViewButton button : {ViewButton::kPanLeft, ViewButton::kPanLeft, ViewButton::kPanUp}) {
      PressViewButton(view, button);
    }
    EXPECT_TRUE(std::isfinite(view.panX));
    EXPECT_TRUE(std::isfinite(view.panY));
    // A fallback extent of 0 would pass the two finite checks but leave a view that cannot be
    // panned.
    EXPECT_NE(view.panX, 0.0f);
  }
  // Adding opposite infinities gives NaN, so the centre needs a fallback of 0 here.
  EXPECT_EQ(FrameCentre(-inf, inf), 0.0f);
  EXPECT_EQ(FrameCentre(10, 30), 20.0f);
}

TEST(ViewStateTest, ProjectionFramesTheLargerExtentWithRoomToSpare) {
  // Half the height is extent / 1.95, so 100 units stand in a volume about 102.6 high; the aspect
  // of 2 makes it about 205.1 wide.
  OrthoVolume volume = ProjectionFor(100.0f, 2.0f);
  EXPECT_DOUBLE_EQ(volume.left, -200.0 / 1.95);
  EXPECT_DOUBLE_EQ(volume.right, 200.0 / 1.95);
  EXPECT_DOUBLE_EQ(volume.bottom, -100.0 / 1.95);
  EXPECT_DOUBLE_EQ(volume.top, 100.0 / 1.95);
  EXPECT_EQ(volume.zNear, 0.1);
  EXPECT_EQ(volume.zFar, 100000.0);
}

TEST(ViewStateTest, AnEmptyAreaStillGivesAVolumeOfSomeSize) {
  for (float extent :
       {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(extent);
    // The window has no height either, so a plain width / height would be infinite and spoil left
    // and right.
    OrthoVolume volume = ProjectionFor(extent, AspectOf(300, 0));
    EXPECT_TRUE(std::isfinite(volume.left) && std::isfinite(volume.top));
    EXPECT_LT(volume.left, volume.right);
    EXPECT_LT(volume.bottom, volume.top);
  }
}

TEST(ViewStateTest, GridStartsAtTheMinimumAndStopsBeforeTheMaximum) {
  std::vector<float> lines = GridLines(0.0f, 50.0f, 1);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), 0.0f);
  EXPECT_EQ(lines.back(), 49.0f);

  // Lines are counted from the minimum, not snapped to multiples of the step; the next one, 32.5,
  // would be past 30.
  EXPECT_EQ(GridLines(2.5f, 30.0f, 10), (std::vector<float>{2.5f, 12.5f, 22.5f}));
  EXPECT_TRUE(GridLines(50.0f, 0.0f, 1).empty());  // high to low: no lines on this axis
  EXPECT_TRUE(GridLines(7.0f, 7.0f, 1).empty());
}

// Each line is the one before plus the step, rounded to float every time. Computing min + i *
// step, or summing in double, can differ in the last bits, which the exact comparison would show.
TEST(ViewStateTest, GridSumsAreSinglePrecision) {
  std::vector<float> lines = GridLines(0.1f, 5.0f, 1);
  float expected = 0.1f;
  for (float line : lines) {
    EXPECT_EQ(line, expected);
    expected += 1.0f;
  }
}

TEST(ViewStateTest, GridEndsWhereTheStepNoLongerMovesTheCoordinate) {
  struct Case {
    const char* name;
    float min;
    float max;
    int step;
  };
  // Neighbouring floats here are 2, 32 and 256 apart, so adding 1, 10 or 100 rounds back to the
  // same value: 16777216 + 1 stays 16777216. The first line is still drawn, but a loop that waited
  // for the maximum would not end.
  const Case cases[] = {
      {"2^24 with step 1", 16777216.0f, 16777300.0f, 1},
      {"2^28 with step 10", 268435456.0f, 268436000.0f, 10},
      {"2^31 with step 100", 2147483648.0f, 2147490000.0f, 100},
      {"from minus infinity", -std::numeric_limits<float>::infinity(), 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GridLines(c.min, c.max, c.step).size(), 1u);
  }
  // NaN compares false with any number, so not even the first line is drawn.
  EXPECT_TRUE(GridLines(std::numeric_limits<float>::quiet_NaN(), 10.0f, 1).empty());
}

}  // namespace
}  // namespace orvane
