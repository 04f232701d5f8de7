// The ids of the main dialog's controls, by which the dialog's logic and its widgets
// name them.
#pragma once

#include <cstddef>

namespace orvane::app {

enum ControlId : int {
  kPathField = 1000,
  kBrowseButton = 1001,
  kXMinField = 1002,
  kXMaxField = 1003,
  kYMinField = 1004,
  kYMaxField = 1005,
  kXStartField = 1006,
  kXEndField = 1007,
  kYStartField = 1008,
  kYEndField = 1009,
  kXOffsetField = 1010,
  kYOffsetField = 1011,
  kCalibrationField = 1012,
  kClearanceField = 1013,
  kXPointsList = 1014,
  kYPointsList = 1015,
  kTotalField = 1016,
  kXSizeField = 1017,
  kYSizeField = 1018,
  kAutoRunCheck = 1019,
  kMapButton = 1020,
  kRunButton = 1021,
  kPanLeftButton = 1022,
  kPanRightButton = 1023,
  kPanUpButton = 1024,
  kPanDownButton = 1025,
  kPanCentreButton = 1026,
  kRotateLeftButton = 1027,
  kRotateRightButton = 1028,
  kRotateUpButton = 1029,
  kRotateDownButton = 1030,
  kRotateResetButton = 1031,
  kZoomInButton = 1032,
  kZoomOutButton = 1033,
  kZoomResetButton = 1034,
  kOriginalButton = 1035,
  kMapDataButton = 1036,
  kModifiedButton = 1037,
  kControllerList = 1041,
  kProbeDepthField = 1042,
  kProbeFeedField = 1043,
  kImportLogButton = 1046,
  kProbeUnitsList = 1047,
  kReprobeButton = 1048,        // the program that probes the suspect points again
  kImportReprobeButton = 1049,  // its results into scan.csv
  kImportMapButton = 1071,      // another tool's height map into scan.csv
  kExportMapButton = 1072,      // the probe map as another tool's file
  kZeroAtField = 1073,          // where a new tool's Z zero was set, for the next Run
  kSplitList = 1044,            // where feed moves are cut: the job's split rule
  kStatusLine = 1045,
  kModalCheck = 1040,        // read programs as a controller does
  kSeekFeedField = 1074,     // the G38.2 programs' fast seek before each slow touch
  kSingleTouchCheck = 1075,  // one slow touch at each point instead
  kProbeTimeField = 1076,    // read-only: the probing program's machine time
  kExitButton = 1,           // ends the dialog as accepted: the template's kOkId

  // The Probe panel: the live connection to grbl.
  kPortList = 1050,  // the serial ports; a pseudo-terminal is typed in as its path
  kRefreshPortsButton = 1051,
  kBaudList = 1052,
  kConnectButton = 1053,     // "Connect", or "Disconnect" while connected
  kMachineStateLine = 1054,  // state, machine and work position, probe pin
  kHomeButton = 1055,
  kUnlockButton = 1056,
  kSetZeroButton = 1057,   // X and Y zero where the tool stands
  kTouchOffButton = 1058,  // Z zero by a probe move down from where the probe stands
  kPlateField = 1059,      // the touch-off plate's thickness
  kJogXMinusButton = 1060,
  kJogXPlusButton = 1061,
  kJogYMinusButton = 1062,
  kJogYPlusButton = 1063,
  kJogZMinusButton = 1064,
  kJogZPlusButton = 1065,
  kJogStepList = 1066,
  kJogFeedField = 1067,
  kProbeButton = 1068,   // the job's grid probed with grbl
  kResumeButton = 1069,  // a stopped run resumed
  kProbeNote = 1070,     // what the panel is for with this controller, and the work zero
};

// Text read from a control is cut to this many bytes, as the dialog's buffers cut it.
inline constexpr std::size_t kMaxItemText = 255;

}  // namespace orvane::app
