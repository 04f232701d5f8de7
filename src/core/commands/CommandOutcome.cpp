#include "commands/CommandOutcome.h"

#include "commands/CommandUi.h"

namespace orvane {

CommandOutcome Failed(std::string_view message, std::string_view reason) {
  CommandOutcome outcome;
  outcome.failure = WithReason(message, reason);
  return outcome;
}

}  // namespace orvane
