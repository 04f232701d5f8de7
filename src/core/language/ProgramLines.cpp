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

bool FileProgramLines::Read(std::string& text, bool& cut) {
  cut = false;
  if (!input_.ReadLine(text)) return false;
  // A full buffer without a line feed, before the end of the file, is a longer line cut.
  cut = text.size() == TextLineReader::kMaxLineChars && text.back() != '\n' && !input_.AtEnd();
  ++number_;
  return true;
}

bool FileProgramLines::GoTo(const LinePlace& place) {
  if (!input_.Seek({place.offset, static_cast<std::uint64_t>(place.number - 1), true})) {
    return false;
  }
  number_ = place.number;
  return true;
}

}  // namespace orvane
