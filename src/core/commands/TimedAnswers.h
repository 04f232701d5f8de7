// A CommandUi that passes everything on to another and keeps the time the operator took
// to answer, so that a command's elapsed time can leave out the time a question was open.
#pragma once

#include <chrono>
#include <string_view>

#include "commands/CommandUi.h"

namespace orvane {

class TimedAnswers : public CommandUi {
 public:
  explicit TimedAnswers(CommandUi& ui) : ui_(ui) {}

  bool Ask(Question question, std::string_view detail) override;
  bool Progress(const ReadProgress& progress) override { return ui_.Progress(progress); }

  // The time spent waiting for answers so far.
  std::chrono::steady_clock::duration answering() const { return answering_; }

 private:
  // Calls `ask` and adds the time it took.
  template <typename Ask>
  bool Timed(Ask ask) {
    const auto asked = std::chrono::steady_clock::now();
    const bool answer = ask();
    answering_ += std::chrono::steady_clock::now() - asked;
    return answer;
  }

  CommandUi& ui_;
  std::chrono::steady_clock::duration answering_{};
};

}  // namespace orvane
