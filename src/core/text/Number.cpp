#include "text/Number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace orvane {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sign of the decimal exponent of the number in `number` (which DecimalNumberLength
// accepted), used only to tell overflow from underflow when the conversion is out of
// range: positive when the value is at least 1 in magnitude.
bool IsLargeMagnitude(std::string_view number) {
  std::size_t pos = 0;
  if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) ++pos;
  // Position of the first non-zero digit relative to the decimal point.
  std::int64_t digitExponent = 0;
  bool seenPoint = false;
  bool seenNonZero = false;
  for (; pos < number.size(); ++pos) {
    char c = number[pos];
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (!IsDigit(c)) break;
    if (!seenNonZero) {
      if (c != '0') {
        seenNonZero = true;
        if (!seenPoint) digitExponent = 1;
      } else if (seenPoint) {
        --digitExponent;
      }
    } else if (!seenPoint) {
      ++digitExponent;
    }
  }
  std::int64_t exponent = 0;
  if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < number.size() && (number[pos] == '+' || number[pos] == '-')) {
      negative = number[pos] == '-';
      ++pos;
    }
    for (; pos < number.size() && IsDigit(number[pos]); ++pos) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[pos] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return digitExponent + exponent > 0;
}

}  // namespace

std::size_t PlainDecimalLength(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    ++pos;
    ++digits;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      ++pos;
      ++digits;
    }
  }
  return digits == 0 ? 0 : pos;
}

std::size_t DecimalNumberLength(std::string_view text) {
  std::size_t pos = PlainDecimalLength(text);
  if (pos == 0) return 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t exponentPos = pos + 1;
    if (exponentPos < text.size() && (text[exponentPos] == '+' || text[exponentPos] == '-')) {
      ++exponentPos;
    }
    if (exponentPos < text.size() && IsDigit(text[exponentPos])) {
      while (exponentPos < text.size() && IsDigit(text[exponentPos])) ++exponentPos;
      pos = exponentPos;
    }
  }
  return pos;
}

double ParseDecimal(std::string_view text, std::size_t* consumed) {
  std::size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  std::string_view rest = text.substr(start);
  std::size_t length = DecimalNumberLength(rest);
  if (consumed != nullptr) *consumed = length == 0 ? 0 : start + length;
  if (length == 0) return 0.0;

  std::string_view number = rest.substr(0, length);
  bool negative = number[0] == '-';
  // from_chars takes no leading '+'.
  std::string_view unsignedNumber = (number[0] == '+' || negative) ? number.substr(1) : number;
  double value = 0.0;
  auto result =
      std::from_chars(unsignedNumber.data(), unsignedNumber.data() + unsignedNumber.size(), value,
                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = IsLargeMagnitude(unsignedNumber) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::int32_t ParseInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) {
    value = std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

void AppendFixed(std::string& out, double value, int decimals) {
  // Large enough for the longest double in fixed notation (309 integer digits), a sign,
  // a point and the decimals.
  char buffer[400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  out.append(buffer, result.ptr);
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

void AppendInteger(std::string& out, std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::optional<double> ParseWholeNumber(std::string_view text) {
  if (text.empty() || DecimalNumberLength(text) != text.size()) return std::nullopt;
  return ParseDecimal(text);
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text, std::size_t count) {
  std::vector<double> values;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<double> value = ParseWholeNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

}  // namespace orvane
