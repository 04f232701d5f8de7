// The values a program computes as it runs: a word whose value is a parameter ("Z#2",
// "X#<depth>") or an expression ("X[#1*2]"), a parameter assignment ("#3=1.5") and an
// O-word line ("O100 SUB"). The lexer recognises each and keeps its text, and refuses its
// line in RefuseComputed, the one place. The modal reading works them out before (it runs
// the program as LinuxCNC runs its language, language/ProgramRun.h, and reads the lines
// as they ran): only a line read without that run holds one here.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/Refusal.h"

namespace orvane {

enum class ComputedKind : std::int32_t {
  kParameter,   // "#2", "#<depth>": a word's value, or a "#" standing alone
  kExpression,  // "[#1*2]": a word's value, or a "[" standing alone
  kAssignment,  // "#3=1.5"
  kOWord,       // "O100SUB", "O101IF[#1GT0]": the rest of the line
};

struct ComputedSpan {
  ComputedKind kind = ComputedKind::kParameter;
  char letter = 0;           // the word it is the value of; 0 when it stands alone
  std::size_t position = 0;  // of its first character in the block's text
  std::size_t length = 0;
};

// The span of a value only the controller computes at the start of `text`, of `kind`
// (a parameter at "#", an expression at "[", an assignment at "#", an O-word at "O"): a
// "#" with its number, name ("#<depth>"), expression or parameter; a "[" to its closing
// "]"; an assignment to the end of its value (a "#" with no "=" after it is a parameter);
// an O-word to the end of the text.
ComputedSpan FindComputed(std::string_view text, ComputedKind kind);

// Why a line holding `span` cannot be read as words without the program's run.
Refusal RefuseComputed(const ComputedSpan& span);

}  // namespace orvane
