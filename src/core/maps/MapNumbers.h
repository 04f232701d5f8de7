// Numbers as the map formats write them, read and written without the locale: each
// tool writes its numbers its own way (C's %f and %g, Java's and JavaScript's shortest
// digits, .NET's), and a file written for a tool should look like the ones it writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// A number as a file wrote it: its value and the place of its last digit.
struct WrittenNumber {
  double value = 0.0;
  // Digits after the decimal point, the exponent taken in: 2 for "13.75", 0 for "25",
  // 5 for "1.0E-4", -3 for "2e3".
  int decimals = 0;
};

// `field`, when it is one decimal number and nothing else (no blanks, no "nan"); its
// value may be infinite when it is too large for a double.
std::optional<WrittenNumber> ReadWrittenNumber(std::string_view field);

// `value` as a refusal shows a coordinate or a distance: plain, up to nine decimals,
// without trailing zeros ("0.0000015", "12.55", "1000").
void AppendShown(std::string& out, double value);
std::string Shown(double value);

// The fewest digits that read back as the same double, plain or with an exponent
// whichever is shorter ("0.1", "1e-05"); zero as "0".
void AppendShortest(std::string& out, double value);

// printf's "%.<significant>g" in the C locale: Python's "{:g}" (6 digits) and Qt's
// number(value, 'g', 17).
void AppendGeneral(std::string& out, double value, int significant);

// Java's Double.toString: the fewest digits, with at least one after the point, plain
// from 0.001 up to 10^7 ("100.0", "0.001"), else "1.0E-4", "1.5E10"; zero as "0.0".
void AppendJavaDouble(std::string& out, double value);

// JavaScript's Number.prototype.toString: the fewest digits, plain from 10^-6 up to
// 10^21 ("25", "13.75"), else "1e-7", "1.5e+21"; zero as "0".
void AppendJavaScriptNumber(std::string& out, double value);

// .NET's double.ToString() with the invariant culture: the fewest digits, plain from
// 10^-4 up to 10^15, else "1E-05", "1.5E+15"; zero as "0".
void AppendDotNetDouble(std::string& out, double value);

}  // namespace orvane
