#include "commands/ImportProbeLog.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {

bool ImportGrblLog(const JobState& job, const std::string& logPath, const GrblLogOptions& options,
                   CommandUi& ui) {
  auto fail = [&ui](const std::string& reason) {
    ui.ShowMessage(std::string(messages::kProbeLogImportFailed) + "\n" + reason);
    return false;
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
  const std::optional<std::vector<Point3>> results = ReadGrblProbeLog(log, job, options, error);
  if (!results) return fail(error);
  const std::string target = JoinPath(job.programDir, kScanFileName);
  OutputFile output;
  if (!output.Open(target)) return fail(target + ": cannot be created");
  output.Write(FormatScanCsv(*results));
  if (!output.Commit()) return fail(target + ": cannot be written");
  return true;
}

}  // namespace orvane
