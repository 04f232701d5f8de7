// Locale-free number reading and writing for G-code, CSV and the settings file.
//
// A desktop program on Linux switches the C library to the user's locale, after
// which "%.4f" may write "1,0000" and atof may read "1,5" as 1. Every number the
// program reads or writes goes through these routines instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Reads a number as the C library's string-to-double conversion does, restricted to
// the decimal form: leading white space skipped, then an optional sign, digits with at
// most one decimal point, and an optional exponent. Reading stops at the first
// character that cannot continue the number; no number gives 0. Hexadecimal, "inf" and
// "nan" are not numbers. A value too large for a double gives an infinity of its sign,
// a value too small gives zero. `consumed`, when given, receives the length of the text
// read, white space included (0 when no number stood there).
double ParseDecimal(std::string_view text, std::size_t* consumed = nullptr);

// Length of the decimal number that starts `text` exactly (no white space skipped):
// optional sign, digits with at most one point and at least one digit, optional
// exponent. 0 when no number starts there.
std::size_t DecimalNumberLength(std::string_view text);

// The same without an exponent, as G-code controllers read a number: "1E2" is the number 1
// and, after it, a word E.
std::size_t PlainDecimalLength(std::string_view text);

// A text that is one decimal number and nothing else; nullopt otherwise.
std::optional<double> ParseWholeNumber(std::string_view text);

// Comma-separated numbers, as the operator types a point ("-200,-150.5,-40"): exactly
// `count` whole numbers, nullopt otherwise.
std::optional<std::vector<double>> ParseNumberList(std::string_view text, std::size_t count);

// Reads an integer as the C library's atoi does: white space skipped, optional sign,
// digits up to the first non-digit; 0 without digits. Saturates at the int32 range.
std::int32_t ParseInteger(std::string_view text);

// Appends `value` with exactly `decimals` digits after the point, as printf's "%.Nf"
// writes it in the C locale.
void AppendFixed(std::string& out, double value, int decimals);
std::string FormatFixed(double value, int decimals);

// Decimals of every number shown to the operator: the dialog's fields ("%.4f"), and the
// numbers in messages and in the status line, so that they read as the fields do.
inline constexpr int kShownDecimals = 4;

// Appends `value` in plain decimal, as printf's "%d" writes it.
void AppendInteger(std::string& out, std::int64_t value);

}  // namespace orvane
