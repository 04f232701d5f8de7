#include "commands/CommandOutcome.h"

#include "commands/CommandUi.h"

namespace orvane {

CommandOutcome Failed(std::string_view message, std::string_view reason) {
  CommandOutcome outcome;
  outcome.failure = WithReason(message, reason);
  return outcome;
}

std::string ReasonOf(const CommandOutcome& failed) {
  const std::size_t lineEnd = failed.failure.find('\n');
  return lineEnd == std::string::npos ? failed.failure : failed.failure.substr(lineEnd + 1);
}

}  // namespace orvane
