#include "language/ParameterStore.h"

#include <algorithm>
#include <cmath>

#include "language/ControllerParameters.h"
#include "text/Number.h"

namespace orvane {
namespace {

LanguageError Refused(LanguageRefusalKind kind, std::string text) {
  return {kind, std::move(text)};
}

std::optional<LanguageError> CheckNumber(int number) {
  if (number >= 1 && number <= kLastParameterNumber) return std::nullopt;
  return NoSuchParameter(number);
}

}  // namespace

LanguageError NoSuchParameter(double number) {
  const std::string range =
      " (LinuxCNC's parameters run from #1 to #" + std::to_string(kLastParameterNumber) + ")";
  if (!(std::fabs(number) < 1e9)) {
    return Refused(LanguageRefusalKind::kParameter, "the number after \"#\" is too large" + range);
  }
  std::string text = "#";
  AppendFixed(text, number, 0);
  return Refused(LanguageRefusalKind::kParameter, text + " is no parameter" + range);
}

std::string ParameterText(const ParameterRef& ref) {
  if (!ref.IsNamed()) {
    std::string text = "#";
    AppendInteger(text, ref.number);
    return text;
  }
  // In lower case, as LinuxCNC names them.
  std::string text = "#<";
  text += ref.name;
  text += '>';
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

ParameterStore::ParameterStore() : numbered_(kLastProgramParameter + 1, 0.0), locals_(1) {}

std::optional<LanguageError> ParameterStore::Read(const ParameterRef& ref, double& value) const {
  if (!ref.IsNamed()) {
    if (auto refusal = CheckNumber(ref.number)) return refusal;
    if (ref.number > kLastProgramParameter) {
      return Refused(
          LanguageRefusalKind::kControllerKnown,
          "reads " + ParameterText(ref) + " (" + ControllerParameterMeaning(ref.number) +
              "), which only the controller knows as it runs the program: only a program that "
              "gives its values itself can be worked out here");
    }
    value = numbered_[static_cast<std::size_t>(ref.number)];
    return std::nullopt;
  }
  if (ref.name == "_VALUE") {
    value = returnedValue_;
    return std::nullopt;
  }
  if (ref.name == "_VALUE_RETURNED") {
    value = valueReturned_ ? 1.0 : 0.0;
    return std::nullopt;
  }
  if (ref.name == "_CALL_LEVEL") {
    value = CallLevel();
    return std::nullopt;
  }
  const auto& scope = ref.IsGlobal() ? globals_ : locals_.back();
  if (auto found = scope.find(ref.name); found != scope.end()) {
    value = found->second;
    return std::nullopt;
  }
  if (ref.IsGlobal()) {
    if (auto meaning = PredefinedNameMeaning(ref.name)) {
      return Refused(LanguageRefusalKind::kControllerKnown,
                     "reads " + ParameterText(ref) + " (" + *meaning +
                         "), which only the controller knows as it runs the program: only a "
                         "program that gives its values itself can be worked out here");
    }
  }
  return Refused(LanguageRefusalKind::kParameter,
                 "reads " + ParameterText(ref) +
                     ", which is not set here (LinuxCNC stops too): set it before this line");
}

bool ParameterStore::Exists(const ParameterRef& ref) const {
  if (!ref.IsNamed()) return true;
  const auto& scope = ref.IsGlobal() ? globals_ : locals_.back();
  return scope.contains(ref.name) || (ref.IsGlobal() && PredefinedNameMeaning(ref.name));
}

std::optional<LanguageError> ParameterStore::CheckWrite(const ParameterRef& ref) const {
  if (!ref.IsNamed()) {
    if (auto refusal = CheckNumber(ref.number)) return refusal;
    if (ref.number <= kLastProgramParameter) return std::nullopt;
    // Setting one of them changes the controller (G10 would, for an offset), beyond what
    // the program's own lines say.
    return Refused(LanguageRefusalKind::kParameter,
                   "sets " + ParameterText(ref) + " (" + ControllerParameterMeaning(ref.number) +
                       "), a parameter the controller keeps: set offsets with G10, G92 or G52");
  }
  if (ref.IsGlobal()) {
    if (auto meaning = PredefinedNameMeaning(ref.name)) {
      return Refused(LanguageRefusalKind::kParameter,
                     "sets " + ParameterText(ref) + " (" + *meaning +
                         "), which LinuxCNC keeps itself: a program cannot set it");
    }
  }
  return std::nullopt;
}

void ParameterStore::Write(const ParameterRef& ref, double value) {
  if (!ref.IsNamed()) {
    numbered_[static_cast<std::size_t>(ref.number)] = value;
  } else if (ref.IsGlobal()) {
    globals_[ref.name] = value;
  } else {
    locals_.back()[ref.name] = value;
  }
}

void ParameterStore::EnterSubroutine(std::span<const double> arguments) {
  std::array<double, kArguments> saved{};
  std::copy_n(numbered_.begin() + 1, kArguments, saved.begin());
  savedArguments_.push_back(saved);
  std::fill_n(numbered_.begin() + 1, kArguments, 0.0);
  std::copy_n(arguments.begin(), std::min<std::size_t>(arguments.size(), kArguments),
              numbered_.begin() + 1);
  locals_.emplace_back();
}

void ParameterStore::LeaveSubroutine(std::optional<double> returned) {
  if (savedArguments_.empty()) return;
  std::copy(savedArguments_.back().begin(), savedArguments_.back().end(), numbered_.begin() + 1);
  savedArguments_.pop_back();
  locals_.pop_back();
  returnedValue_ = returned.value_or(0.0);
  valueReturned_ = returned.has_value();
}

}  // namespace orvane
