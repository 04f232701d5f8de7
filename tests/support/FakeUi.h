// A CommandUi for tests: scripted answers, recorded questions, and the outcomes shown as
// the dialog shows them (refusal, failure, warning, status line), recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "commands/CommandOutcome.h"
#include "commands/CommandUi.h"

namespace orvane::testing {

class FakeUi : public CommandUi {
 public:
  // Records what the dialog would show of `outcome`, and returns it.
  const CommandOutcome& Show(const CommandOutcome& outcome) {
    if (outcome.refusal) messages.push_back(RefusalText(*outcome.refusal));
    if (!outcome.failure.empty()) messages.push_back(outcome.failure);
    if (!outcome.warning.empty()) warnings.push_back(outcome.warning);
    if (!outcome.status.empty()) statuses.push_back(outcome.status);
    return outcome;
  }
  bool Ask(Question question, std::string_view detail) override {
    // The modal reading's offer and Run's doubts are kept apart from the other questions.
    if (question == Question::kModalReading) {
      modalOffers.push_back(QuestionShown(question, detail));
      return takeModalReading;
    }
    if (question == Question::kScanDoubts) {
      scanDoubts.emplace_back(detail);
      return acceptScan;
    }
    questions.push_back(question);
    questionDetails.emplace_back(detail);
    auto answer = answers.find(question);
    return answer != answers.end() && answer->second;
  }
  bool Progress(const ReadProgress& progress) override {
    progressReports.push_back(progress);
    return cancelAtReport < 0 || static_cast<int>(progressReports.size()) < cancelAtReport;
  }
  std::string pathText;
  std::map<Question, bool> answers;  // unlisted questions are answered No
  int cancelAtReport = -1;           // Cancel pressed at this progress report (1 = first)
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
  std::vector<Question> questions;
  std::vector<std::string> questionDetails;  // what each question was about
  std::vector<ReadProgress> progressReports;
  std::vector<std::string> statuses;
  bool takeModalReading = false;         // the answer to the modal reading's offer
  std::vector<std::string> modalOffers;  // the offers made, as the dialog asks them
  bool acceptScan = false;               // the answer to Run's doubts about scan.csv
  std::vector<std::string> scanDoubts;   // the findings asked about

  // The first line of each message (its fixed text) and the rest (what failed).
  std::vector<std::string> MessageTexts() const { return Lines(0); }
  std::vector<std::string> Reasons() const { return Lines(1); }

 private:
  std::vector<std::string> Lines(int part) const {
    std::vector<std::string> lines;
    for (const std::string& message : messages) {
      const std::size_t end = message.find('\n');
      if (part == 0) {
        lines.push_back(message.substr(0, end));
      } else {
        lines.push_back(end == std::string::npos ? "" : message.substr(end + 1));
      }
    }
    return lines;
  }
};

}  // namespace orvane::testing
