#include "commands/ImportProbeLog.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandUi.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

CommandOutcome ImportGrblLog(const JobSettings& job, const std::string& logPath,
                             const GrblLogOptions& options) {
  auto fail = [](const std::string& reason) {
    return Failed(messages::kProbeLogImportFailed, reason);
  };
  errno = 0;
  std::optional<TextLineReader> reader = TextLineReader::Open(logPath);
  if (!reader) {
    return fail(logPath + ": " + (errno != 0 ? std::strerror(errno) : "not a readable file"));
  }
  std::string log;
  std::string line;
  while (reader->ReadLine(line)) log += line;

  std::string error;
  std::vector<std::string> notes;
  const std::optional<std::vector<Point3>> results =
      ReadGrblProbeLog(log, job, options, error, &notes);
  if (!results) return fail(error);
  const std::string target = JoinPath(job.programDir, kScanFileName);
  OutputFile output;
  if (!output.Open(target)) return fail(target + ": cannot be created");
  output.Write(FormatScanCsv(*results));
  if (!output.Commit()) return fail(target + ": cannot be written");
  CommandOutcome outcome;
  outcome.succeeded = true;
  outcome.writtenFile = target;
  // The status line says what was taken: how many results, which run and which offset.
  AppendInteger(outcome.status, static_cast<std::int64_t>(results->size()));
  outcome.status += " probe results imported into " + target + ".";
  for (const std::string& note : notes) {
    outcome.status += " " + note;
    outcome.report += note + "\n";
  }
  return outcome;
}

}  // namespace orvane
