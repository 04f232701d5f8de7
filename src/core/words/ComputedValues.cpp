#include "words/ComputedValues.h"

#include "text/Number.h"

namespace orvane {
namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

std::size_t ExpressionLength(std::string_view text);

// "#" and what it names: a number, a name in "<>", an expression, or another parameter.
std::size_t ParameterLength(std::string_view text) {
  const std::string_view rest = text.substr(1);
  if (rest.empty()) return 1;
  if (rest[0] == '<') {
    const std::size_t close = rest.find('>');
    return close == std::string_view::npos ? text.size() : close + 2;
  }
  if (rest[0] == '[') return 1 + ExpressionLength(rest);
  if (rest[0] == '#') return 1 + ParameterLength(rest);
  return 1 + DecimalNumberLength(rest);
}

// "[" to its closing "]", or to the end of the text.
std::size_t ExpressionLength(std::string_view text) {
  int depth = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '[') ++depth;
    if (text[k] == ']' && --depth == 0) return k + 1;
  }
  return text.size();
}

// A value as a controller reads one: a number, a parameter, an expression, or a function
// of an expression ("ABS[...]").
std::size_t ValueLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == '#') return ParameterLength(text);
  if (text[0] == '[') return ExpressionLength(text);
  if (const std::size_t number = DecimalNumberLength(text)) return number;
  std::size_t name = 0;
  while (name < text.size() && IsLetter(text[name])) ++name;
  if (name > 0 && name < text.size() && text[name] == '[') {
    return name + ExpressionLength(text.substr(name));
  }
  return 0;
}

}  // namespace

ComputedSpan FindComputed(std::string_view text, ComputedKind kind) {
  ComputedSpan span;
  span.kind = kind;
  switch (kind) {
    case ComputedKind::kParameter:
      span.length = ParameterLength(text);
      break;
    case ComputedKind::kExpression:
      span.length = ExpressionLength(text);
      break;
    case ComputedKind::kAssignment: {
      span.length = ParameterLength(text);
      if (span.length < text.size() && text[span.length] == '=') {
        span.length += 1 + ValueLength(text.substr(span.length + 1));
      } else {
        span.kind = ComputedKind::kParameter;  // a "#" that assigns nothing
      }
      break;
    }
    case ComputedKind::kOWord:
      span.length = text.size();
      break;
  }
  return span;
}

Refusal RefuseComputed(const ComputedSpan& span) {
  switch (span.kind) {
    case ComputedKind::kExpression:
      return Refused(RefusalKind::kNotFollowed, "expressions ([ ]) are not supported");
    case ComputedKind::kOWord:
      return Refused(RefusalKind::kNotFollowed, "O-words (subroutines, loops) are not supported");
    case ComputedKind::kParameter:
    case ComputedKind::kAssignment:
      break;
  }
  return Refused(RefusalKind::kNotFollowed, "parameters (#) are not supported");
}

}  // namespace orvane
