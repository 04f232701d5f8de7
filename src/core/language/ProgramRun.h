// A program in LinuxCNC's language run as its interpreter runs it, one executed line at
// a time: parameters set and read, expressions worked out, O-word subroutines called and
// loops gone round within the one file, up to M2, M30 or the closing "%". Each line comes
// out with the number of the line it was read from and its text as it runs:
//   - a line without parameters, expressions or O-words as written;
//   - a line of words with every value worked out ("G1 X[#1+2] F#3" -> "G1 X3 F100"),
//     numbers written so that they read back as the same double, comments kept (those
//     that show parameters, "(DEBUG,#1)", with the values they showed);
//   - a parameter assignment or an O-word statement (a program's number, "O1000", too)
//     as a comment holding its text, so that any controller can stream what comes out
//     (grbl knows neither).
// What cannot be worked out here (a value only the controller knows, a subroutine kept in
// a file of its own, a loop that does not end) stops the run with a refusal. The lines
// after the run's end, which LinuxCNC never reads, come on request as they stand, those
// that hold the language (subroutines defined after M2 among them) as comments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/LanguageLine.h"
#include "language/LanguageRefusal.h"
#include "language/OWord.h"
#include "language/ParameterStore.h"
#include "language/ProgramLines.h"
#include "words/LineLexer.h"

namespace orvane {

enum class ExecutedKind {
  kAsWritten,  // the line as the program has it
  kEvaluated,  // a line of words, every value worked out
  kStatement,  // an assignment or an O-word statement, now a comment
};

struct ExecutedLine {
  std::int64_t number = 0;  // the program's line it was read from
  std::string_view text;    // as it runs, its line feed kept; valid until the next call
  ExecutedKind kind = ExecutedKind::kAsWritten;
  // A piece of a longer line that the file reader had to cut: only after the run's end,
  // where lines go on unread (the run refuses one it would run).
  bool cut = false;
};

enum class RunEnd {
  kRunning,
  kEndOfFile,
  kProgramEnd,      // M2 or M30
  kClosingPercent,  // the "%" that closes a program opened with one
  kRefused,
};

struct RunLimits {
  // Lines run again (by loops, and by subroutines called more than once) before the run
  // is taken for one that never ends: loops of real programs run far fewer, and rs274
  // would run for ever. Lines run once, however many, do not count.
  std::uint64_t mostRepeatedLines = 10'000'000;
};

// Subroutine calls inside each other that LinuxCNC allows (its tenth is refused).
inline constexpr int kMostCallLevels = 9;

class ProgramRun {
 public:
  explicit ProgramRun(ProgramLines& lines, RunLimits limits = {});
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The next line the program runs; false once the run has ended or was refused.
  bool Next(ExecutedLine& line);
  // Once the run ended at M2, M30 or the closing "%": the next line of the file after
  // the one it ended on, which nothing runs. A line that holds the language, or stands in
  // a subroutine's definition, comes as a comment holding its text (as a statement
  // does), any other as written. False at the end of the file, and for a run that did
  // not end so.
  bool NextAfterEnd(ExecutedLine& line);

  RunEnd end() const { return end_; }
  std::int64_t endLine() const { return endLine_; }  // the line that ended the run
  const std::optional<LanguageRefusal>& refusal() const { return refusal_; }

 private:
  // How the line about to be read was reached.
  enum class Arrival {
    kNormal,
    kFalseBranch,  // by an if or elseif whose condition was false
    kLoopExit,     // by a while that ended, a repeat done, or a break
    kSubEntry,     // by a call
  };
  // An if, while, do or repeat that a label opened, in one call level.
  struct Control {
    OCommand opener = OCommand::kIf;
    std::int64_t line = 0;
    LinePlace place;          // of the opener's line
    LinePlace after;          // of the line after it
    long long remaining = 0;  // repeat: the turns still to go
  };
  struct Frame {
    std::unordered_map<std::string, Control> controls;
    LinePlace returnTo;  // after the call's line
    std::int64_t callLine = 0;
    OLabel subroutine;
  };
  struct Subroutine {
    LinePlace place;  // of its "sub" line
  };
  // A line as written, taken apart into its text outside comments (blanks around it
  // dropped) and its comments exactly as written: those in parentheses, each with a
  // blank before it, and a ";" one, which runs to the line's end. A comment that shows
  // parameters comes with their values, while the run goes on.
  struct LineParts {
    std::string text;
    std::string comments;
    std::string_view semicolon;  // from ";" on, its line end dropped; empty when none
    bool messageValues = false;  // a comment was given the values of parameters it shows
  };
  void TakeApart(std::string_view raw, bool nestedComment, LineParts& parts) const;
  // What handling a line gave.
  enum class Step { kEmitted, kNothing, kStopped };

  Step HandleLine(const LinePlace& place, Arrival arrival);
  Step HandleStatement(const LinePlace& place, Arrival arrival);
  Step HandleWords();
  Step HandleCall(const OStatement& statement, const std::vector<double>& arguments);
  Step HandleReturn(const OStatement& statement, const std::vector<double>& values);

  // The statement's bracketed values, read in the current call level; nullopt after a
  // refusal.
  std::optional<std::vector<double>> Values(const OStatement& statement);
  // Opens a control for the label at this line, or finds the one it opened when a loop
  // comes back to it. Null after a refusal (a label that opened another control).
  Control* Open(const OStatement& statement, const LinePlace& place);
  // The control the statement closes or continues; null after a refusal.
  Control* Find(const OStatement& statement, std::initializer_list<OCommand> openers);
  // Reads on, without running anything, to the label's next line with one of `commands`
  // (with any, when none are given) and makes it the next line read; false after a
  // refusal (none before the end), which names `opener`, the statement looked past.
  bool SkipTo(const OLabel& label, std::initializer_list<OCommand> commands,
              const OStatement& opener);
  // Passes over a subroutine's definition: reads on past its endsub.
  bool SkipDefinition(const OStatement& sub);
  // Looks further on in the file for the subroutine's definition.
  std::optional<LinePlace> FindDefinitionAhead(const OLabel& label);
  // The next line read while looking ahead, without running it: an O-word statement (in
  // `statement`, its label worked out), another line, the end of the program (the file's
  // end, or its closing "%"), or a line refused (too long, or one that cannot be read).
  // `place` is where the line starts.
  enum class Ahead { kStatement, kOther, kEnd, kRefused };
  Ahead ReadAhead(LinePlace& place, std::optional<OStatement>& statement);
  // The statement of the line just read while looking ahead (its label may be worked
  // out); nullopt for a line that holds none. `refused`: the line cannot be read.
  std::optional<OStatement> StatementAhead(const LinePlace& place, bool& refused);
  // Makes `to` the next line read; false (refused) when the file cannot be read there.
  bool GoTo(const LinePlace& to);
  bool JumpBack(const Control& control, const LinePlace& to);
  // Counts the line when it ran before; false (refused) beyond the bound.
  bool CountRepeat();

  void EmitAsWritten();
  // The line as it runs: as read, or as worked out.
  std::string_view Shown() const;
  // The line as a comment holding its text, its comments kept.
  void EmitStatement();
  // Appends `statement` as a comment (when not empty), then the line's own comments as
  // written (parts_, taken apart before), and its line feed.
  void AppendWithComments(std::string_view statement);
  void Refuse(LanguageRefusalKind kind, std::int64_t line, std::string text);
  void RefuseFault(const ReadFault& fault);
  void End(RunEnd end, std::int64_t line);

  ProgramLines& lines_;
  RunLimits limits_;
  ParameterStore store_;
  std::unordered_map<std::string, Subroutine> subroutines_;
  std::vector<Frame> frames_;
  Arrival arrival_ = Arrival::kNormal;

  // The line being handled.
  std::string raw_;
  std::int64_t lineNumber_ = 0;
  SplitText split_;
  LanguageWords words_;
  LineParts parts_;
  std::string text_;  // the line worked out, unless it runs as written
  ExecutedKind kind_ = ExecutedKind::kAsWritten;
  std::string scanned_;  // lines read while looking ahead
  SplitText scannedSplit_;

  bool contentSeen_ = false;    // a line with more than blanks was read
  bool percentOpened_ = false;  // the program opened with "%"
  std::vector<bool> ran_;       // by line number: the line ran before
  std::uint64_t repeatedLines_ = 0;
  std::int64_t lastLoopLine_ = 0;  // the opener of the loop that last went round
  // After the end: the label of the subroutine whose definition the lines are in.
  std::optional<OLabel> definitionAfterEnd_;
  RunEnd end_ = RunEnd::kRunning;
  std::int64_t endLine_ = 0;
  std::optional<LanguageRefusal> refusal_;
};

}  // namespace orvane
