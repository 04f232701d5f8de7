#include "commands/TimedAnswers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeUi.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

// An operator who takes `pause` over every answer.
class SlowUi : public testing::FakeUi {
 public:
  bool Ask(Question question, std::string_view detail) override {
    std::this_thread::sleep_for(pause);
    return FakeUi::Ask(question, detail);
  }
  std::chrono::milliseconds pause = 60ms;
};

// Every answer passes through as the operator gave it, and the time taken to give it adds
// up; progress reports are no answers.
TEST(TimedAnswersTest, PassesAnswersOnAndAddsUpTheTimeTheyTook) {
  SlowUi slow;
  slow.answers[Question::kRunAnyway] = true;
  slow.acceptScan = false;
  TimedAnswers timed(slow);
  EXPECT_EQ(timed.answering(), std::chrono::steady_clock::duration::zero());

  EXPECT_TRUE(timed.Ask(Question::kRunAnyway, "the cuts reach X 0 to 41"));
  EXPECT_FALSE(timed.Ask(Question::kMapAnyway, ""));
  EXPECT_FALSE(timed.Ask(Question::kScanDoubts, "suspect points"));
  EXPECT_TRUE(timed.Progress(ReadProgress{}));

  EXPECT_EQ(slow.questions, (std::vector<Question>{Question::kRunAnyway, Question::kMapAnyway}));
  EXPECT_EQ(slow.questionDetails, (std::vector<std::string>{"the cuts reach X 0 to 41", ""}));
  EXPECT_EQ(slow.scanDoubts, std::vector<std::string>{"suspect points"});
  EXPECT_EQ(slow.progressReports.size(), 1u);
  // Three answers, each at least the pause long (a sleep never ends early).
  EXPECT_GE(timed.answering(), 3 * slow.pause);
}

}  // namespace
}  // namespace orvane
