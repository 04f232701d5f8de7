// The strict reading as the moves it reports: what it follows, what it copies (and the
// axes that copying leaves unknown), and where it finds the motion word.
#include "gcode/StrictReader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RecordingSink.h"

namespace orvane {
namespace {

using testing::RecordingSink;

std::string Read(const std::string& program, MotionWordSpaces spaces = MotionWordSpaces::kKept) {
  RecordingSink sink;
  StrictReader reader(sink, spaces);
  std::size_t start = 0;
  std::int64_t number = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    end = end == std::string::npos ? program.size() : end + 1;
    reader.ReadLine(std::string_view(program).substr(start, end - start), ++number);
    start = end;
  }
  return sink.text;
}

TEST(StrictReader, ReportsTheMovesOfG0ToG3LinesAndCopiesTheRest) {
  struct Case {
    const char* name;
    const char* program;
    const char* events;
  };
  const Case cases[] = {
      {"axes unknown until given; words other than the coordinates carried",
       "G0 Z5\nG1 X1 Y2 F300 M3\n", "1 G0 ? ? 5\n2 G1 1 2 5 [F300 M3]\n"},
      {"arc centre from I and J, relative to the start", "G0 X1 Y0 Z0\nG3 X0 Y1 I-1\n",
       "1 G0 1 0 0\n2 G3 0 1 0 C 0 0\n"},
      {"a modal move is copied, and the axes it names are unknown afterwards",
       "G0 X0 Y0 Z0\nX5 Y5\nG1 X1\n", "1 G0 0 0 0\n2 COPY copied\n3 G1 1 ? 0\n"},
      {"a line naming no axis is copied without notice", "G0 X0 Y0 Z0\nM3 S100\n",
       "1 G0 0 0 0\n2 COPY\n"},
      {"a parameter is a value only the controller knows", "G0 X0 Y0 Z0\nG1 Z#2\nG1 X1\n",
       "1 G0 0 0 0\n2 COPY copied\n3 G1 1 0 ?\n"},
      {"an arc without a centre goes out as written and the tool ends at its end",
       "G0 X0 Y0 Z0\nG2 X10 Y0\nG1 X11\n", "1 G0 0 0 0\n2 COPY MOVE 10 0 0 copied\n3 G1 11 0 0\n"},
      {"an arc from a start not fully known, the same", "G0 X0 Y0\nG2 X2 Y0 Z-1 I1\n",
       "1 G0 0 0 ?\n2 COPY MOVE 2 0 ? copied\n"},
      {"G28 leaves every axis unknown", "G0 X1 Y1 Z1\nG28\nG1 X2\n",
       "1 G0 1 1 1\n2 COPY home\n3 G1 2 ? ?\n"},
      {"a motion word with a blank inside is no motion word here", "G0 X0 Y0 Z0\nG 1 X5\n",
       "1 G0 0 0 0\n2 COPY copied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.program), c.events);
  }
}

// Browse's scan removes the blanks first, as it always has: there "G 1 X5" is a cut.
TEST(StrictReader, ScanFindsTheMotionWordOnceTheSpacesAreGone) {
  EXPECT_EQ(Read("G0 X0 Y0 Z0\nG 1 X5\n", MotionWordSpaces::kRemoved), "1 G0 0 0 0\n2 G1 5 0 0\n");
}

}  // namespace
}  // namespace orvane
