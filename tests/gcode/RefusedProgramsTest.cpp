// Each program of data/programs/refused/ (support/RefusedPrograms.h) read by its reading
// from the power-on state: the refusal is the last event, at the line and with the
// reason its side file names, and nothing follows it.
#include <gtest/gtest.h>

#include <string>

#include "gcode/ModalReader.h"
#include "gcode/StrictReader.h"
#include "support/RecordingSink.h"
#include "support/RefusedPrograms.h"

namespace orvane {
namespace {

std::string StrictEvents(std::string_view program) {
  testing::RecordingSink sink;
  StrictReader reader(sink);
  std::size_t begin = 0;
  std::int64_t number = 0;
  while (begin < program.size()) {
    std::size_t end = program.find('\n', begin);
    end = end == std::string_view::npos ? program.size() : end + 1;
    if (!reader.ReadLine(program.substr(begin, end - begin), ++number)) break;
    begin = end;
  }
  return sink.text;
}

void ExpectEachRefused(const std::string& reading,
                       const std::function<std::string(std::string_view)>& read) {
  const std::vector<testing::RefusedProgram> programs = testing::ReadRefusedPrograms(reading);
  ASSERT_FALSE(programs.empty()) << "no programs in refused/" << reading;
  for (const testing::RefusedProgram& program : programs) {
    SCOPED_TRACE(reading + "/" + program.name);
    const std::string events = read(program.text);
    const std::string expected =
        "REFUSED " + std::to_string(program.line) + ": " + program.reason + "\n";
    ASSERT_GE(events.size(), expected.size()) << events;
    EXPECT_EQ(events.substr(events.size() - expected.size()), expected) << events;
  }
}

TEST(RefusedPrograms, TheModalReadingRefusesEachAtItsLineForItsReason) {
  ExpectEachRefused("modal", [](std::string_view program) {
    return testing::ReadModalEvents(program, ModalState{});
  });
}

// What the program's run cannot work out, the modal reading refuses where the run stops.
TEST(RefusedPrograms, TheModalReadingRefusesEachLanguageProgramAtItsLineForItsReason) {
  ExpectEachRefused("language", [](std::string_view program) {
    return testing::ReadModalEvents(program, ModalState{});
  });
}

TEST(RefusedPrograms, TheStrictReadingRefusesEachAtItsLineForItsReason) {
  ExpectEachRefused("strict", StrictEvents);
}

}  // namespace
}  // namespace orvane
