#include "language/OWord.h"

#include <cmath>

#include "language/ParameterStore.h"

namespace orvane {
namespace {

struct NamedCommand {
  std::string_view name;   // as the words hold it
  std::string_view shown;  // as programs write it
  OCommand command;
};
constexpr NamedCommand kCommands[] = {
    {"SUB", "sub", OCommand::kSub},
    {"ENDSUB", "endsub", OCommand::kEndSub},
    {"CALL", "call", OCommand::kCall},
    {"RETURN", "return", OCommand::kReturn},
    {"IF", "if", OCommand::kIf},
    {"ELSEIF", "elseif", OCommand::kElseIf},
    {"ELSE", "else", OCommand::kElse},
    {"ENDIF", "endif", OCommand::kEndIf},
    {"WHILE", "while", OCommand::kWhile},
    {"ENDWHILE", "endwhile", OCommand::kEndWhile},
    {"DO", "do", OCommand::kDo},
    {"REPEAT", "repeat", OCommand::kRepeat},
    {"ENDREPEAT", "endrepeat", OCommand::kEndRepeat},
    {"BREAK", "break", OCommand::kBreak},
    {"CONTINUE", "continue", OCommand::kContinue},
};

// Labels differ from each other by at most this much from a whole number, as parameter
// numbers do.
constexpr double kWholeTolerance = 0.0001;

LanguageError Syntax(std::string text) { return {LanguageRefusalKind::kSyntax, std::move(text)}; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::string_view CommandName(OCommand command) {
  for (const NamedCommand& known : kCommands) {
    if (known.command == command) return known.shown;
  }
  return "";
}

bool StartsWithOWord(std::string_view words) {
  std::size_t pos = 0;
  if (!words.empty() && words[0] == 'N') {
    pos = 1;
    while (pos < words.size() && ((words[pos] >= '0' && words[pos] <= '9') || words[pos] == '.')) {
      ++pos;
    }
  }
  return pos < words.size() && words[pos] == 'O';
}

std::optional<OStatement> ReadOStatement(ValueReader& reader, std::string_view words) {
  const std::size_t at = reader.position();
  reader.Skip();  // the "O"
  OStatement statement;
  if (reader.Peek() == '<') {
    const std::size_t close = words.find('>', reader.position());
    if (close == std::string_view::npos) {
      reader.Fail(at, Syntax("O-word name without its closing \">\""));
      return std::nullopt;
    }
    const std::size_t start = reader.position() + 1;
    statement.label.key = words.substr(start, close - start);
    statement.label.named = true;
    statement.label.shown = "o<" + Lower(statement.label.key) + ">";
    while (reader.position() <= close) reader.Skip();
    if (statement.label.key.empty()) {
      reader.Fail(at, Syntax("an O-word name is empty"));
      return std::nullopt;
    }
  } else {
    const double number = reader.RealValue();
    if (reader.fault()) return std::nullopt;
    const double whole = std::round(number);
    if (std::fabs(number - whole) >= kWholeTolerance || !(std::fabs(whole) < 1e9)) {
      reader.Fail(at, Syntax("an O-word's number must be whole"));
      return std::nullopt;
    }
    statement.label.key = std::to_string(static_cast<long long>(whole));
    statement.label.shown = "o" + statement.label.key;
  }
  if (reader.AtEnd()) return std::nullopt;  // a program number: nothing to run
  const std::string_view rest = words.substr(reader.position());
  for (const NamedCommand& known : kCommands) {
    // "ELSEIF" is one command, not ELSE with something after it.
    if (!rest.starts_with(known.name)) continue;
    if (known.command == OCommand::kElse && rest.starts_with("ELSEIF")) continue;
    statement.command = known.command;
    statement.valuesAt = reader.position() + known.name.size();
    return statement;
  }
  reader.Fail(reader.position(),
              Syntax("no O-word command LinuxCNC knows follows " + statement.label.shown +
                     " (sub, endsub, call, return, if, elseif, else, "
                     "endif, while, endwhile, do, repeat, endrepeat, "
                     "break, continue)"));
  return std::nullopt;
}

std::vector<double> ReadStatementValues(const OStatement& statement, ValueReader& reader) {
  std::vector<double> values;
  const OCommand command = statement.command;
  const bool needsOne = command == OCommand::kIf || command == OCommand::kElseIf ||
                        command == OCommand::kWhile || command == OCommand::kRepeat;
  const bool mayHaveOne = command == OCommand::kEndSub || command == OCommand::kReturn;
  while (!reader.AtEnd() && reader.Peek() == '[' && !reader.fault()) {
    const std::size_t at = reader.position();
    const double value = reader.BracketedExpression();
    if (reader.fault()) break;
    values.push_back(value);
    if (command == OCommand::kCall && values.size() > ParameterStore::kArguments) {
      reader.Fail(at, Syntax("more than 30 arguments to a call"));
    } else if (command != OCommand::kCall && values.size() > 1) {
      reader.Fail(at, Syntax(statement.label.shown + " " + std::string(CommandName(command)) +
                             " takes " + (needsOne || mayHaveOne ? "one value" : "no value")));
    } else if (command != OCommand::kCall && !needsOne && !mayHaveOne) {
      reader.Fail(at, Syntax(statement.label.shown + " " + std::string(CommandName(command)) +
                             " takes no value"));
    }
  }
  if (reader.fault()) return values;
  if (needsOne && values.empty()) {
    reader.Fail(statement.valuesAt,
                Syntax(statement.label.shown + " " + std::string(CommandName(command)) +
                       " needs its value in brackets"));
  } else if (!reader.AtEnd()) {
    reader.Fail(reader.position(),
                Syntax("words after an O-word statement, which must stand alone on its line"));
  }
  return values;
}

}  // namespace orvane
