#include "maps/MapNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/Number.h"

namespace orvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A finite double's shortest digits: value = 0.d1d2...dn x 10^(exponent + 1), that is
// d1.d2...dn x 10^exponent, without trailing zeros; "0" with exponent 0 for zero.
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Digits ShortestDigits(double value) {
  Digits result;
  if (value == 0.0) {
    result.digits = "0";
    return result;
  }
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  std::size_t at = 0;
  if (text[at] == '-') {
    result.negative = true;
    ++at;
  }
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (IsDigit(text[at])) result.digits += text[at];
  }
  // to_chars writes "e+02", "e-07": at least two exponent digits, always signed.
  result.exponent = ParseInteger(text.substr(at + 1));
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// d1d2...dn as a plain decimal: "123.45", "0.00123", "1200" (`pointZero` adds ".0" to a
// whole number).
void AppendPlain(std::string& out, const Digits& d, bool pointZero) {
  if (d.negative) out += '-';
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return;
  }
  if (count <= d.exponent + 1) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exponent + 1 - count), '0');
    if (pointZero) out += ".0";
    return;
  }
  out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
  out += '.';
  out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
}

// d1.d2...dn, then the exponent: `mark` and its sign and digits as each language writes
// them.
void AppendMantissa(std::string& out, const Digits& d, bool pointZero) {
  if (d.negative) out += '-';
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  } else if (pointZero) {
    out += ".0";
  }
}

void AppendNonFinite(std::string& out, double value) {
  // No writer is given one (readers refuse them); written so that reading it back fails.
  out += std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
}

}  // namespace

std::optional<WrittenNumber> ReadWrittenNumber(std::string_view field) {
  const std::optional<double> value = ParseWholeNumber(field);
  if (!value) return std::nullopt;
  WrittenNumber number{*value, 0};
  const std::size_t point = field.find('.');
  const std::size_t mark = field.find_first_of("eE");
  if (point != std::string_view::npos) {
    const std::size_t end = mark == std::string_view::npos ? field.size() : mark;
    number.decimals = static_cast<int>(end - point - 1);
  }
  if (mark != std::string_view::npos) {
    // Clamped: an exponent beyond a double's makes an infinite or zero value anyway.
    const std::int32_t exponent = std::clamp(ParseInteger(field.substr(mark + 1)), -400, 400);
    number.decimals -= exponent;
  }
  return number;
}

void AppendShown(std::string& out, double value) {
  constexpr int kRefusalDecimals = 9;  // below a nanometre nothing in a map matters
  std::string text = FormatFixed(value, kRefusalDecimals);
  if (!std::isfinite(value)) {
    out += text;
    return;
  }
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  out += text;
}

std::string Shown(double value) {
  std::string text;
  AppendShown(text, value);
  return text;
}

void AppendShortest(std::string& out, double value) {
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

void AppendGeneral(std::string& out, double value, int significant) {
  if (value == 0.0) value = 0.0;
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
  out.append(buffer, written.ptr);
}

void AppendJavaDouble(std::string& out, double value) {
  if (!std::isfinite(value)) return AppendNonFinite(out, value);
  const Digits d = ShortestDigits(value);
  if (d.exponent >= -3 && d.exponent < 7) {
    AppendPlain(out, d, true);
    return;
  }
  AppendMantissa(out, d, true);
  out += 'E';
  AppendInteger(out, d.exponent);
}

void AppendJavaScriptNumber(std::string& out, double value) {
  if (!std::isfinite(value)) return AppendNonFinite(out, value);
  const Digits d = ShortestDigits(value);
  if (d.exponent >= -6 && d.exponent < 21) {
    AppendPlain(out, d, false);
    return;
  }
  AppendMantissa(out, d, false);
  out += d.exponent < 0 ? "e-" : "e+";
  AppendInteger(out, d.exponent < 0 ? -d.exponent : d.exponent);
}

void AppendDotNetDouble(std::string& out, double value) {
  if (!std::isfinite(value)) return AppendNonFinite(out, value);
  const Digits d = ShortestDigits(value);
  if (d.exponent >= -4 && d.exponent < 15) {
    AppendPlain(out, d, false);
    return;
  }
  AppendMantissa(out, d, false);
  out += d.exponent < 0 ? "E-" : "E+";
  const int exponent = d.exponent < 0 ? -d.exponent : d.exponent;
  if (exponent < 10) out += '0';
  AppendInteger(out, exponent);
}

}  // namespace orvane
