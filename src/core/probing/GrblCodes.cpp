#include "probing/GrblCodes.h"

#include <array>
#include <cstdint>
#include <utility>

#include "text/Number.h"

namespace orvane {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 36> kErrors = {{
    {1, "a G-code word has no letter"},
    {2, "a number is missing or badly formed"},
    {3, "the $ command is not one grbl knows"},
    {4, "a value that must be positive is negative"},
    {5, "homing is not enabled ($22)"},
    {6, "the step pulse must be at least 3 microseconds"},
    {7, "the settings could not be read from EEPROM and were reset to their defaults"},
    {8, "the $ command needs grbl to be Idle"},
    {9, "G-code is locked out while grbl is in alarm or jogging"},
    {10, "soft limits need homing to be enabled"},
    {11, "the line is longer than grbl takes; it was not run"},
    {12, "the setting exceeds the highest step rate grbl supports"},
    {13, "the safety door is open"},
    {14, "the line is too long for EEPROM"},
    {15, "the jog target lies outside the machine's travel"},
    {16, "the jog command has no '=' or holds G-code a jog may not"},
    {17, "laser mode needs the spindle's PWM output"},
    {20, "the G-code command is not supported or not valid"},
    {21, "two G-code commands of one modal group in a line"},
    {22, "no feed rate has been set"},
    {23, "the G-code command needs a whole number"},
    {24, "two G-code commands in a line both need the axis words"},
    {25, "a G-code word is repeated in the line"},
    {26, "the G-code command needs axis words and the line has none"},
    {27, "the line number is out of range"},
    {28, "the G-code command lacks its P or L word"},
    {29, "grbl supports only the work systems G54 to G59"},
    {30, "G53 needs G0 or G1 in force"},
    {31, "axis words left over while G80 is in force"},
    {32, "an arc has no axis words in its plane"},
    {33, "the move's target is not valid (a probe move to where the tool already is)"},
    {34, "an arc's radius does not fit its ends"},
    {35, "an arc lacks its centre offset in its plane"},
    {36, "G-code words left over that no command uses"},
    {37, "the tool length offset applies only to its configured axis"},
    {38, "the tool number is larger than grbl supports"},
}};

constexpr std::array<std::pair<int, std::string_view>, 9> kAlarms = {{
    {1, "hard limit triggered; the position is likely lost: home again"},
    {2, "the move's target lies outside the machine's travel (soft limit)"},
    {3, "reset while in motion; the position may be lost: home again or set the zero again"},
    {4, "probe fail: the probe was already touching when the probe move began"},
    {5, "probe fail: the probe did not touch within the probe move's travel"},
    {6, "homing fail: reset during the homing cycle"},
    {7, "homing fail: the safety door opened during homing"},
    {8, "homing fail: the pull-off did not clear the limit switch"},
    {9, "homing fail: no limit switch found within the search distance"},
}};

template <std::size_t N>
std::string CodeText(std::string_view prefix, int code,
                     const std::array<std::pair<int, std::string_view>, N>& meanings) {
  std::string text(prefix);
  AppendInteger(text, code);
  for (const auto& [number, meaning] : meanings) {
    if (number == code) {
      text += " (grbl: ";
      text += meaning;
      text += ")";
    }
  }
  return text;
}

}  // namespace

std::string GrblErrorText(int code) { return CodeText("error:", code, kErrors); }

std::string GrblAlarmText(int code) { return CodeText("ALARM:", code, kAlarms); }

}  // namespace orvane
