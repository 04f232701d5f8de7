// What the commands need from the person in front of them. The desktop dialog, the
// command line and the tests each provide one, so Browse, Map and Run are written once.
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
}  // namespace messages

// `message` with `reason` on the line below it.
std::string WithReason(std::string_view message, std::string_view reason);

// The Yes/No questions; any answer but Yes declines.
enum class Question {
  kAdoptExtent,  // after a scan: take the G-code extent as the probe area?
  kMapAnyway,    // the probe area differs from the G-code extent
  kRunAnyway,
};

std::string_view QuestionText(Question question);

// "This program has N moves that the strict reading leaves uncompensated (first at line
// L). Read it as modal G-code?"
std::string ModalOfferText(std::uint64_t moves, std::int64_t firstLine);

class CommandUi {
 public:
  virtual ~CommandUi() = default;
  // Shows a failure message with an OK button.
  virtual void ShowMessage(std::string_view text) = 0;
  // Shows a warning after a command that succeeded but needs the operator's attention.
  virtual void ShowWarning(std::string_view /*text*/) {}
  // True only when the answer is Yes.
  virtual bool Ask(Question question) = 0;
  // The G-code path as the operator gave it.
  virtual std::string PathText() = 0;
  // Shows the job values again after a command changed them.
  virtual void UpdateControls() = 0;

  // How far a command has read its G-code program, now and then while it reads. False
  // stops the command, which then leaves every file and the job's extent as they were.
  virtual bool Progress(const ReadProgress& /*progress*/) { return true; }
  // One line saying what the command just did (or that it was cancelled).
  virtual void ReportStatus(std::string_view /*text*/) {}
  // The program cannot be read as the controller would read it: nothing was written.
  // Shown as a failure message "LINE N: reason" unless the front end does better.
  virtual void ShowRefusal(std::int64_t line, std::string_view reason);
  // With the strict reading on, Browse found `moves` moves (the first on `firstLine`)
  // that the strict reading leaves uncompensated: offers the modal reading. True when
  // the operator takes it (the scan then runs again the modal way).
  virtual bool OfferModalReading(std::uint64_t /*moves*/, std::int64_t /*firstLine*/) {
    return false;
  }
};

}  // namespace orvane
