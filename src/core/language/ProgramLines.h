// The lines of a program, read one at a time, that a run can go back to: a loop goes back
// to its start, a call to its subroutine. Only where each line starts is kept, never the
// lines themselves: a program of a million lines is read from its file as it runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/TextLineReader.h"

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
  // Makes the line at `place` (a place Here returned) the next one read; false when it
  // cannot be read from there (the file failed).
  virtual bool GoTo(const LinePlace& place) = 0;
};

// A program held in memory (the caller keeps it), each line up to its line feed.
class TextProgramLines : public ProgramLines {
 public:
  explicit TextProgramLines(std::string_view program) : program_(program) {}

  bool Read(std::string& text, bool& cut) override;
  LinePlace Here() const override { return here_; }
  bool GoTo(const LinePlace& place) override {
    here_ = place;
    return true;
  }

 private:
  std::string_view program_;
  LinePlace here_;
};

// A program read from its file as TextLineReader reads it (lines of at most 255
// characters, a longer one cut into pieces; CR LF read as LF): going back seeks the file.
class FileProgramLines : public ProgramLines {
 public:
  explicit FileProgramLines(TextLineReader& input) : input_(input) {}

  bool Read(std::string& text, bool& cut) override;
  LinePlace Here() const override { return {input_.Tell().offset, number_}; }
  // `place` starts a whole line: a run refuses a cut one before it could come back to it.
  bool GoTo(const LinePlace& place) override;

 private:
  TextLineReader& input_;
  std::int64_t number_ = 1;  // of the next line read, each piece of a cut line counted
};

}  // namespace orvane
