// The work offset grbl applied during a run of the probing program, as the log shows
// it: the active work system's from "$#" and "$G", with G92 and the tool offset, and
// whether the log shows it unchanged through the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geom/Point3.h"
#include "probing/GrblReports.h"

namespace orvane::grbl {

// grbl reports positions with three decimals in millimetres, four in inches: two
// reports of one offset may differ by the rounding of each of its parts.
constexpr double kReportedMillimetreRounding = 0.002;
constexpr double kReportedInchRounding = 0.0002;

// The work system that "$G" last reported before `line` (0 for G54), and that report.
std::pair<int, const Report*> ActiveWorkSystem(const LogContent& content, std::int64_t line);

std::string WorkSystemName(int system);

// "x,y,z" as grbl reports an offset: three decimals in millimetres, four in inches.
std::string OffsetText(const Point3& offset, bool inches);

// Why an offset the operator gave is not the one grbl applied during the run: a status
// report from the run's start to its last probe whose WCO (the active system's offset
// with G92 and the tool offset) differs from it beyond the report's rounding; empty
// when none does.
std::string GivenOffsetDisagreement(const LogContent& content, const Run& run, const Point3& offset,
                                    bool inches);

// The work offset grbl applied during the run: the active system's, G92's and the tool
// offset, as the last "$#" before the run reported them; nullopt with the reason when
// the log does not give it, or shows it changing after that report.
std::optional<Point3> LoggedWorkOffset(const LogContent& content, const Run& run, bool inches,
                                       std::vector<std::string>& notes, std::string& error,
                                       bool& reportsNone);

}  // namespace orvane::grbl
