// A CommandUi for tests: scripted answers, recorded messages and questions.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "job/CommandUi.h"

namespace orvane::testing {

class FakeUi : public CommandUi {
 public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  bool Ask(Question question) override {
    questions.push_back(question);
    auto answer = answers.find(question);
    return answer != answers.end() && answer->second;
  }
  std::string PathText() override { return pathText; }
  void UpdateControls() override { ++controlUpdates; }
  bool OfferModalReading(std::uint64_t moves, std::int64_t firstLine) override {
    modalOffers.push_back(ModalOfferText(moves, firstLine));
    return takeModalReading;
  }

  std::string pathText;
  std::map<Question, bool> answers;  // unlisted questions are answered No
  std::vector<std::string> messages;
  std::vector<Question> questions;
  int controlUpdates = 0;
  bool takeModalReading = false;         // the answer to the modal reading's offer
  std::vector<std::string> modalOffers;  // the offers made, as the dialog asks them
};

}  // namespace orvane::testing
