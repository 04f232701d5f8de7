// The choices SETTINGS.SAV keeps as integers, as the types the program acts on. Each is
// read from its integer once, when the file is loaded; the integer itself is kept too,
// so that a value the program reads one way but the file spells another (ARUN=5 is on)
// is written back as the file held it.
#pragma once

#include <cstdint>
#include <optional>

#include "geom/LengthUnits.h"

namespace orvane {

// The controllers Map writes a probing program for (probing/ProbeController.h names
// them). Kept as the CTRL line of the settings.
enum class ProbeController : std::int32_t {
  kCycle = 0,     // a controller with its own probe cycle (L83); the first program's form
  kLinuxCnc = 1,  // G38.2, results logged by the controller into scan.csv
  kGrbl = 2,      // G38.2, results read from the sender's console log
};
inline constexpr int kProbeControllerCount = 3;

// The stored value as a controller; nullopt for a value no controller has.
std::optional<ProbeController> ControllerFromValue(std::int32_t value);

// Where the compensated writer cuts feed moves (SPLT).
enum class SplitRule : std::int32_t {
  kFixed = 0,    // equal pieces of at most about 0.015
  kSurface = 1,  // where the probed surface changes plane, arc chords too
};

// How a program is read (MODL): only its G0-G3 lines move the tool, or as a controller
// reads it.
enum class Reading : std::int32_t { kStrict = 0, kModal = 1 };

// How much the preview stretches the probed surface's heights (HEXG), in the order of
// the control and of the key that steps through them (preview/HeightExaggeration.h).
enum class Exaggeration : std::int32_t { kTrue = 0, kTen = 1, kHundred = 2, kAutomatic = 3 };
inline constexpr int kExaggerationChoices = 4;

// A value read from the settings, or kTrue when it is none of the choices.
Exaggeration ExaggerationFromSetting(std::int32_t value);

// How each type is read from the file's integer and written as one.
template <typename T>
struct SettingCodec;

template <>
struct SettingCodec<bool> {  // a switch: any value but 0 is on
  static bool Decode(std::int32_t value) { return value != 0; }
  static std::int32_t Encode(bool on) { return on ? 1 : 0; }
};

template <>
struct SettingCodec<Reading> {  // any value but 0 is the modal reading
  static Reading Decode(std::int32_t value) {
    return value != 0 ? Reading::kModal : Reading::kStrict;
  }
  static std::int32_t Encode(Reading reading) { return static_cast<std::int32_t>(reading); }
};

template <>
struct SettingCodec<Exaggeration> {
  static Exaggeration Decode(std::int32_t value) { return ExaggerationFromSetting(value); }
  static std::int32_t Encode(Exaggeration choice) { return static_cast<std::int32_t>(choice); }
};

// A choice whose unknown values stay unknown (nullopt): what acts on it decides what
// such a value means (Map refuses an unknown controller, the dialog's list shows no
// entry). Only a value read can be unknown, and its integer is kept; nullopt set by the
// program is written as -1.
template <typename E, std::optional<E> (*FromValue)(std::int32_t)>
struct KnownChoiceCodec {
  static std::optional<E> Decode(std::int32_t value) { return FromValue(value); }
  static std::int32_t Encode(std::optional<E> choice) {
    return choice ? static_cast<std::int32_t>(*choice) : -1;
  }
};

std::optional<SplitRule> SplitRuleFromValue(std::int32_t value);
std::optional<LengthUnits> LengthUnitsFromValue(std::int32_t value);

template <>
struct SettingCodec<std::optional<ProbeController>>
    : KnownChoiceCodec<ProbeController, ControllerFromValue> {};
template <>
struct SettingCodec<std::optional<SplitRule>> : KnownChoiceCodec<SplitRule, SplitRuleFromValue> {};
template <>
struct SettingCodec<std::optional<LengthUnits>>
    : KnownChoiceCodec<LengthUnits, LengthUnitsFromValue> {};

// One integer line of the settings: the value the program acts on and the integer the
// file held. Setting a value replaces both, as the program's own integer for it.
template <typename T>
class FileSetting {
 public:
  using Codec = SettingCodec<T>;

  // Not explicit: a setting is made from its value (`SwitchSetting autoRun = true`).
  FileSetting(T value) : value_(value), stored_(Codec::Encode(value)) {}

  // The integer of a file's line, read once.
  static FileSetting FromStored(std::int32_t stored) {
    FileSetting setting(Codec::Decode(stored));
    setting.stored_ = stored;
    return setting;
  }

  FileSetting& operator=(T value) {
    value_ = value;
    stored_ = Codec::Encode(value);
    return *this;
  }
  // A bare integer is the file's spelling: FromStored says so.
  FileSetting& operator=(std::int32_t) = delete;

  const T& get() const { return value_; }
  std::int32_t stored() const { return stored_; }

 private:
  T value_;
  std::int32_t stored_;
};

using SwitchSetting = FileSetting<bool>;
using ControllerSetting = FileSetting<std::optional<ProbeController>>;
using SplitRuleSetting = FileSetting<std::optional<SplitRule>>;
using UnitsSetting = FileSetting<std::optional<LengthUnits>>;
using ReadingSetting = FileSetting<Reading>;
using ExaggerationSetting = FileSetting<Exaggeration>;

}  // namespace orvane
