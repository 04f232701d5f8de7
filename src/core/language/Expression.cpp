#include "language/Expression.h"

#include <cmath>

#include "language/ControllerParameters.h"
#include "text/Number.h"

namespace orvane {
namespace {

// Deeper than any program writes, shallow enough for any stack.
constexpr int kMostNestedOperands = 200;
// How far a parameter's number may be from a whole one, as LinuxCNC takes it: #[2.00009]
// is #2, #[2.0001] is refused.
constexpr double kWholeTolerance = 0.0001;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

LanguageError Syntax(std::string text) { return {LanguageRefusalKind::kSyntax, std::move(text)}; }

struct NamedOperator {
  std::string_view name;
  BinaryOperator op;
};
// "**" before "*"; every name is told from the others by its first letters.
constexpr NamedOperator kOperators[] = {
    {"**", BinaryOperator::kPower},        {"*", BinaryOperator::kTimes},
    {"/", BinaryOperator::kDivide},        {"MOD", BinaryOperator::kModulo},
    {"+", BinaryOperator::kPlus},          {"-", BinaryOperator::kMinus},
    {"EQ", BinaryOperator::kEqual},        {"NE", BinaryOperator::kNotEqual},
    {"GT", BinaryOperator::kGreater},      {"GE", BinaryOperator::kGreaterOrEqual},
    {"LT", BinaryOperator::kLess},         {"LE", BinaryOperator::kLessOrEqual},
    {"AND", BinaryOperator::kAnd},         {"OR", BinaryOperator::kOr},
    {"XOR", BinaryOperator::kExclusiveOr},
};

struct NamedFunction {
  std::string_view name;
  UnaryFunction function;
};
constexpr NamedFunction kFunctions[] = {
    {"ABS", UnaryFunction::kAbs}, {"ACOS", UnaryFunction::kAcos},   {"ASIN", UnaryFunction::kAsin},
    {"COS", UnaryFunction::kCos}, {"EXP", UnaryFunction::kExp},     {"FIX", UnaryFunction::kFix},
    {"FUP", UnaryFunction::kFup}, {"ROUND", UnaryFunction::kRound}, {"LN", UnaryFunction::kLn},
    {"SIN", UnaryFunction::kSin}, {"SQRT", UnaryFunction::kSqrt},   {"TAN", UnaryFunction::kTan},
};

}  // namespace

void ValueReader::Fail(std::size_t position, LanguageError error) {
  if (!fault_) fault_ = ReadFault{position, std::move(error)};
}

std::string ValueReader::Excerpt(std::size_t position) const {
  constexpr std::size_t kShown = 8;
  std::string shown = "\"";
  shown.append(words_.substr(std::min(position, words_.size()), kShown));
  if (position + kShown < words_.size()) shown += "...";
  return shown += '"';
}

bool ValueReader::Expect(char c, const char* missing) {
  if (fault_) return false;
  if (Peek() == c) {
    Skip();
    return true;
  }
  Fail(position_, Syntax(missing));
  return false;
}

double ValueReader::RealValue() {
  lastPlainNumber_ = false;
  if (fault_) return 0;
  if (++depth_ > kMostNestedOperands) {
    Fail(position_, Syntax("expression nested too deeply"));
    --depth_;
    return 0;
  }
  int signs = 0;
  bool negative = false;
  while (Peek() == '+' || Peek() == '-') {
    negative = negative != (Peek() == '-');
    ++signs;
    Skip();
  }
  const bool number = IsDigit(Peek()) || Peek() == '.';
  double value = Operand();
  --depth_;
  lastPlainNumber_ = number && signs <= 1 && !fault_;
  return negative ? -value : value;
}

double ValueReader::Operand() {
  const char c = Peek();
  if (c == '[') return Bracketed(true);
  if (c == '#') {
    Skip();
    return Parameter();
  }
  if (IsDigit(c) || c == '.') return Number();
  if (IsLetter(c)) return Function();
  Fail(position_, Syntax(AtEnd() ? "a value is missing at the end of the line"
                                 : "a value is missing before " + Excerpt(position_)));
  return 0;
}

double ValueReader::Number() {
  const std::size_t start = position_;
  std::size_t digits = 0;
  std::size_t points = 0;
  while (IsDigit(Peek()) || Peek() == '.') {
    (Peek() == '.' ? points : digits) += 1;
    Skip();
  }
  const std::string_view text = words_.substr(start, position_ - start);
  if (digits == 0 || points > 1) {
    std::string quoted = "\"";
    quoted.append(text);
    Fail(start, Syntax(quoted + "\" is no number"));
    return 0;
  }
  const double value = ParseWholeNumber(text).value_or(0.0);
  if (auto refusal = CheckFinite(value)) Fail(start, *refusal);
  return value;
}

double ValueReader::BracketedExpression() {
  if (Peek() != '[') {
    Fail(position_, Syntax("\"[\" is missing"));
    return 0;
  }
  return Bracketed(true);
}

double ValueReader::Bracketed(bool checked) {
  const std::size_t open = position_;
  Skip();
  if (++depth_ > kMostNestedOperands) {
    Fail(open, Syntax("expression nested too deeply"));
    --depth_;
    return 0;
  }
  const double value = Binary(0);
  --depth_;
  if (fault_) return 0;
  if (AtEnd()) {
    Fail(open, Syntax("expression without its closing \"]\""));
    return 0;
  }
  Skip();  // PeekOperator stopped at "]"
  if (checked) {
    if (auto refusal = CheckFinite(value)) Fail(open, *refusal);
  }
  return value;
}

double ValueReader::Binary(int lowestPrecedence) {
  double left = RealValue();
  while (!fault_) {
    std::size_t length = 0;
    const std::size_t at = position_;
    const std::optional<BinaryOperator> op = PeekOperator(length);
    if (!op || Precedence(*op) < lowestPrecedence) break;
    position_ += length;
    const double right = Binary(Precedence(*op) + 1);
    if (fault_) break;
    double result = 0;
    if (auto refusal = ApplyOperator(*op, left, right, result)) {
      Fail(at, *refusal);
      break;
    }
    left = result;
  }
  return left;
}

std::optional<BinaryOperator> ValueReader::PeekOperator(std::size_t& length) {
  if (AtEnd() || Peek() == ']') return std::nullopt;
  const std::string_view rest = words_.substr(position_);
  for (const NamedOperator& known : kOperators) {
    if (known.name[0] == rest[0] && rest.starts_with(known.name)) {
      length = known.name.size();
      return known.op;
    }
  }
  Fail(position_, Syntax("no operator LinuxCNC knows starts at " + Excerpt(position_)));
  return std::nullopt;
}

double ValueReader::Parameter() {
  const std::size_t at = position_ - 1;
  const ParameterRef ref = ParameterName();
  if (fault_) return 0;
  double value = 0;
  if (auto refusal = parameters_.Read(ref, value)) Fail(at, *refusal);
  return value;
}

ParameterRef ValueReader::ParameterName() {
  ParameterRef ref;
  const std::size_t at = position_;
  if (Peek() == '<') {
    const std::size_t close = words_.find('>', position_);
    if (close == std::string_view::npos) {
      Fail(at, Syntax("parameter name without its closing \">\""));
      return ref;
    }
    ref.name = words_.substr(position_ + 1, close - position_ - 1);
    position_ = close + 1;
    if (ref.name.empty()) Fail(at, Syntax("a parameter name is empty"));
    return ref;
  }
  const double number = RealValue();
  if (fault_) return ref;
  const double whole = std::round(number);
  if (std::fabs(number - whole) >= kWholeTolerance) {
    Fail(at, Syntax("the number after \"#\" must be whole, not " + FormatFixed(number, 4)));
  } else if (!(whole >= 1 && whole <= kLastParameterNumber)) {
    Fail(at, NoSuchParameter(whole));
  } else {
    ref.number = static_cast<int>(whole);
  }
  return ref;
}

double ValueReader::Function() {
  const std::size_t at = position_;
  const std::string_view rest = words_.substr(position_);
  if (rest.starts_with("EXISTS")) {
    position_ += 6;
    return Exists();
  }
  if (rest.starts_with("ATAN")) {
    position_ += 4;
    if (Peek() != '[') {
      Fail(at, Syntax("ATAN needs its arguments in brackets: ATAN[Y]/[X]"));
      return 0;
    }
    const double y = Bracketed(false);
    if (fault_) return 0;
    const bool slash = Peek() == '/';
    if (slash) Skip();
    if (!slash || Peek() != '[') {
      Fail(at, Syntax("ATAN needs \"/[X]\" after its first argument: ATAN[Y]/[X]"));
      return 0;
    }
    const double x = Bracketed(false);
    if (fault_) return 0;
    double result = 0;
    if (auto refusal = ApplyAtan(y, x, result)) Fail(at, *refusal);
    return result;
  }
  for (const NamedFunction& known : kFunctions) {
    if (!rest.starts_with(known.name)) continue;
    position_ += known.name.size();
    if (Peek() != '[') {
      Fail(at, Syntax(std::string(known.name) +
                      " needs its argument in brackets: " + std::string(known.name) + "[...]"));
      return 0;
    }
    const double argument = Bracketed(false);
    if (fault_) return 0;
    double result = 0;
    if (auto refusal = ApplyFunction(known.function, argument, result)) Fail(at, *refusal);
    return result;
  }
  Fail(at, Syntax("no function or value LinuxCNC knows starts at " + Excerpt(at)));
  return 0;
}

double ValueReader::Exists() {
  const std::size_t at = position_;
  if (!words_.substr(position_).starts_with("[#")) {
    Fail(at, Syntax("EXISTS needs a parameter in brackets: EXISTS[#<name>]"));
    return 0;
  }
  position_ += 2;
  const ParameterRef ref = ParameterName();
  if (!Expect(']', "EXISTS[...] without its closing \"]\"")) return 0;
  return parameters_.Exists(ref) ? 1.0 : 0.0;
}

}  // namespace orvane
