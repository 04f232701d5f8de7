#include "language/LanguageLine.h"

#include <algorithm>

#include "language/NumberText.h"

namespace orvane {
namespace {

// Parameters as the words of one line read them: from the store, except that a named
// parameter the line sets before it reads it (and that was not set before the line) reads
// 0, as LinuxCNC defines it when it reads the assignment.
class LineParameters : public ParameterSource {
 public:
  LineParameters(const ParameterStore& store, const std::vector<LineAssignment>& assignments)
      : store_(store), assignments_(assignments) {}

  std::optional<LanguageError> Read(const ParameterRef& ref, double& value) override {
    if (ref.IsNamed() && !store_.Exists(ref) && SetEarlier(ref)) {
      value = 0;
      return std::nullopt;
    }
    return store_.Read(ref, value);
  }
  bool Exists(const ParameterRef& ref) override { return store_.Exists(ref) || SetEarlier(ref); }

 private:
  bool SetEarlier(const ParameterRef& ref) const {
    return std::any_of(assignments_.begin(), assignments_.end(), [&](const LineAssignment& a) {
      return a.target.IsNamed() && a.target.name == ref.name;
    });
  }
  const ParameterStore& store_;
  const std::vector<LineAssignment>& assignments_;
};

LanguageError Syntax(std::string text) { return {LanguageRefusalKind::kSyntax, std::move(text)}; }

}  // namespace

std::size_t LineNumberLength(std::string_view words) {
  if (words.empty() || words[0] != 'N') return 0;
  std::size_t length = 1;
  while (length < words.size() &&
         ((words[length] >= '0' && words[length] <= '9') || words[length] == '.')) {
    ++length;
  }
  return length;
}

std::optional<ReadFault> ReadLanguageWords(std::string_view words, const ParameterStore& store,
                                           LanguageWords& line) {
  line.words.clear();
  line.assignments.clear();
  const std::size_t numberLength = LineNumberLength(words);
  line.lineNumber = words.substr(0, numberLength);
  LineParameters parameters(store, line.assignments);
  ValueReader reader(words, numberLength, parameters);
  while (!reader.AtEnd() && !reader.fault()) {
    const std::size_t start = reader.position();
    const char c = reader.Peek();
    if (c == '#') {
      reader.Skip();
      LineAssignment assignment;
      assignment.target = reader.ParameterName();
      if (reader.fault()) break;
      if (reader.Peek() != '=') {
        reader.Fail(reader.position(),
                    Syntax("\"=\" is missing after " + ParameterText(assignment.target)));
        break;
      }
      reader.Skip();
      assignment.value = reader.RealValue();
      assignment.written = words.substr(start, reader.position() - start);
      line.assignments.push_back(std::move(assignment));
    } else if (c >= 'A' && c <= 'Z' && c != 'N' && c != 'O') {
      reader.Skip();
      LineWord word;
      word.letter = c;
      const std::size_t valueStart = reader.position();
      word.value = reader.RealValue();
      if (reader.LastWasPlainNumber()) {
        word.written = words.substr(valueStart, reader.position() - valueStart);
      }
      line.words.push_back(word);
    } else {
      reader.Fail(start, Syntax(std::string("\"") + c + "\" cannot stand here in LinuxCNC's " +
                                (c == 'N'   ? "language (a line number must come first)"
                                 : c == 'O' ? "language (an O-word must come first)"
                                            : "language")));
    }
  }
  return reader.fault();
}

void AppendEvaluatedWords(const LanguageWords& line, std::string& out) {
  out.append(line.lineNumber);
  bool first = line.lineNumber.empty();
  for (const LineWord& word : line.words) {
    if (!first) out += ' ';
    first = false;
    out += word.letter;
    if (word.written.empty()) {
      AppendRoundTrip(out, word.value);
    } else {
      out.append(word.written);
    }
  }
}

int ProgramEndCode(const LanguageWords& line) {
  for (const LineWord& word : line.words) {
    if (word.letter == 'M' && (word.value == 2 || word.value == 30)) {
      return static_cast<int>(word.value);
    }
  }
  return 0;
}

}  // namespace orvane
