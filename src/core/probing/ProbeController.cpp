#include "probing/ProbeController.h"

#include <array>

#include "text/Number.h"

namespace orvane {
namespace {

struct ControllerText {
  ProbeController controller;
  std::string_view name;
  std::string_view label;
};

constexpr std::array<ControllerText, kProbeControllerCount> kControllers = {{
    {ProbeController::kCycle, "cycle", "Probe cycle (L83)"},
    {ProbeController::kLinuxCnc, "linuxcnc", "LinuxCNC (G38.2)"},
    {ProbeController::kGrbl, "grbl", "grbl (G38.2)"},
}};

}  // namespace

std::string_view ControllerName(ProbeController controller) {
  return kControllers[static_cast<std::size_t>(controller)].name;
}

std::optional<ProbeController> ControllerFromName(std::string_view name) {
  for (const ControllerText& entry : kControllers) {
    if (entry.name == name) return entry.controller;
  }
  return std::nullopt;
}

std::string_view ControllerLabel(ProbeController controller) {
  return kControllers[static_cast<std::size_t>(controller)].label;
}

bool ProbesWithG38(std::optional<ProbeController> controller) {
  return controller == ProbeController::kLinuxCnc || controller == ProbeController::kGrbl;
}

std::optional<double> CalibrationForController(std::optional<ProbeController> controller,
                                               double calibration) {
  if (!ProbesWithG38(controller) || calibration != kCycleStartCalibration) return std::nullopt;
  return 0.0;
}

std::string CalibrationSetNote(std::optional<ProbeController> controller) {
  std::string note = "Probe Calibration set to 0 for ";
  note += controller ? ControllerLabel(*controller) : std::string_view("G38.2");
  note +=
      ": 1 is the probe cycle's value; G38.2 reports the trip point, which is the work's "
      "height when Z zero was set on the work with the probe itself.";
  return note;
}

std::string UnknownControllerReason(std::int32_t stored) {
  std::string reason = "The controller setting (CTRL=";
  AppendInteger(reason, stored);
  reason += ") names no controller: 0 probe cycle, 1 LinuxCNC, 2 grbl.";
  return reason;
}

}  // namespace orvane
