// Arbitrary bytes, each line read as LinuxCNC's language reads a line: a value from the
// start of its words, the whole line as words and parameter assignments, or an O-word
// statement. Nothing may fault; a value read without fault is a finite number; where a
// fault is found it lies within the words; and the numbers a run writes read back as the
// very values they stand for, word for word.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "language/Expression.h"
#include "language/LanguageLine.h"
#include "language/NumberText.h"
#include "language/OWord.h"
#include "text/Number.h"
#include "words/LineLexer.h"

namespace {

using namespace orvane;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool SameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

const ParameterStore& Store() {
  static const ParameterStore store = [] {
    ParameterStore preset;
    preset.Write({1, ""}, 5);
    preset.Write({2, ""}, -0.25);
    preset.Write({31, ""}, 1e300);
    preset.Write({0, "DEPTH"}, -1.5);
    preset.Write({0, "_SAFE"}, 3);
    return preset;
  }();
  return store;
}

void CheckValue(std::string_view words) {
  StoredParameters parameters(Store());
  ValueReader reader(words, 0, parameters);
  const double value = reader.RealValue();
  if (reader.fault()) {
    Check(reader.fault()->position <= words.size());
    Check(!reader.fault()->error.text.empty());
    return;
  }
  Check(std::isfinite(value));
  std::string text;
  AppendRoundTrip(text, value);
  Check(text.find_first_of("eE") == std::string::npos);
  Check(SameDouble(ParseWholeNumber(text).value_or(NAN), value));
  // What a run writes for the value reads back as the value.
  ValueReader again(text, 0, parameters);
  Check(SameDouble(again.RealValue(), value) && !again.fault() && again.AtEnd());
}

void CheckWords(std::string_view words) {
  LanguageWords line;
  if (auto fault = ReadLanguageWords(words, Store(), line)) {
    Check(fault->position <= words.size());
    return;
  }
  for (const LineWord& word : line.words) {
    Check(word.letter >= 'A' && word.letter <= 'Z' && word.letter != 'N' && word.letter != 'O');
    Check(std::isfinite(word.value));
  }
  for (const LineAssignment& assignment : line.assignments) {
    Check(std::isfinite(assignment.value));
  }
  // The words as the line runs read back as the same words and values.
  std::string evaluated;
  AppendEvaluatedWords(line, evaluated);
  SplitText split;
  Check(!SplitComments(evaluated, split));
  LanguageWords back;
  Check(!ReadLanguageWords(split.words, Store(), back));
  Check(back.words.size() == line.words.size() && back.assignments.empty());
  for (std::size_t k = 0; k < line.words.size(); ++k) {
    Check(back.words[k].letter == line.words[k].letter);
    Check(SameDouble(back.words[k].value, line.words[k].value));
  }
}

void CheckStatement(std::string_view words) {
  if (!StartsWithOWord(words)) return;
  StoredParameters parameters(Store());
  ValueReader reader(words, LineNumberLength(words), parameters);
  const std::optional<OStatement> statement = ReadOStatement(reader, words);
  if (!statement) return;
  Check(!reader.fault() && !statement->label.key.empty());
  Check(statement->valuesAt <= words.size());
  ValueReader values(words, statement->valuesAt, parameters);
  for (double value : ReadStatementValues(*statement, values)) Check(std::isfinite(value));
  if (values.fault()) Check(values.fault()->position <= words.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  SplitText split;
  std::size_t begin = 0;
  while (begin < input.size()) {
    std::size_t end = input.find('\n', begin);
    end = end == std::string_view::npos ? input.size() : end + 1;
    if (!SplitComments(input.substr(begin, end - begin), split)) {
      CheckValue(split.words);
      CheckWords(split.words);
      CheckStatement(split.words);
    }
    begin = end;
  }
  return 0;
}
