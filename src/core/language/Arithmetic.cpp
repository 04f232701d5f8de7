#include "language/Arithmetic.h"

#include <climits>
#include <cmath>

namespace orvane {
namespace {

// LinuxCNC works out the angles of SIN, COS, TAN and the inverse functions with pi in long
// double: SIN[30] is exactly 0.5 and TAN[90] -39867976298117103616, as rs274 prints them.
constexpr long double kPiLong = 3.141592653589793238462643383279502884L;

long double Radians(double degrees) { return static_cast<long double>(degrees) * kPiLong / 180; }

// The radians of an inverse function, worked out in double, to degrees: times 180 in
// double, then divided by pi in long double.
double Degrees(double radians) {
  return static_cast<double>(static_cast<long double>(radians * 180.0) / kPiLong);
}

LanguageError Arithmetic(const char* text) { return {LanguageRefusalKind::kArithmetic, text}; }

double Truth(bool value) { return value ? 1.0 : 0.0; }

}  // namespace

int Precedence(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::kPower:
      return 4;
    case BinaryOperator::kTimes:
    case BinaryOperator::kDivide:
    case BinaryOperator::kModulo:
      return 3;
    case BinaryOperator::kPlus:
    case BinaryOperator::kMinus:
      return 2;
    case BinaryOperator::kEqual:
    case BinaryOperator::kNotEqual:
    case BinaryOperator::kGreater:
    case BinaryOperator::kGreaterOrEqual:
    case BinaryOperator::kLess:
    case BinaryOperator::kLessOrEqual:
      return 1;
    case BinaryOperator::kAnd:
    case BinaryOperator::kOr:
    case BinaryOperator::kExclusiveOr:
      return 0;
  }
  return 0;
}

std::string_view OperatorName(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::kPower:
      return "**";
    case BinaryOperator::kTimes:
      return "*";
    case BinaryOperator::kDivide:
      return "/";
    case BinaryOperator::kModulo:
      return "MOD";
    case BinaryOperator::kPlus:
      return "+";
    case BinaryOperator::kMinus:
      return "-";
    case BinaryOperator::kEqual:
      return "EQ";
    case BinaryOperator::kNotEqual:
      return "NE";
    case BinaryOperator::kGreater:
      return "GT";
    case BinaryOperator::kGreaterOrEqual:
      return "GE";
    case BinaryOperator::kLess:
      return "LT";
    case BinaryOperator::kLessOrEqual:
      return "LE";
    case BinaryOperator::kAnd:
      return "AND";
    case BinaryOperator::kOr:
      return "OR";
    case BinaryOperator::kExclusiveOr:
      return "XOR";
  }
  return "";
}

std::optional<LanguageError> ApplyOperator(BinaryOperator op, double left, double right,
                                           double& result) {
  switch (op) {
    case BinaryOperator::kPower:
      if (left < 0 && std::floor(right) != right) {
        return Arithmetic("a negative number raised to a power that is not a whole number");
      }
      result = std::pow(left, right);
      break;
    case BinaryOperator::kTimes:
      result = left * right;
      break;
    case BinaryOperator::kDivide:
      if (right == 0) return Arithmetic("division by zero");
      result = left / right;
      break;
    case BinaryOperator::kModulo:
      if (right == 0) return Arithmetic("MOD of zero (the remainder of a division by zero)");
      // The remainder takes the sign of neither number: -7 MOD 3 is 2, and so is -7 MOD -3.
      result = std::fmod(left, right);
      if (result < 0) result += std::fabs(right);
      break;
    case BinaryOperator::kPlus:
      result = left + right;
      break;
    case BinaryOperator::kMinus:
      result = left - right;
      break;
    case BinaryOperator::kEqual:
      result = Truth(std::fabs(left - right) < kEqualTolerance);
      break;
    case BinaryOperator::kNotEqual:
      result = Truth(!(std::fabs(left - right) < kEqualTolerance));
      break;
    case BinaryOperator::kGreater:
      result = Truth(left > right);
      break;
    case BinaryOperator::kGreaterOrEqual:
      result = Truth(left >= right);
      break;
    case BinaryOperator::kLess:
      result = Truth(left < right);
      break;
    case BinaryOperator::kLessOrEqual:
      result = Truth(left <= right);
      break;
    case BinaryOperator::kAnd:
      result = Truth(left != 0 && right != 0);
      break;
    case BinaryOperator::kOr:
      result = Truth(left != 0 || right != 0);
      break;
    case BinaryOperator::kExclusiveOr:
      result = Truth((left != 0) != (right != 0));
      break;
  }
  return std::nullopt;
}

std::string_view FunctionName(UnaryFunction function) {
  switch (function) {
    case UnaryFunction::kAbs:
      return "ABS";
    case UnaryFunction::kAcos:
      return "ACOS";
    case UnaryFunction::kAsin:
      return "ASIN";
    case UnaryFunction::kCos:
      return "COS";
    case UnaryFunction::kExp:
      return "EXP";
    case UnaryFunction::kFix:
      return "FIX";
    case UnaryFunction::kFup:
      return "FUP";
    case UnaryFunction::kRound:
      return "ROUND";
    case UnaryFunction::kLn:
      return "LN";
    case UnaryFunction::kSin:
      return "SIN";
    case UnaryFunction::kSqrt:
      return "SQRT";
    case UnaryFunction::kTan:
      return "TAN";
  }
  return "";
}

std::optional<LanguageError> ApplyFunction(UnaryFunction function, double argument,
                                           double& result) {
  switch (function) {
    case UnaryFunction::kAbs:
      // Not fabs: ABS[-0] stays -0 in LinuxCNC.
      result = argument < 0 ? -argument : argument;
      break;
    case UnaryFunction::kAcos:
      if (argument < -1 || argument > 1) return Arithmetic("ACOS of a number beyond -1 to 1");
      result = Degrees(std::acos(argument));
      break;
    case UnaryFunction::kAsin:
      if (argument < -1 || argument > 1) return Arithmetic("ASIN of a number beyond -1 to 1");
      result = Degrees(std::asin(argument));
      break;
    case UnaryFunction::kCos:
      result = static_cast<double>(std::cos(Radians(argument)));
      break;
    case UnaryFunction::kExp:
      result = std::exp(argument);
      break;
    case UnaryFunction::kFix:
      result = std::floor(argument);
      break;
    case UnaryFunction::kFup:
      result = std::ceil(argument);
      break;
    case UnaryFunction::kRound: {
      // Half away from zero after adding the half (ROUND[0.49999999999999994] is 1, as
      // 0.49999999999999994 + 0.5 is 1), through a 32-bit integer: LinuxCNC's result
      // beyond that range is no rounding of the number, so the program is refused there.
      const double shifted = argument < 0 ? argument - 0.5 : argument + 0.5;
      const double whole = std::trunc(shifted);
      if (!(whole >= INT_MIN && whole <= INT_MAX)) {
        return Arithmetic(
            "ROUND of a number beyond -2147483648 to 2147483647, where LinuxCNC's "
            "result is not the number rounded");
      }
      result = static_cast<double>(static_cast<int>(whole));
      break;
    }
    case UnaryFunction::kLn:
      if (argument <= 0) return Arithmetic("LN of zero or of a negative number");
      result = std::log(argument);
      break;
    case UnaryFunction::kSin:
      result = static_cast<double>(std::sin(Radians(argument)));
      break;
    case UnaryFunction::kSqrt:
      if (argument < 0) return Arithmetic("SQRT of a negative number");
      result = std::sqrt(argument);
      break;
    case UnaryFunction::kTan:
      result = static_cast<double>(std::tan(Radians(argument)));
      break;
  }
  return CheckFinite(result);
}

std::optional<LanguageError> ApplyAtan(double y, double x, double& result) {
  result = Degrees(std::atan2(y, x));
  return CheckFinite(result);
}

std::optional<LanguageError> CheckFinite(double value) {
  if (std::isnan(value)) return Arithmetic("the result is not a number");
  if (std::isinf(value)) return Arithmetic("the result is too large for a number");
  return std::nullopt;
}

}  // namespace orvane
