#include "language/ProgramLines.h"

namespace orvane {

bool TextProgramLines::Read(std::string& text, bool& cut) {
  cut = false;
  if (here_.offset >= program_.size()) {
    text.clear();
    return false;
  }
  const std::size_t start = static_cast<std::size_t>(here_.offset);
  const std::size_t feed = program_.find('\n', start);
  const std::size_t end = feed == std::string_view::npos ? program_.size() : feed + 1;
  text.assign(program_.substr(start, end - start));
  here_.offset = end;
  ++here_.number;
  return true;
}

}  // namespace orvane
