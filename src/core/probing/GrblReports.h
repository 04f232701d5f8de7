// The reports of a saved grbl console log, read in one pass: the probe results grouped
// into runs of the probing program, the "$#" offsets, the "$G" states, the status
// reports' WCO, "$13=" and the lines the sender sent that change the work offset. The
// choice of run (GrblRunChoice) and the work offset (GrblWorkOffset) are made from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/GCodeGroups.h"

namespace orvane::grbl {

// One "[NAME:a,b,c...]" report of the log with its line number.
struct Report {
  std::int64_t line = 0;
  std::vector<double> values;
  int status = -1;  // the ":1" / ":0" after a probe result; -1 when there is none
  std::string text;
};

// The numbers of a report after its "[NAME:", up to "]"; nullopt when malformed.
std::optional<Report> ReadReport(std::string_view rest, std::int64_t line);

std::string PointText(double x, double y);

std::string LineText(std::int64_t line);

// One "$#" report: the work systems' offsets G54..G59, then G92 and the tool offset.
struct OffsetReport {
  std::int64_t line = 0;                                               // of its "[G54:...]"
  std::array<std::optional<Report>, gcode::kGrblWorkSystems> systems;  // G54 .. G59
  std::optional<Report> g92;
  std::optional<Report> tlo;
};

// A run of the probing program: its probe results, from the line where it began.
struct Run {
  std::int64_t startLine = 0;
  std::vector<Report> probes;
};

// Everything the log says, in order.
struct LogContent {
  std::vector<Run> runs;
  std::vector<OffsetReport> offsets;
  std::vector<Report> modalStates;     // "[GC:...]" of "$G", the words in `text`
  std::vector<Report> statusOffsets;   // the WCO of status reports
  std::vector<Report> reportInches;    // "$13=" settings, value 0 or 1
  std::vector<Report> offsetCommands;  // lines that change the work offset
  std::vector<Report> unitsCommands;   // lines the sender echoed with G20 or G21, the last
                                       // of the line's codes in `values`
};

// The index (0 for G54) of the work system, of those grbl has, that a G code selects, or
// -1.
int WorkSystemIndex(std::optional<CodeTenths> code);

// The G codes of a line as grbl reads them: blanks dropped, comments left out.
std::vector<CodeTenths> GCodes(std::string_view line);

// Whether a line the sender sent changes the work offset: G10 (sets a work system),
// G92 and its cancel, G43.1 and G49 (tool length), or a change of work system.
bool ChangesWorkOffset(std::string_view line);

bool StartsWith(std::string_view text, std::string_view start);

// Reads the whole log into `content`; false, with the line in `error`, when a report on it
// is malformed.
bool ReadLog(std::string_view log, LogContent& content, std::string& error);

}  // namespace orvane::grbl
