// The session's byte-level protocol through a link in memory: lines cut across reads,
// noise, silence, a lost link. What grbl does with the lines is tested against grbl
// itself (tests/grbl); these cases also run in the Windows build, which has no port.
#include "machine/GrblSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/MemoryLink.h"

namespace orvane {
namespace {

using std::chrono::milliseconds;
using testing::MemoryLink;

GrblTimings QuickTimings() {
  GrblTimings timings;
  timings.statusEvery = milliseconds(20);
  timings.silenceLimit = milliseconds(200);
  timings.bannerWait = milliseconds(50);
  timings.resetWait = milliseconds(50);
  return timings;
}

class StopWhenAsked : public SessionWatcher {
 public:
  bool StopRequested() override { return stop; }
  bool stop = false;
};

const char* const kBanner = "\r\nGrbl 1.1h ['$' for help]\r\n";

struct SessionCase {
  const char* name;
  std::function<void(MemoryLink&, GrblSession&, StopWhenAsked&)> arrange;
  bool start;  // Start() the session, else Send("G0 X1")
  AnswerKind kind;
  std::string text;  // found in the answer's text
  std::function<void(const Answer&, const MemoryLink&, GrblSession&)> check;
};

// Answers each line written (not a realtime byte) with `reply`, in the chunks given.
std::function<void(std::string_view, MemoryLink&)> AnswerLines(std::vector<std::string> reply) {
  return [reply](std::string_view bytes, MemoryLink& link) {
    if (bytes.empty() || bytes.back() != '\n') return;
    for (const std::string& chunk : reply) link.Arrive(chunk);
  };
}

TEST(GrblSessionTest, EachByteLevelCaseEndsTheWaitAsItShould) {
  const std::vector<SessionCase> cases = {
      {"the banner through a board's start-up noise",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.Arrive(std::string("\xff\x00\x93noise\r\nok\r\n", 14));
         link.Arrive(kBanner);
       },
       true, AnswerKind::kOk, "Grbl 1.1h",
       [](const Answer&, const MemoryLink& link, GrblSession& session) {
         EXPECT_EQ(link.written(), "") << "no reset asked for";
         EXPECT_EQ(session.reported().banner, "Grbl 1.1h ['$' for help]");
       }},
      {"no banner: a soft reset asks for it",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = [](std::string_view bytes, MemoryLink& l) {
           if (bytes == "\x18") l.Arrive(kBanner);
         };
       },
       true, AnswerKind::kOk, "Grbl 1.1h",
       [](const Answer&, const MemoryLink& link, GrblSession&) {
         EXPECT_EQ(link.written(), "\x18");
       }},
      {"no banner at all", [](MemoryLink&, GrblSession&, StopWhenAsked&) {}, true,
       AnswerKind::kSilent, "no grbl start-up banner, not even after a soft reset, within 0.1 s",
       nullptr},
      {"an answer cut across reads",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = AnswerLines({"[GC:G0 G54", " G17 G21]\r", "\no", "k\r\n"});
       },
       false, AnswerKind::kOk, "",
       [](const Answer& answer, const MemoryLink& link, GrblSession& session) {
         ASSERT_EQ(answer.lines.size(), 1u);
         EXPECT_EQ(answer.lines[0].kind, GrblLineKind::kModalState);
         EXPECT_EQ(session.reported().modalState, "G0 G54 G17 G21");
         EXPECT_EQ(link.written(), "G0 X1\n");
       }},
      {"error:N",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = AnswerLines({"error:20\r\n"});
       },
       false, AnswerKind::kError, "",
       [](const Answer& answer, const MemoryLink&, GrblSession&) { EXPECT_EQ(answer.code, 20); }},
      {"ALARM:N ends the wait before its ok",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = AnswerLines({"ALARM:5\r\n[PRB:0.000,0.000,0.000:0]\r\nok\r\n"});
       },
       false, AnswerKind::kAlarm, "",
       [](const Answer& answer, const MemoryLink&, GrblSession& session) {
         EXPECT_EQ(answer.code, 5);
         EXPECT_EQ(session.reported().alarm, 5);
       }},
      {"garbage",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = AnswerLines({"\x93\xfe\r\n"});
       },
       false, AnswerKind::kGarbage, "\x93\xfe", nullptr},
      {"bytes without a line end, longer than any line of grbl's",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = AnswerLines({std::string(300, 'x')});
       },
       false, AnswerKind::kGarbage, "xxxxxxxx", nullptr},
      {"a banner part-way: grbl restarted, the zero is not known",
       [](MemoryLink& link, GrblSession& session, StopWhenAsked&) {
         session.zero().xySet = session.zero().zSet = true;
         link.onWrite = AnswerLines({kBanner});
       },
       false, AnswerKind::kReset, "Grbl 1.1h",
       [](const Answer&, const MemoryLink&, GrblSession& session) {
         EXPECT_FALSE(session.zero().Known());
       }},
      {"silence: the status requests go unanswered",
       [](MemoryLink&, GrblSession&, StopWhenAsked&) {}, false, AnswerKind::kSilent,
       "grbl sent no status report for 0.2 s",
       [](const Answer&, const MemoryLink& link, GrblSession&) {
         EXPECT_NE(link.written().find("??"), std::string::npos) << "polled meanwhile";
       }},
      {"a slow answer, the status reports coming meanwhile",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         // The ok after 30 reports, 20 ms apart: longer than the silence limit.
         link.onWrite = [polls = 0](std::string_view bytes, MemoryLink& l) mutable {
           if (bytes != "?") return;
           l.Arrive("<Run|MPos:0.000,0.000,-1.000|FS:10,0>\r\n");
           if (++polls == 30) l.Arrive("[PRB:0.000,0.000,-1.000:1]\r\nok\r\n");
         };
       },
       false, AnswerKind::kOk, "",
       [](const Answer& answer, const MemoryLink& link, GrblSession&) {
         EXPECT_GE(std::count(link.written().begin(), link.written().end(), '?'), 30);
         ASSERT_EQ(answer.lines.size(), 1u);
         EXPECT_EQ(answer.lines[0].kind, GrblLineKind::kProbe);
       }},
      {"a lost link",
       [](MemoryLink& link, GrblSession&, StopWhenAsked&) {
         link.onWrite = [](std::string_view, MemoryLink& l) { l.Lose("device unplugged"); };
       },
       false, AnswerKind::kLost, "the link was lost (device unplugged)", nullptr},
      {"a cancel", [](MemoryLink&, GrblSession&, StopWhenAsked& watcher) { watcher.stop = true; },
       false, AnswerKind::kStopRequested, "", nullptr},
      {"a work offset other than the run's",
       [](MemoryLink& link, GrblSession& session, StopWhenAsked&) {
         session.WatchWorkOffset({0, 0, -1}, 0.002);
         link.onWrite = [](std::string_view bytes, MemoryLink& l) {
           if (bytes == "?")
             l.Arrive("<Idle|MPos:0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000>\r\n");
         };
       },
       false, AnswerKind::kOffsetChanged, "WCO:0.000,0.000,0.000", nullptr},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLink link;
    GrblSession session(link, QuickTimings(), nullptr);
    StopWhenAsked watcher;
    session.SetWatcher(&watcher);
    c.arrange(link, session, watcher);
    const Answer answer = c.start ? session.Start() : session.Send("G0 X1");
    EXPECT_EQ(answer.kind, c.kind) << answer.text;
    EXPECT_NE(answer.text.find(c.text), std::string::npos) << answer.text;
    if (c.check) c.check(answer, link, session);
  }
}

}  // namespace
}  // namespace orvane
