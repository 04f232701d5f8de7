// What grbl 1.1 means by the numbers of its "error:N" and "ALARM:N" answers, said for the
// operator.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// "error:N (grbl: what N means)": a number grbl 1.1 does not use is named as it stands.
std::string GrblErrorText(int code);
// "ALARM:N (grbl: what N means)".
std::string GrblAlarmText(int code);

// The probe failures: the probe was already touching when G38.2 began (4), or never
// touched within its travel (5).
inline constexpr int kAlarmProbeTouching = 4;
inline constexpr int kAlarmProbeMissed = 5;
// A reset while the machine moved: grbl cannot say where it stopped.
inline constexpr int kAlarmResetInMotion = 3;

}  // namespace orvane
