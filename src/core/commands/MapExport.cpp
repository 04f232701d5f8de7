#include "commands/MapExport.h"

#include <optional>

#include "commands/CommandUi.h"
#include "commands/ProbeMapReading.h"
#include "gcode/ProgramUnits.h"
#include "maps/MapFiles.h"
#include "maps/MapWalk.h"
#include "text/Number.h"
#include "text/OutputFile.h"

namespace orvane {

CommandOutcome ExportMapCommand(const JobSettings& job, MapFormat format, const std::string& path) {
  CommandOutcome failure;
  const std::optional<ProbeMap> map = ReadProbeMap(job, JobFiles(job), {}, failure);
  if (!map) return failure;
  const GridMap grid = MapOfSurface(map->job, *map->surface, map->recordUnits);
  const MapFormatInfo& info = InfoOf(format);
  const std::string title(info.title);
  const MapWriting writing = WriteMap(grid, format);
  if (!writing.text) {
    return Failed(messages::kMapExportFailed,
                  "the probe map is not written as " + title + ": " + writing.refusal);
  }
  OutputFile output;
  bool written = false;
  if (output.Open(path, OutputFile::Mode::kBinary)) {
    output.Write(*writing.text);
    written = output.Commit();
  }
  if (!written) return Failed(messages::kMapExportFailed, DescribeFileError(path, output.error()));

  CommandOutcome outcome;
  outcome.succeeded = true;
  outcome.writtenFile = path;
  outcome.written = "height map written to " + path;
  const std::string points =
      std::to_string(grid.x.count) + " x " + std::to_string(grid.y.count) + " points";
  const bool candle = format == MapFormat::kCandle || format == MapFormat::kCandleOld;
  std::string units;
  if (candle) {
    units = "mm, as Candle's maps are";
  } else if (grid.units) {
    units = std::string(UnitsName(*grid.units)) + ", which the file does not state";
  } else {
    units = "units not known (scan.csv has no record), which the file does not state either";
  }
  outcome.status = "Exported the probe map (" + points + ") as " + title + " to " + path + ".";
  outcome.report = "numbers in " + units + "\n";
  if (candle) {
    outcome.report += "heights less the first point's (" +
                      FormatFixed(*grid.at(0, 0), kShownDecimals) + " " +
                      std::string(UnitsName(*grid.units)) + ", at X " +
                      FormatFixed(grid.x.first, kShownDecimals) + " Y " +
                      FormatFixed(grid.y.first, kShownDecimals) +
                      "), as Candle keeps them: Candle takes Z zero where that point is probed\n";
  }
  return outcome;
}

}  // namespace orvane
