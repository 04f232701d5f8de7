// What the commands need from the person in front of them: answers and a way to cancel.
// The desktop dialog, the command line and the tests each provide one, so Browse, Map and
// Run are written once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextLineReader.h"

namespace orvane {

// The failure messages the commands show, each with an OK button. What failed (the file
// and the system's reason, the line, the check that refused) follows on a second line.
namespace messages {
inline constexpr std::string_view kInputFileNameInvalid = "Input File Name Invalid.";
inline constexpr std::string_view kMapFileCreationFailed = "Map File Creation Failed.";
inline constexpr std::string_view kCantOpenScanCsv = "Can't Open SCAN.CSV.";
inline constexpr std::string_view kCsvFileError = "CSV File Error.";
inline constexpr std::string_view kCantOpenInputFile = "Can't Open Input File.";
inline constexpr std::string_view kCantOpenOutputFile = "Can't Open Output File.";
inline constexpr std::string_view kFileCreationFailed = "File Creation Failed.";
inline constexpr std::string_view kProbeLogImportFailed = "Probe Log Import Failed.";
inline constexpr std::string_view kMapImportFailed = "Map Import Failed.";
inline constexpr std::string_view kMapExportFailed = "Map Export Failed.";
inline constexpr std::string_view kProbingRefused = "Probing Refused.";
inline constexpr std::string_view kProbingStopped = "Probing Stopped.";
}  // namespace messages

// `message` with `reason` on the line below it.
std::string WithReason(std::string_view message, std::string_view reason);

// The Yes/No questions; any answer but Yes declines.
enum class Question {
  kAdoptExtent,  // after a scan: take the G-code extent as the probe area?
  kMapAnyway,    // a cut reaches beyond the probe area
  kRunAnyway,    // the same, before Run writes
  kWorkZero,     // Map: the program starts cutting above the probe's approach height
  // Browse with the strict reading: the program has moves that reading leaves
  // uncompensated (the detail: ModalGapText); take the modal reading? Yes scans again
  // the modal way.
  kModalReading,
  // Run: scan.csv does not look like this job's surface (the detail: the findings, one a
  // line); run with these results anyway?
  kScanDoubts,
};

std::string_view QuestionText(Question question);

// The question as the operator reads it, with `detail`, what it is about (empty: none):
// below its text, but for the modal reading's offer, which the detail leads into, and
// Run's doubts, whose findings follow "scan.csv does not look like this job's surface:".
std::string QuestionShown(Question question, std::string_view detail);

// The detail of the modal reading's offer: "This program has N moves that the strict
// reading leaves uncompensated (first at line L)."
std::string ModalGapText(std::uint64_t moves, std::int64_t firstLine);

struct ProgramExtent;

// The questions a command asks while it works, and its progress. What it did comes back
// as its CommandOutcome.
class CommandUi {
 public:
  virtual ~CommandUi() = default;
  // True only when the answer is Yes. `detail`, when not empty, says what the question
  // is about and is shown below its text.
  virtual bool Ask(Question question, std::string_view detail) = 0;

  // How far a command has read its G-code program, now and then while it reads. False
  // stops the command, which then leaves every file as it was.
  virtual bool Progress(const ReadProgress& /*progress*/) { return true; }
  // Browse read the program's whole extent: told before the area question, so that the
  // operator sees the extent that question is about.
  virtual void ExtentScanned(const ProgramExtent& /*extent*/) {}
};

}  // namespace orvane
