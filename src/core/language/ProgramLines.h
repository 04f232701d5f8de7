// The lines of a program, read one at a time, that a run can go back to: a loop goes back
// to its start, a call to its subroutine. Only where each line starts is kept, never the
// lines themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Where a line starts, to come back to it.
struct LinePlace {
  std::uint64_t offset = 0;  // of its first byte in the program
  std::int64_t number = 1;   // its line number, from 1
};

class ProgramLines {
 public:
  virtual ~ProgramLines() = default;
  // Reads the line at Here() into `text`, its line feed kept, and moves past it; `cut` is
  // true for a piece of a longer line that the reader had to cut. False at the end.
  virtual bool Read(std::string& text, bool& cut) = 0;
  // Where the next line that Read returns starts.
  virtual LinePlace Here() const = 0;
  // Makes the line at `place` (a place Here returned) the next one read.
  virtual void GoTo(const LinePlace& place) = 0;
};

// A program held in memory (the caller keeps it), each line up to its line feed.
class TextProgramLines : public ProgramLines {
 public:
  explicit TextProgramLines(std::string_view program) : program_(program) {}

  bool Read(std::string& text, bool& cut) override;
  LinePlace Here() const override { return here_; }
  void GoTo(const LinePlace& place) override { here_ = place; }

 private:
  std::string_view program_;
  LinePlace here_;
};

}  // namespace orvane
