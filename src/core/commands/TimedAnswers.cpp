#include "commands/TimedAnswers.h"

namespace orvane {

bool TimedAnswers::Ask(Question question, std::string_view detail) {
  return Timed([&] { return ui_.Ask(question, detail); });
}

}  // namespace orvane
