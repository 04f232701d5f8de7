// Two map files compared field by field, as a tool reading them would see them: the
// same lines, the same line ends and byte order mark, the same fields between the same
// separators, the words alike and the numbers equal within `tolerance` (and, with
// `sameDecimals`, written with as many decimals).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "maps/MapNumbers.h"
#include "maps/MapText.h"

namespace orvane::testing {

struct LayoutOptions {
  std::string_view separators = " ";  // between the fields of a line
  double tolerance = 0.0;
  bool sameDecimals = false;
  bool sameLineEnds = true;
};

// The line ends of `text` in order: "\r\n", "\n" or "\r" each.
inline std::vector<std::string> LineEnds(std::string_view text) {
  std::vector<std::string> ends;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ends.push_back("\r\n");
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      ends.push_back(std::string(1, text[i]));
    }
  }
  return ends;
}

inline std::vector<std::string_view> LayoutFields(std::string_view line,
                                                  std::string_view separators) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find_first_of(separators, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

inline void ExpectSameLayout(std::string_view expected, std::string_view actual,
                             const LayoutOptions& options) {
  EXPECT_EQ(expected.starts_with(kUtf8ByteOrderMark), actual.starts_with(kUtf8ByteOrderMark));
  if (options.sameLineEnds) {
    EXPECT_EQ(LineEnds(expected), LineEnds(actual));
  }
  const std::vector<TextLine> wanted = SplitLines(expected);
  const std::vector<TextLine> got = SplitLines(actual);
  ASSERT_EQ(wanted.size(), got.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + std::string(got[i].text));
    const auto a = LayoutFields(wanted[i].text, options.separators);
    const auto b = LayoutFields(got[i].text, options.separators);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t f = 0; f < a.size(); ++f) {
      const std::optional<WrittenNumber> x = ReadWrittenNumber(a[f]);
      const std::optional<WrittenNumber> y = ReadWrittenNumber(b[f]);
      if (!x || !y) {
        EXPECT_EQ(a[f], b[f]);
        continue;
      }
      EXPECT_NEAR(x->value, y->value, options.tolerance) << a[f] << " / " << b[f];
      if (options.sameDecimals) {
        EXPECT_EQ(x->decimals, y->decimals) << a[f] << " / " << b[f];
      }
    }
  }
}

}  // namespace orvane::testing
