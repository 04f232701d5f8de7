// Each refusal says where its remedy lies: in the program (the controller stops too), in
// another reading or none (not followed here), before the move (a place not known), in the
// modal reading (the strict one would misread), after the end, or in the program the
// output was made from.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "gcode/ModalReader.h"
#include "gcode/StrictReader.h"
#include "support/RecordingSink.h"

namespace orvane {
namespace {

// The refusal of `program`, read the modal way or the strict way.
std::optional<Refusal> RefusalOf(std::string_view program, bool modal) {
  testing::RecordingSink sink;
  if (modal) {
    ModalReader modalReader(sink);
    TextProgramLines lines(program);
    ReadModalProgram(lines, modalReader);
    return sink.refusal;
  }
  StrictReader strictReader(sink);
  std::int64_t number = 0;
  std::size_t begin = 0;
  while (begin < program.size()) {
    std::size_t end = program.find('\n', begin);
    end = end == std::string_view::npos ? program.size() : end + 1;
    if (!strictReader.ReadLine(program.substr(begin, end - begin), ++number)) break;
    begin = end;
  }
  return sink.refusal;
}

TEST(RefusalKinds, EachRefusalNamesWhereItsRemedyLies) {
  struct Case {
    const char* name;
    const char* program;
    bool modal;
    RefusalKind kind;
    std::int64_t line;
  };
  using enum RefusalKind;
  const Case cases[] = {
      {"a word no controller knows", "G21\nE2 G0 X0 Y0 Z1\n", true, kControllerStops, 2},
      {"a comment not closed", "G21\nG0 X0 (tip\n", true, kControllerStops, 2},
      {"two motion codes", "G21 G0 G1 X1\n", true, kControllerStops, 1},
      {"an arc off its circle", "G21\nG0 X0 Y0 Z1\nG2 X1 Y0 I5\n", true, kControllerStops, 3},
      {"a rotary axis", "G21\nG0 X0 Y0 Z1 A5\n", true, kNotFollowed, 2},
      {"a parameter only the controller knows", "G21\nG0 Z#5063\n", true, kNotFollowed, 2},
      {"a subroutine in another file", "G21\no<drill> call\n", true, kNotFollowed, 2},
      {"a division by zero", "G21\nG0 Z[1/0]\n", true, kControllerStops, 2},
      {"an endif without its if", "G21\no1 endif\n", true, kControllerStops, 2},
      {"a work offset set to a value of its own", "G21\nG10 L2 P1 X0\n", true, kNotFollowed, 2},
      {"a coordinate shift where the tool is not known", "G21\nG92 X0\n", true, kPlaceUnknown, 2},
      {"an arc from a place not known", "G21\nG2 X1 Y1 I1\n", true, kPlaceUnknown, 2},
      {"an incremental move from a place not known", "G21 G91\nG1 X1 F100\n", true, kPlaceUnknown,
       2},
      {"a move after the end", "G21\nG0 X0 Y0 Z1\nM30\nG0 X1\n", true, kAfterEnd, 4},
      {"an output of ours", "(ORVANE MODAL COMPENSATED OVER scan.csv)\nG0 X1\n", true,
       kCompensatedAlready, 1},
      {"a move under G91, read strictly", "G91\nG1 X1\n", false, kMisread, 2},
      {"a cut below Z 0 where X and Y are not known, read strictly", "G1 Z-1\n", false,
       kPlaceUnknown, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Refusal> refusal = RefusalOf(c.program, c.modal);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->kind, c.kind) << refusal->text;
    EXPECT_EQ(refusal->line, c.line) << refusal->text;
  }
}

}  // namespace
}  // namespace orvane
