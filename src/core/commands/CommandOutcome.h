// What a command did, returned to the front end that started it. The dialog shows it in
// message boxes and its status line, the command line on its streams and in its exit
// status; the commands themselves only ask questions and report progress.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "job/JobChanges.h"
#include "surface/ProbedSurface.h"
#include "text/Refusal.h"

namespace orvane {

struct CommandOutcome {
  bool succeeded = false;
  // A failure message (a text of `messages`, what failed on the line below); empty when
  // none. A command stopped without a word (an empty path, a cancel) leaves it empty.
  std::string failure;
  std::optional<Refusal> refusal;  // the program cannot be read as its controller would
  bool cancelled = false;          // the operator cancelled: every earlier file is as it was
  // A command that succeeded but needs the operator's attention.
  std::string warning;
  // The status line's text: what was written or read, or that it was cancelled.
  std::string status;
  std::string writtenFile;  // the program or scan.csv written
  // What was written, in one line that names the file in full ("probing program written
  // to /jobs/lid/AutoRun/lid_MAP.nc"): the command line ends with it.
  std::string written;
  // Run: what was compensated, copied and why, a finding a line; the other commands: what
  // the operator should know besides the status line, a line each.
  std::string report;
  // What the command changed of the job (job/JobChanges.h): the front end keeps it.
  JobChanges changes;
  // Run: the probe results it read from scan.csv and checked, once read (also when Run
  // then stopped), shifted to a new tool's Z zero when one was given; null when it read
  // none.
  std::shared_ptr<const ProbedSurface> surface;
};

// A failed outcome with `message` and, on the line below, `reason`.
CommandOutcome Failed(std::string_view message, std::string_view reason);

// The reason of a failed outcome, without the message it is shown under.
std::string ReasonOf(const CommandOutcome& failed);

}  // namespace orvane
