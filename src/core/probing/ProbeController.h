// The controllers Map writes a probing program for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/ProgramUnits.h"
#include "job/SettingValues.h"

namespace orvane {

// ProbeController itself, kept as the CTRL line of the settings, is in
// job/SettingValues.h.

// "cycle", "linuxcnc", "grbl": the command line's names.
std::string_view ControllerName(ProbeController controller);
std::optional<ProbeController> ControllerFromName(std::string_view name);

// The dialog's entries: "Probe cycle (L83)", "LinuxCNC (G38.2)", "grbl (G38.2)".
std::string_view ControllerLabel(ProbeController controller);

// G38.2 reports where the probe tripped; with Z zero set on the work by the same probe,
// the calibration that gives true heights is 0.
inline constexpr std::string_view kCalibrationNote =
    "G38.2 reports the trip point: with Z zero set on the work by the same probe, set "
    "Probe Calibration to 0, not 1. With a probe offset (X or Y not 0) the probe is a "
    "tool of its own: the calibration is the Z difference between its tip and the "
    "cutting tool's.";

// The calibration the probe cycle's program starts from (a new job's value): the probe
// cycle reports heights that far above the tool's.
inline constexpr double kCycleStartCalibration = 1.0;

// True for the controllers whose programs probe with G38.2 (not for an unknown one).
bool ProbesWithG38(std::optional<ProbeController> controller);

// When a G38.2 controller is chosen and the calibration holds the probe cycle's start
// value, the value that fits: 0 (Z zero set on the work with the probe itself). nullopt
// when the calibration is to stay: another controller, or a value the operator chose.
std::optional<double> CalibrationForController(std::optional<ProbeController> controller,
                                               double calibration);

// What the operator is told when the calibration was set for the controller.
std::string CalibrationSetNote(std::optional<ProbeController> controller);

// Why a stored controller value that names none (CTRL=7) cannot be probed with.
std::string UnknownControllerReason(std::int32_t stored);

// The units of a probing program for a G-code program that states none.
using ProbeUnits = LengthUnits;

}  // namespace orvane
