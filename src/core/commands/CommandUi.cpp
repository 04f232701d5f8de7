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
    case Question::kModalReading:
      return "Read it as modal G-code?";
    case Question::kScanDoubts:
      return "Run with these probe results anyway?";
  }
  return {};
}

std::string QuestionShown(Question question, std::string_view detail) {
  const std::string_view text = QuestionText(question);
  switch (question) {
    case Question::kModalReading:
      return std::string(detail) + " " + std::string(text);
    case Question::kScanDoubts:
      return "scan.csv does not look like this job's surface:\n" + std::string(detail) + "\n" +
             std::string(text);
    default:
      return detail.empty() ? std::string(text) : WithReason(text, detail);
  }
}

std::string ModalGapText(std::uint64_t moves, std::int64_t firstLine) {
  std::string text = "This program has ";
  AppendInteger(text, static_cast<std::int64_t>(moves));
  text += " moves that the strict reading leaves uncompensated (first at line ";
  AppendInteger(text, firstLine);
  text += ").";
  return text;
}

}  // namespace orvane
