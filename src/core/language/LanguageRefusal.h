// Why a program in LinuxCNC's language cannot be worked out here: what kind of fault,
// the line, and the text the operator reads. The same three things say why any reading
// refuses a program, so a reading that runs the language hands this on unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

enum class LanguageRefusalKind {
  kSyntax,              // a word, expression or O-word LinuxCNC cannot read
  kArithmetic,          // division by zero, a domain error, a result that is no number
  kParameter,           // a parameter not defined, out of range, or one the program may not set
  kControllerKnown,     // a value only the controller has (a probe result, an offset, the position)
  kFlow,                // O-words that do not pair up (an endif without its if, ...)
  kExternalSubroutine,  // a call of a subroutine kept in a file of its own
  kRunaway,             // more lines run by loops and calls than the stated bound
  kLineTooLong,         // a line the file reader had to cut
  kUnreadable,          // the program's file could not be read again where the run went back
};

// A fault on a line, before the line's number is known to it.
struct LanguageError {
  LanguageRefusalKind kind = LanguageRefusalKind::kSyntax;
  std::string text;
};

struct LanguageRefusal {
  LanguageRefusalKind kind = LanguageRefusalKind::kSyntax;
  std::int64_t line = 0;
  std::string text;
};

}  // namespace orvane
