#include "commands/TimedAnswers.h"

namespace orvane {

bool TimedAnswers::Ask(Question question, std::string_view detail) {
  return Timed([&] { return ui_.Ask(question, detail); });
}

bool TimedAnswers::OfferModalReading(std::uint64_t moves, std::int64_t firstLine) {
  return Timed([&] { return ui_.OfferModalReading(moves, firstLine); });
}

bool TimedAnswers::AcceptScanDoubts(std::string_view findings) {
  return Timed([&] { return ui_.AcceptScanDoubts(findings); });
}

}  // namespace orvane
