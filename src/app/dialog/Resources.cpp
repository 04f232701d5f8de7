#include "dialog/Resources.h"

#include <array>

namespace orvane::app {
namespace {

using K = ControlKind;

// Tab stops in increasing id, Exit after Run, then the view buttons, then the controls
// added below the view; every label just before its control.
constexpr std::array kMainControls = {
    ControlTemplate{kStaticId, K::kGroupBox, "GCode File", {7, 7, 312, 80}},
    ControlTemplate{kStaticId, K::kGroupBox, "Probe Mapping", {7, 90, 312, 54}},
    ControlTemplate{kStaticId, K::kGroupBox, "Probe Settings", {7, 147, 312, 54}},
    ControlTemplate{kStaticId, K::kGroupBox, "View", {325, 7, 369, 218}},
    ControlTemplate{kStaticId, K::kGroupBox, "Controller and Output", {7, 229, 312, 68}},

    ControlTemplate{kStaticId, K::kLabel, "Path:", {17, 27, 18, 8}},
    ControlTemplate{kPathField, K::kEdit, "", {38, 24, 250, 14}},
    ControlTemplate{kBrowseButton, K::kPushButton, "...", {293, 24, 22, 14}},
    ControlTemplate{kStaticId, K::kLabel, "X Min:", {59, 48, 20, 8}},
    ControlTemplate{kXMinField, K::kReadOnlyEdit, "", {85, 45, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "X Max:", {159, 48, 23, 8}},
    ControlTemplate{kXMaxField, K::kReadOnlyEdit, "", {185, 45, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y Min:", {59, 70, 20, 8}},
    ControlTemplate{kYMinField, K::kReadOnlyEdit, "", {85, 67, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y Max:", {159, 70, 23, 8}},
    ControlTemplate{kYMaxField, K::kReadOnlyEdit, "", {185, 67, 50, 14}},

    ControlTemplate{kStaticId, K::kLabel, "X Start:", {12, 104, 26, 8}},
    ControlTemplate{kXStartField, K::kEdit, "", {38, 101, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "X End:", {94, 104, 22, 8}},
    ControlTemplate{kXEndField, K::kEdit, "", {118, 101, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y Start:", {12, 126, 26, 8}},
    ControlTemplate{kYStartField, K::kEdit, "", {38, 123, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y End:", {94, 126, 22, 8}},
    ControlTemplate{kYEndField, K::kEdit, "", {118, 123, 50, 14}},

    ControlTemplate{kStaticId, K::kLabel, "X Probe Offset:", {32, 163, 51, 8}},
    ControlTemplate{kXOffsetField, K::kEdit, "", {87, 160, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y Probe Offset:", {32, 185, 51, 8}},
    ControlTemplate{kYOffsetField, K::kEdit, "", {87, 182, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Probe Calibration:", {177, 185, 58, 8}},
    ControlTemplate{kCalibrationField, K::kEdit, "", {239, 182, 50, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Probe Clearance:", {177, 163, 56, 8}},
    ControlTemplate{kClearanceField, K::kEdit, "", {239, 160, 50, 14}},

    ControlTemplate{kStaticId, K::kLabel, "X Points:", {175, 104, 29, 8}},
    ControlTemplate{kXPointsList, K::kDropDownList, "", {205, 101, 34, 72}},
    ControlTemplate{kStaticId, K::kLabel, "Y Points:", {175, 126, 29, 8}},
    ControlTemplate{kYPointsList, K::kDropDownList, "", {205, 123, 34, 72}},
    ControlTemplate{kStaticId, K::kLabel, "Total:", {247, 99, 20, 8}},
    ControlTemplate{kTotalField, K::kReadOnlyEdit, "", {273, 96, 41, 14}},
    ControlTemplate{kStaticId, K::kLabel, "X Size:", {247, 115, 22, 8}},
    ControlTemplate{kXSizeField, K::kReadOnlyEdit, "", {273, 112, 41, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Y Size:", {247, 131, 22, 8}},
    ControlTemplate{kYSizeField, K::kReadOnlyEdit, "", {273, 128, 41, 14}},

    ControlTemplate{kAutoRunCheck, K::kCheckBox, "Use Auto Run Sub Directory", {33, 215, 110, 10}},
    ControlTemplate{kMapButton, K::kPushButton, "Map", {157, 211, 50, 14}},
    ControlTemplate{kRunButton, K::kPushButton, "Run", {213, 211, 50, 14}},
    ControlTemplate{kExitButton, K::kPushButton, "Exit", {269, 211, 50, 14}},

    ControlTemplate{kPanLeftButton, K::kPushButton, "PL", {648, 29, 14, 14}},
    ControlTemplate{kPanRightButton, K::kPushButton, "PR", {676, 29, 14, 14}},
    ControlTemplate{kPanUpButton, K::kPushButton, "PU", {662, 15, 14, 14}},
    ControlTemplate{kPanDownButton, K::kPushButton, "PD", {662, 43, 14, 14}},
    ControlTemplate{kPanCentreButton, K::kPushButton, ":", {662, 29, 14, 14}},
    ControlTemplate{kRotateLeftButton, K::kPushButton, "RL", {648, 77, 14, 14}},
    ControlTemplate{kRotateRightButton, K::kPushButton, "RR", {676, 77, 14, 14}},
    ControlTemplate{kRotateUpButton, K::kPushButton, "RU", {662, 63, 14, 14}},
    ControlTemplate{kRotateDownButton, K::kPushButton, "RD", {662, 91, 14, 14}},
    ControlTemplate{kRotateResetButton, K::kPushButton, ":", {662, 77, 14, 14}},
    ControlTemplate{kZoomInButton, K::kPushButton, "ZI", {662, 111, 14, 14}},
    ControlTemplate{kZoomOutButton, K::kPushButton, "ZO", {662, 139, 14, 14}},
    ControlTemplate{kZoomResetButton, K::kPushButton, ":", {662, 125, 14, 14}},
    ControlTemplate{kOriginalButton, K::kPushButton, "Original", {644, 164, 50, 14}},
    ControlTemplate{kMapDataButton, K::kPushButton, "Map Data", {644, 183, 50, 14}},
    ControlTemplate{kModifiedButton, K::kPushButton, "Modified", {644, 202, 50, 14}},

    // 82 units wide: at 72 the dialog font clips its text (the box with its text needs
    // about 81); it starts right after the X Max field and ends inside the group.
    ControlTemplate{kModalCheck, K::kCheckBox, "Read modal G-code", {235, 47, 82, 10}},
    ControlTemplate{kStaticId, K::kLabel, "Controller:", {12, 243, 38, 8}},
    ControlTemplate{kControllerList, K::kDropDownList, "", {52, 240, 92, 60}},
    ControlTemplate{kProbeUnitsList, K::kDropDownList, "", {148, 240, 38, 40}},
    ControlTemplate{kStaticId, K::kLabel, "Probe Depth:", {12, 261, 42, 8}},
    ControlTemplate{kProbeDepthField, K::kEdit, "", {56, 258, 40, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Probe Feed:", {104, 261, 38, 8}},
    ControlTemplate{kProbeFeedField, K::kEdit, "", {144, 258, 40, 14}},
    ControlTemplate{kImportLogButton, K::kPushButton, "Import grbl Log...", {212, 258, 102, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Split:", {190, 243, 20, 8}},
    ControlTemplate{kSplitList, K::kDropDownList, "", {212, 240, 102, 40}},
    ControlTemplate{kStaticId, K::kLabel, "Seek Feed:", {12, 279, 38, 8}},
    ControlTemplate{kSeekFeedField, K::kEdit, "", {56, 276, 40, 14}},
    ControlTemplate{kSingleTouchCheck, K::kCheckBox, "Single touch", {104, 278, 62, 10}},
    ControlTemplate{kStaticId, K::kLabel, "Probing time:", {168, 279, 42, 8}},
    ControlTemplate{kProbeTimeField, K::kReadOnlyEdit, "", {212, 276, 102, 14}},

    // Beside the controller's controls, below the view: probing suspect points again.
    ControlTemplate{kStaticId, K::kGroupBox, "Suspect Points", {325, 229, 96, 50}},
    ControlTemplate{kReprobeButton, K::kPushButton, "Probe Again", {331, 240, 84, 14}},
    ControlTemplate{kImportReprobeButton, K::kPushButton, "Import Results...", {331, 258, 84, 14}},

    // Below the controller's controls: the maps of other tools, in and out, and a new
    // tool's Z zero for the next Run.
    ControlTemplate{kStaticId, K::kGroupBox, "Probe Map", {7, 300, 312, 32}},
    ControlTemplate{kImportMapButton, K::kPushButton, "Import Map...", {12, 311, 70, 14}},
    ControlTemplate{kExportMapButton, K::kPushButton, "Export Map...", {86, 311, 70, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Z Zero At X,Y:", {170, 314, 52, 8}},
    ControlTemplate{kZeroAtField, K::kEdit, "", {224, 311, 90, 14}},

    // The live connection to grbl, across the foot of the window: the port, the state
    // line, the steps towards a known work zero with jogging, the probing run.
    ControlTemplate{kStaticId, K::kGroupBox, "Probe", {7, kProbePanelTop, 687, 68}},
    ControlTemplate{kStaticId, K::kLabel, "Port:", {13, 351, 18, 8}},
    ControlTemplate{kPortList, K::kComboBox, "", {33, 348, 96, 60}},
    ControlTemplate{kRefreshPortsButton, K::kPushButton, "Refresh", {132, 348, 34, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Baud:", {172, 351, 20, 8}},
    ControlTemplate{kBaudList, K::kDropDownList, "", {194, 348, 44, 60}},
    ControlTemplate{kConnectButton, K::kPushButton, "Connect", {242, 348, 50, 14}},
    ControlTemplate{kMachineStateLine, K::kLabel, "", {298, 348, 390, 14}},
    ControlTemplate{kHomeButton, K::kPushButton, "Home", {13, 366, 34, 14}},
    ControlTemplate{kUnlockButton, K::kPushButton, "Unlock", {50, 366, 34, 14}},
    ControlTemplate{kSetZeroButton, K::kPushButton, "Set Zero", {87, 366, 40, 14}},
    ControlTemplate{kTouchOffButton, K::kPushButton, "Touch Off", {130, 366, 40, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Plate:", {175, 369, 20, 8}},
    ControlTemplate{kPlateField, K::kEdit, "", {197, 366, 36, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Jog:", {242, 369, 16, 8}},
    ControlTemplate{kJogXMinusButton, K::kPushButton, "X-", {260, 366, 18, 14}},
    ControlTemplate{kJogXPlusButton, K::kPushButton, "X+", {280, 366, 18, 14}},
    ControlTemplate{kJogYMinusButton, K::kPushButton, "Y-", {300, 366, 18, 14}},
    ControlTemplate{kJogYPlusButton, K::kPushButton, "Y+", {320, 366, 18, 14}},
    ControlTemplate{kJogZMinusButton, K::kPushButton, "Z-", {340, 366, 18, 14}},
    ControlTemplate{kJogZPlusButton, K::kPushButton, "Z+", {360, 366, 18, 14}},
    ControlTemplate{kStaticId, K::kLabel, "Step:", {384, 369, 18, 8}},
    ControlTemplate{kJogStepList, K::kDropDownList, "", {404, 366, 36, 60}},
    ControlTemplate{kStaticId, K::kLabel, "Feed:", {446, 369, 19, 8}},
    ControlTemplate{kJogFeedField, K::kEdit, "", {467, 366, 36, 14}},
    ControlTemplate{kProbeButton, K::kPushButton, "Probe", {13, 384, 50, 14}},
    ControlTemplate{kResumeButton, K::kPushButton, "Resume", {66, 384, 50, 14}},
    ControlTemplate{kProbeNote, K::kLabel, "", {122, 387, 566, 8}},

    ControlTemplate{kStatusLine, K::kLabel, "", {7, 408, 687, 10}},
};

constexpr std::array kControlTips = {
    ToolTip{kPanLeftButton, "Pan left"},
    ToolTip{kPanRightButton, "Pan right"},
    ToolTip{kPanUpButton, "Pan up"},
    ToolTip{kPanDownButton, "Pan down"},
    ToolTip{kPanCentreButton, "Centre the picture"},
    ToolTip{kRotateLeftButton, "Rotate left"},
    ToolTip{kRotateRightButton, "Rotate right"},
    ToolTip{kRotateUpButton, "Rotate up"},
    ToolTip{kRotateDownButton, "Rotate down"},
    ToolTip{kRotateResetButton, "Reset rotation"},
    ToolTip{kZoomInButton, "Zoom in"},
    ToolTip{kZoomOutButton, "Zoom out"},
    ToolTip{kZoomResetButton, "Reset zoom"},
    ToolTip{kOriginalButton, "Show the toolpath as loaded (DRAWOG.TMP)"},
    ToolTip{kMapDataButton, "Show the probe points (DRAWMD.TMP)"},
    ToolTip{kModifiedButton, "Show the compensated toolpath (DRAWNG.TMP)"},
    ToolTip{kRefreshPortsButton, "List the serial ports there are now"},
    ToolTip{kHomeButton, "Home the machine ($H; homing on, $22=1)"},
    ToolTip{kUnlockButton, "Unlock grbl from Alarm ($X), once the cause is cleared"},
    ToolTip{kSetZeroButton, "Set X and Y zero where the tool stands"},
    ToolTip{kTouchOffButton,
            "Set Z zero by a probe move down from where the probe stands, by at most Probe "
            "Depth; a plate's thickness below the touch"},
    ToolTip{kJogXMinusButton, "Jog X down by the step (Left; click a jog button first)"},
    ToolTip{kJogXPlusButton, "Jog X up by the step (Right)"},
    ToolTip{kJogYMinusButton, "Jog Y down by the step (Down)"},
    ToolTip{kJogYPlusButton, "Jog Y up by the step (Up)"},
    ToolTip{kJogZMinusButton, "Jog Z down by the step (Page Down)"},
    ToolTip{kJogZPlusButton, "Jog Z up by the step (Page Up)"},
    ToolTip{kProbeButton, "Probe the job's grid for the program in the path field with grbl"},
    ToolTip{kResumeButton, "Go on from the first point a stopped run did not measure"},
    ToolTip{kImportMapButton,
            "Read a height map another tool wrote (bCNC, Candle, OpenCNCPilot, ioSender, "
            "GRBL-Plotter, Universal Gcode Sender, LinuxCNC, cncjs, Mach) into scan.csv"},
    ToolTip{kExportMapButton, "Write the probe map in scan.csv as another tool's map file"},
    ToolTip{kZeroAtField,
            "Where Z zero was set again with a new tool (X,Y in the program's units): Run "
            "shifts the probe map so that its height there is 0. Empty: the map as probed"},
};

constexpr std::array kAboutControls = {
    ControlTemplate{kStaticId, K::kIcon, "", {14, 14, 21, 20}},
    ControlTemplate{kStaticId, K::kLabel, "Orvane, Version 1.0", {42, 14, 114, 8}},
    ControlTemplate{kStaticId, K::kLabel, "Surface-compensated G-code", {42, 26, 114, 8}},
    ControlTemplate{kOkId, K::kDefaultPushButton, "OK", {113, 41, 50, 14}},
};

}  // namespace

const DialogTemplate kMainDialog = {"Orvane", 700, 421, true, kMainControls};
const std::span<const ToolTip> kToolTips = kControlTips;
const DialogTemplate kAboutDialog = {"About Orvane", 170, 62, false, kAboutControls};

}  // namespace orvane::app
