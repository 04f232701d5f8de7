// A line of words in LinuxCNC's language, read as its interpreter reads one: each word's
// value worked out (X[#1+2], F#3, S[...]), each parameter assignment noted to take effect
// once the whole line is read (so "#1=2 G1 X#1" moves to the X that #1 held before the
// line), and the line as it runs written with every number evaluated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/Expression.h"
#include "language/ParameterStore.h"

namespace orvane {

struct LineWord {
  char letter = 0;
  double value = 0;
  // The number as written when the word gave a plain one ("X1.50" keeps "1.50"); empty
  // when the value was worked out.
  std::string_view written;
};

struct LineAssignment {
  ParameterRef target;
  double value = 0;
  std::string_view written;  // "#1=[#1+1]", as the words hold it
};

struct LanguageWords {
  std::string_view lineNumber;  // "N10" as written, or empty
  std::vector<LineWord> words;
  std::vector<LineAssignment> assignments;
};

// Reads `words` (a line's words, upper case, blanks and comments out) into `line`, with
// parameters from `store`; a fault, and its position in the words, otherwise.
std::optional<ReadFault> ReadLanguageWords(std::string_view words, const ParameterStore& store,
                                           LanguageWords& line);

// The length of the line number ("N" and its digits) that starts the words, or 0.
std::size_t LineNumberLength(std::string_view words);

// Appends the words as the line runs, each number evaluated: "N10 G1 X3 F100".
void AppendEvaluatedWords(const LanguageWords& line, std::string& out);

// The first M2 or M30 among the words, when the line ends the program (0 otherwise).
int ProgramEndCode(const LanguageWords& line);

}  // namespace orvane
