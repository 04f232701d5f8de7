// An O-word statement of LinuxCNC's language, read from a line's words: its label
// (o100, o<name>, or a number worked out, o[#1]) and its command (sub, call, if, while,
// ...), with the bracketed values that follow, read only when the statement runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/Expression.h"

namespace orvane {

enum class OCommand {
  kSub,
  kEndSub,
  kCall,
  kReturn,
  kIf,
  kElseIf,
  kElse,
  kEndIf,
  kWhile,  // opens a while loop, or closes a do loop of the same label
  kEndWhile,
  kDo,
  kRepeat,
  kEndRepeat,
  kBreak,
  kContinue,
};

std::string_view CommandName(OCommand command);  // "endsub", as programs write it

struct OLabel {
  // What labels are told apart by: the number's digits ("100" for o100 and o0100, as
  // LinuxCNC reads them) or the name (o<5> is o5).
  std::string key;
  std::string shown;  // "o100", "o<pocket>": as the operator reads it
  bool named = false;

  bool operator==(const OLabel& other) const { return key == other.key; }
};

struct OStatement {
  OLabel label;
  OCommand command = OCommand::kSub;
  std::size_t valuesAt = 0;  // where in the words the bracketed values start
};

// True when the words, after any line number, start with an O-word.
bool StartsWithOWord(std::string_view words);

// Reads the statement at `reader`'s position (an "O"). nullopt with a fault in `reader`
// when it cannot be read, and nullopt without one for an O-word with no command after
// its number ("O1000", a program's number, which LinuxCNC passes over).
std::optional<OStatement> ReadOStatement(ValueReader& reader, std::string_view words);

// The bracketed values after the command, read as the statement runs: checked against
// what the command takes (a condition for if, elseif, while and the count for repeat;
// any number of arguments, at most 30, for call; at most one value for endsub and
// return; none otherwise). Faults go to `reader`, which starts at `statement.valuesAt`.
std::vector<double> ReadStatementValues(const OStatement& statement, ValueReader& reader);

}  // namespace orvane
