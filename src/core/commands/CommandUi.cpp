#include "commands/CommandUi.h"

#include "text/Number.h"

namespace orvane {

std::string WithReason(std::string_view message, std::string_view reason) {
  std::string text(message);
  text += '\n';
  text += reason;
  return text;
}

std::string_view QuestionText(Question question) {
  switch (question) {
    case Question::kAdoptExtent:
      return "Use Min/Max values for probe Start/End positions?";
    case Question::kMapAnyway:
      return "Min/Max values are differnt from Start/End positions. Map anyway?";
    case Question::kRunAnyway:
      return "Min/Max values are differnt from Start/End positions. Run anyway?";
    case Question::kWorkZero:
      return "The program starts cutting above the probe's approach height; the probing "
             "program assumes Z zero on the work's top. Map anyway?";
  }
  return {};
}

std::string ModalOfferText(std::uint64_t moves, std::int64_t firstLine) {
  std::string text = "This program has ";
  AppendInteger(text, static_cast<std::int64_t>(moves));
  text += " moves that the strict reading leaves uncompensated (first at line ";
  AppendInteger(text, firstLine);
  text += "). Read it as modal G-code?";
  return text;
}

}  // namespace orvane
