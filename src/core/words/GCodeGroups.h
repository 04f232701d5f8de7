// The G codes the readings know, each named once with its modal group, and the M codes
// they act on: the one table that says which code sets which of the controller's
// settings, and the only place a code's number is written. What a reading does with a
// group (follow it, refuse it, or watch it for a move it would misread) is its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvane {

// G and M numbers are kept in tenths: G1 is 10, G91.1 is 911, G59.3 is 593.
using CodeTenths = std::int32_t;

namespace gcode {

inline constexpr CodeTenths kRapid = 0;                   // G0
inline constexpr CodeTenths kFeed = 10;                   // G1
inline constexpr CodeTenths kArcClockwise = 20;           // G2
inline constexpr CodeTenths kArcCounterClockwise = 30;    // G3
inline constexpr CodeTenths kDwell = 40;                  // G4
inline constexpr CodeTenths kSetOffsets = 100;            // G10 (tool table, work offsets)
inline constexpr CodeTenths kPlaneXY = 170;               // G17
inline constexpr CodeTenths kPlaneZX = 180;               // G18
inline constexpr CodeTenths kPlaneYZ = 190;               // G19
inline constexpr CodeTenths kInches = 200;                // G20
inline constexpr CodeTenths kMillimetres = 210;           // G21
inline constexpr CodeTenths kReturnHome = 280;            // G28
inline constexpr CodeTenths kSetHome = 281;               // G28.1
inline constexpr CodeTenths kReturnSecondHome = 300;      // G30
inline constexpr CodeTenths kSetSecondHome = 301;         // G30.1
inline constexpr CodeTenths kCutterOff = 400;             // G40
inline constexpr CodeTenths kCutterLeft = 410;            // G41
inline constexpr CodeTenths kCutterLeftDynamic = 411;     // G41.1
inline constexpr CodeTenths kCutterRight = 420;           // G42
inline constexpr CodeTenths kCutterRightDynamic = 421;    // G42.1
inline constexpr CodeTenths kToolLength = 430;            // G43
inline constexpr CodeTenths kToolLengthDynamic = 431;     // G43.1
inline constexpr CodeTenths kToolLengthCancel = 490;      // G49
inline constexpr CodeTenths kLocalOffset = 520;           // G52
inline constexpr CodeTenths kMachineCoordinates = 530;    // G53
inline constexpr CodeTenths kExactPath = 610;             // G61
inline constexpr CodeTenths kExactStop = 611;             // G61.1
inline constexpr CodeTenths kBlending = 640;              // G64
inline constexpr CodeTenths kRotation = 680;              // G68
inline constexpr CodeTenths kRotationCancel = 690;        // G69
inline constexpr CodeTenths kPeckChipBreaking = 730;      // G73
inline constexpr CodeTenths kTappingLeftHand = 740;       // G74
inline constexpr CodeTenths kThreading = 760;             // G76
inline constexpr CodeTenths kCancelCycle = 800;           // G80
inline constexpr CodeTenths kDrill = 810;                 // G81
inline constexpr CodeTenths kDrillDwell = 820;            // G82
inline constexpr CodeTenths kPeckDrill = 830;             // G83
inline constexpr CodeTenths kTapping = 840;               // G84
inline constexpr CodeTenths kBore = 850;                  // G85
inline constexpr CodeTenths kBoreSpindleStop = 860;       // G86
inline constexpr CodeTenths kBackBore = 870;              // G87
inline constexpr CodeTenths kBoreManualOut = 880;         // G88
inline constexpr CodeTenths kBoreDwell = 890;             // G89
inline constexpr CodeTenths kAbsolute = 900;              // G90
inline constexpr CodeTenths kArcCentreAbsolute = 901;     // G90.1
inline constexpr CodeTenths kIncremental = 910;           // G91
inline constexpr CodeTenths kArcCentreIncremental = 911;  // G91.1
inline constexpr CodeTenths kShift = 920;                 // G92
inline constexpr CodeTenths kShiftCancel = 921;           // G92.1
inline constexpr CodeTenths kShiftSuspend = 922;          // G92.2
inline constexpr CodeTenths kShiftRestore = 923;          // G92.3
inline constexpr CodeTenths kInverseTime = 930;           // G93
inline constexpr CodeTenths kPerMinute = 940;             // G94
inline constexpr CodeTenths kPerRevolution = 950;         // G95
inline constexpr CodeTenths kRetractToStart = 980;        // G98
inline constexpr CodeTenths kRetractToR = 990;            // G99

// The work coordinate systems G54 ... G59.3, in order; grbl has the first six.
inline constexpr std::array<CodeTenths, 9> kWorkSystems = {540, 550, 560, 570, 580,
                                                           590, 591, 592, 593};
inline constexpr std::size_t kGrblWorkSystems = 6;

}  // namespace gcode

namespace mcode {

inline constexpr CodeTenths kPause = 0;               // M0
inline constexpr CodeTenths kOptionalPause = 10;      // M1
inline constexpr CodeTenths kEnd = 20;                // M2
inline constexpr CodeTenths kToolChange = 60;         // M6
inline constexpr CodeTenths kEndAndRewind = 300;      // M30
inline constexpr CodeTenths kPalletPause = 600;       // M60
inline constexpr CodeTenths kCallSubprogram = 980;    // M98
inline constexpr CodeTenths kReturnSubprogram = 990;  // M99

}  // namespace mcode

// The values only tell groups apart.
enum class GCodeGroup : std::int32_t {
  kMotion,       // G0 G1 G2 G3 and the canned cycles
  kCancelCycle,  // G80: a motion code of the same block wins over it, as on a controller
  kPlane,        // G17 G18 G19
  kDistance,     // G90 G91
  kArcCenter,    // G90.1 G91.1
  kFeedMode,     // G93 G94 G95
  kUnits,        // G20 G21
  kCutter,       // G40 G41 G42 G41.1 G42.1
  kToolLength,   // G43 G43.1 G49
  kRetract,      // G98 G99
  kWorkOffset,   // G54 ... G59.3
  kPathControl,  // G61 G61.1 G64
  kNonModal,     // G4 G10 G28 G28.1 G30 G30.1 G53
  kShift,        // G52 G92 G92.1 G92.2 G92.3: an offset over the work coordinates
  kRotation,     // G68 G69
  kCount,
};

// The group of a G code, or nullopt for a code neither reading knows.
std::optional<GCodeGroup> GroupOfG(CodeTenths code);

// G81, G82, G83, G73, G85 and G89: the canned cycles the modal reading follows.
bool IsDrillingCycle(CodeTenths code);

// G74, G76, G84, G86, G87 and G88: canned cycles no reading follows.
bool IsOtherCannedCycle(CodeTenths code);

// M0, M1, M2, M30 and M60: the controller stops after the move on their line.
bool IsStopCode(CodeTenths code);

// The code a G or M word's number gives, read as a controller reads it: at most one
// decimal, not negative; nullopt for any other number ("G1.25", "G-1").
std::optional<CodeTenths> CodeOf(double number);

// The code nearest a word's number, to a tenth ("G90.99" as G91): for a reading that must
// not miss a code that a controller might take the number for. nullopt beyond G1000.
std::optional<CodeTenths> NearestCode(double number);

// "G91.1" for 911, "M3" for 30.
std::string CodeText(char letter, CodeTenths code);

}  // namespace orvane
