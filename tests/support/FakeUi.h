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
  bool Progress(const ReadProgress& progress) override {
    progressReports.push_back(progress);
    return cancelAtReport < 0 || static_cast<int>(progressReports.size()) < cancelAtReport;
  }
  void ReportStatus(std::string_view text) override { statuses.emplace_back(text); }

  std::string pathText;
  std::map<Question, bool> answers;  // unlisted questions are answered No
  int cancelAtReport = -1;           // Cancel pressed at this progress report (1 = first)
  std::vector<std::string> messages;
  std::vector<Question> questions;
  int controlUpdates = 0;
  std::vector<ReadProgress> progressReports;
  std::vector<std::string> statuses;
};

}  // namespace orvane::testing
