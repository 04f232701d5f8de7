// The operators and functions of LinuxCNC's expressions, computed as its interpreter
// computes them, down to the last bit where that can be known: a program's numbers (a
// depth worked out as [#1 * 0.1]) must come out as the controller's would.
#pragma once

#include <optional>
#include <string_view>

#include "language/LanguageRefusal.h"

namespace orvane {

enum class BinaryOperator {
  kPower,  // **
  kTimes,
  kDivide,
  kModulo,  // MOD
  kPlus,
  kMinus,
  kEqual,  // EQ and NE compare within kEqualTolerance
  kNotEqual,
  kGreater,  // GT, GE, LT and LE compare exactly
  kGreaterOrEqual,
  kLess,
  kLessOrEqual,
  kAnd,  // AND, OR, XOR: any value but 0 is true
  kOr,
  kExclusiveOr,
};

// Two numbers closer than this are equal to EQ and NE (LinuxCNC's rule: rs274 reads
// [0.00009999999999999999 EQ 0] as 1 and [0.0001 EQ 0] as 0).
inline constexpr double kEqualTolerance = 0.0001;

// Higher binds tighter: ** above * / MOD, above + -, above the comparisons, above AND OR
// XOR. Operators of one level read from left to right (2 ** 3 ** 2 is 64).
int Precedence(BinaryOperator op);

// The operator's name as a program writes it ("MOD", "**").
std::string_view OperatorName(BinaryOperator op);

// `left op right`, or why it has no value (division by zero, a negative number raised to a
// power that is not whole). The result may be infinite: LinuxCNC checks only what an
// expression in brackets and a function give (CheckFinite).
std::optional<LanguageError> ApplyOperator(BinaryOperator op, double left, double right,
                                           double& result);

enum class UnaryFunction {
  kAbs,
  kAcos,  // ACOS, ASIN and ATAN give degrees
  kAsin,
  kCos,  // COS, SIN and TAN take degrees
  kExp,
  kFix,  // down to a whole number
  kFup,  // up to a whole number
  kRound,
  kLn,
  kSin,
  kSqrt,
  kTan,
};

std::string_view FunctionName(UnaryFunction function);

// The function of `argument`, checked as LinuxCNC checks it (its domain; a result that is
// not a finite number).
std::optional<LanguageError> ApplyFunction(UnaryFunction function, double argument, double& result);

// ATAN[y]/[x]: the angle of the point (x, y) in degrees, from -180 to 180.
std::optional<LanguageError> ApplyAtan(double y, double x, double& result);

// Why `value`, the result of an expression in brackets or a function, is refused: it is
// infinite or not a number.
std::optional<LanguageError> CheckFinite(double value);

}  // namespace orvane
