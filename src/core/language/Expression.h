// Reads values as LinuxCNC's interpreter reads them, from a line's words (upper case,
// with blanks and comments taken out, as the line lexer leaves them): a number, a
// parameter (#12, #[#1+1], ##1, #<name>), an expression in brackets with LinuxCNC's
// operators and precedence, or a function (SIN[30], ATAN[1]/[2], EXISTS[#<name>]), each
// after any number of signs. Numbers have no exponent: in "1E1" the E is a word of its
// own, as both controllers read it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "language/Arithmetic.h"
#include "language/LanguageRefusal.h"
#include "language/ParameterStore.h"

namespace orvane {

// A fault, and where in the words it was found.
struct ReadFault {
  std::size_t position = 0;
  LanguageError error;
};

// Reads from a position of the words on. After the first fault every read gives 0 and
// the fault stays as it was found.
class ValueReader {
 public:
  ValueReader(std::string_view words, std::size_t position, ParameterSource& parameters)
      : words_(words), position_(position), parameters_(parameters) {}

  // A real value at the position: signs, then a number, a parameter, a bracketed
  // expression or a function.
  double RealValue();
  // An expression in brackets, "[" at the position.
  double BracketedExpression();
  // The parameter named after a "#" (the position is after it): <name>, or a number
  // given by a real value (#2, #[#1+1], ##1), which must be whole.
  ParameterRef ParameterName();

  // Whether the last RealValue was a number as written, with at most one sign ("-1.5"),
  // which a line may keep as it stands.
  bool LastWasPlainNumber() const { return lastPlainNumber_; }

  std::size_t position() const { return position_; }
  bool AtEnd() const { return position_ >= words_.size(); }
  char Peek() const { return AtEnd() ? '\0' : words_[position_]; }
  void Skip() { ++position_; }
  const std::optional<ReadFault>& fault() const { return fault_; }
  // Records a fault at `position` unless one was found before.
  void Fail(std::size_t position, LanguageError error);

 private:
  double Operand();
  double Binary(int lowestPrecedence);
  // The expression inside brackets; `checked`: its value must be finite (not for a
  // function's argument, whose result is checked instead).
  double Bracketed(bool checked);
  double Number();
  double Parameter();
  double Function();
  double Exists();
  // The operator at the position (its length in `length`); nullopt at "]", at the end,
  // or (with a fault) where no operator LinuxCNC knows stands.
  std::optional<BinaryOperator> PeekOperator(std::size_t& length);
  // Steps over `c`, or fails with `missing`.
  bool Expect(char c, const char* missing);
  // A few characters of the words from `position`, to show where a fault is.
  std::string Excerpt(std::size_t position) const;

  std::string_view words_;
  std::size_t position_;
  ParameterSource& parameters_;
  std::optional<ReadFault> fault_;
  bool lastPlainNumber_ = false;
  int depth_ = 0;  // operands inside operands, bounded so that no line exhausts the stack
};

}  // namespace orvane
