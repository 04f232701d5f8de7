// How far a number in a map file may lie from the value it stands for, as each format
// writes its numbers: what tells a grid point from a point off the grid when a file is
// read, and what "the same map" means when a map is written and read back.
#pragma once

#include <string>

#include "maps/GridMap.h"
#include "maps/MapNumbers.h"

namespace orvane {

enum class RoundingKind {
  kExact,        // every digit of the double (Java, JavaScript, .NET, Qt's 17 digits)
  kDecimals,     // a fixed number of decimals (C's %f: six)
  kSignificant,  // a number of significant digits (C's %g: six)
  kAsWritten,    // unknown: the decimals each number was written with
};

struct NumberRounding {
  RoundingKind kind = RoundingKind::kExact;
  int digits = 0;  // decimals, or significant digits
};

// One unit in the last digit a number was written with: twice the most its rounding
// moved it. 0 for kExact.
double LastDigitUnit(const NumberRounding& rounding, const WrittenNumber& number);
double LastDigitUnit(const NumberRounding& rounding, double value);

// What doubles lose in the sums of a writer that prints every digit (x0 + i * step):
// a billionth of the size of the numbers involved.
double ArithmeticNoise(double size);

// How a format as Orvane writes it rounds the grid's coordinates and its heights.
struct WrittenRounding {
  NumberRounding coordinates;
  NumberRounding heights;
};
WrittenRounding WrittenRoundingOf(MapFormat format);

// Where `actual` differs from `expected` by more than `rounding` allows (the axes' ends,
// counts, which points were probed, each height), in words; empty when it does not.
// Units, source and zero are not compared.
std::string MapDifference(const GridMap& expected, const GridMap& actual,
                          const WrittenRounding& rounding);

}  // namespace orvane
