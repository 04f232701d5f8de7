// Dialog units: the dialog's layout is given in quarters of the font's average character
// width and eighths of its height, so it keeps its proportions with any font and screen.
// The conversion rounds as the Windows dialog manager does, for which the layout was made.
#pragma once

#include <string_view>

namespace orvane::app {

// The 52 letters whose average width is the horizontal base unit.
inline constexpr std::string_view kBaseUnitSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct BaseUnits {
  int x = 0;  // pixels per four horizontal dialog units
  int y = 0;  // pixels per eight vertical dialog units
};

// From the width of kBaseUnitSample and the font's height (ascent plus descent), both in
// pixels: the average width rounded half up, as the dialog manager computes it.
BaseUnits BaseUnitsFromMetrics(int sampleWidth, int fontHeight);

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// a * b / c rounded to the nearest integer, halves away from zero, as Windows' MulDiv.
int MulDiv(int a, int b, int c);

// A control of the dialog's template: position and size converted each on its own.
DialogRect MapControlRect(const DialogRect& units, const BaseUnits& base);

// A rectangle given by its corners, as the preview's is: the corners are converted, so
// its size may differ by a pixel from that of a control of the same size.
DialogRect MapDialogRect(int left, int top, int right, int bottom, const BaseUnits& base);

}  // namespace orvane::app
