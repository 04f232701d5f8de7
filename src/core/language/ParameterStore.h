// The parameters of a program's run, as LinuxCNC keeps them: numbered #1 to #5000 (unset
// ones read 0; #1 to #30 are also a subroutine's arguments, saved and restored around
// each call), named locals (#<depth>, seen only in the subroutine call, or the main
// program, that set them) and named globals (#<_depth>, seen everywhere). What only the
// controller knows is refused with what it holds.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/LanguageRefusal.h"

namespace orvane {

// A parameter as a program names it. Names are in upper case without blanks, as the
// words of a line are read.
struct ParameterRef {
  int number = 0;    // #1 to #5602; 0 for a named one
  std::string name;  // without "#<" and ">"

  bool IsNamed() const { return number == 0; }
  bool IsGlobal() const { return !name.empty() && name[0] == '_'; }
};

// "#12", "#<DEPTH>".
std::string ParameterText(const ParameterRef& ref);

// Why #`number` names no parameter (it is below 1 or above LinuxCNC's last).
LanguageError NoSuchParameter(double number);

// Where a reader of values takes parameters from.
class ParameterSource {
 public:
  virtual ~ParameterSource() = default;
  virtual std::optional<LanguageError> Read(const ParameterRef& ref, double& value) = 0;
  virtual bool Exists(const ParameterRef& ref) = 0;
};

class ParameterStore {
 public:
  // Arguments a call passes, #1 to #30.
  static constexpr int kArguments = 30;

  ParameterStore();

  // The parameter's value, or why the program cannot read it here.
  std::optional<LanguageError> Read(const ParameterRef& ref, double& value) const;
  // What EXISTS[#<name>] gives: whether the name is set where the program stands (or is
  // one LinuxCNC defines). Every numbered parameter exists.
  bool Exists(const ParameterRef& ref) const;
  // Why the program may not set the parameter, if it may not: the controller's own.
  std::optional<LanguageError> CheckWrite(const ParameterRef& ref) const;
  void Write(const ParameterRef& ref, double value);

  // A call: #1 to #30 saved and set to the arguments (0 beyond those given), and a new
  // scope for named locals.
  void EnterSubroutine(std::span<const double> arguments);
  // The return: the caller's #1 to #30 and locals back; #<_value> takes the value
  // returned, and #<_value_returned> says whether there was one.
  void LeaveSubroutine(std::optional<double> returned);
  // 0 in the main program, 1 in a subroutine it calls, ...
  int CallLevel() const { return static_cast<int>(savedArguments_.size()); }

 private:
  std::vector<double> numbered_;  // by number; [0] unused
  std::unordered_map<std::string, double> globals_;
  std::vector<std::unordered_map<std::string, double>> locals_;  // one scope per call level
  std::vector<std::array<double, kArguments>> savedArguments_;   // the callers' #1 to #30
  double returnedValue_ = 0;
  bool valueReturned_ = false;
};

// The store's parameters as a reader takes them.
class StoredParameters : public ParameterSource {
 public:
  explicit StoredParameters(const ParameterStore& store) : store_(store) {}
  std::optional<LanguageError> Read(const ParameterRef& ref, double& value) override {
    return store_.Read(ref, value);
  }
  bool Exists(const ParameterRef& ref) override { return store_.Exists(ref); }

 private:
  const ParameterStore& store_;
};

}  // namespace orvane
