// The operator at a terminal, between runs: lines sent to grbl one after the other's
// "ok" (unlocking, jogging back to where the zero was set, a setting), through the same
// session the runs use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/SerialPort.h"
#include "machine/GrblSession.h"
#include "probing/GrblLine.h"

namespace orvane::testing {

// Sends `lines` to the grbl on `port`; the status report after them.
inline GrblStatusReport OperatorSends(const std::string& port,
                                      const std::vector<std::string>& lines,
                                      const GrblTimings& timings) {
  std::string error;
  std::unique_ptr<SerialPort> link = SerialPort::Open(port, kDefaultBaud, error);
  if (link == nullptr) {
    ADD_FAILURE() << error;
    return {};
  }
  GrblSession session(*link, timings, nullptr);
  EXPECT_EQ(session.Start().kind, AnswerKind::kOk);
  for (const std::string& line : lines) {
    const Answer answer = session.Send(line);
    EXPECT_EQ(answer.kind, AnswerKind::kOk) << line << ": " << answer.text << " " << answer.code;
  }
  EXPECT_EQ(session.ReadStatus().kind, AnswerKind::kOk);
  return session.reported().status.value_or(GrblStatusReport{});
}

}  // namespace orvane::testing
