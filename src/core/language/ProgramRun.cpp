#include "language/ProgramRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "language/MessageComments.h"
#include "text/Number.h"
#include "words/GCodeGroups.h"
#include "words/PercentLine.h"

namespace orvane {
namespace {

using Kind = LanguageRefusalKind;

bool EndsWithLineFeed(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// Whether `raw` may hold the language or end the program: a "#" anywhere (a comment may
// show a parameter), or a "[", an O or an M outside comments. Comments here end at their
// first ")", never later than the lexer ends them, so that no line is passed over that
// holds more. Every line of every program passes here: a table, a character at a time.
bool MayHoldLanguage(std::string_view raw) {
  enum Mark : unsigned char { kNone, kHash, kWordMark, kOpen, kClose, kSemicolon };
  static constexpr auto kMarks = [] {
    std::array<Mark, 256> marks{};
    for (unsigned char c : std::string_view("[OoMm")) marks[c] = kWordMark;
    marks['#'] = kHash;
    marks['('] = kOpen;
    marks[')'] = kClose;
    marks[';'] = kSemicolon;
    return marks;
  }();
  bool inComment = false;
  for (std::size_t at = 0; at < raw.size(); ++at) {
    switch (kMarks[static_cast<unsigned char>(raw[at])]) {
      case kNone:
        break;
      case kHash:
        return true;
      case kWordMark:
        if (!inComment) return true;
        break;
      case kOpen:
        inComment = true;
        break;
      case kClose:
        inComment = false;
        break;
      case kSemicolon:  // the rest of the line is a comment
        if (!inComment) return raw.find('#', at) != std::string_view::npos;
        break;
    }
  }
  return false;
}

// The column (from 1) of the line as written that gave `index`, a position in its words:
// the shortest start of the line whose words reach past it ends there.
std::size_t ColumnOf(std::string_view raw, std::size_t index) {
  SplitText split;
  std::size_t low = 1;
  std::size_t high = raw.size() + 1;  // one past the line: the fault is at its end
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    SplitComments(raw.substr(0, mid), split);
    if (split.words.size() > index) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  if (low > raw.size()) low = raw.substr(0, raw.find_last_not_of(" \t\r\n") + 1).size() + 1;
  return low;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// `text` as a comment. A parenthesis of its own (a name such as #<a)b> may hold one)
// becomes a brace, so that no controller reads past the comment's end.
void AppendAsComment(std::string_view text, std::string& out) {
  out += '(';
  for (char c : text) out += c == '(' ? '{' : c == ')' ? '}' : c;
  out += ')';
}

// M2 or M30 among the words of a line that holds no expression.
bool EndsProgram(std::string_view words) {
  for (std::size_t at = words.find('M'); at != std::string_view::npos;
       at = words.find('M', at + 1)) {
    const std::optional<CodeTenths> code = CodeOf(ParseDecimal(words.substr(at + 1)));
    if (code == mcode::kEnd || code == mcode::kEndAndRewind) return true;
  }
  return false;
}

std::string CommandsText(std::initializer_list<OCommand> commands) {
  std::string text;
  std::size_t k = 0;
  for (OCommand command : commands) {
    if (k > 0) text += k + 1 == commands.size() ? " or " : ", ";
    text += CommandName(command);
    ++k;
  }
  return text;
}

bool Contains(std::initializer_list<OCommand> commands, OCommand command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string Named(const OStatement& statement) {
  return statement.label.shown + " " + std::string(CommandName(statement.command));
}

// The file LinuxCNC would look for a subroutine in.
std::string SubroutineFile(const OLabel& label) {
  std::string name = label.key;
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name + ".ngc";
}

}  // namespace

ProgramRun::ProgramRun(ProgramLines& lines, RunLimits limits)
    : lines_(lines), limits_(limits), frames_(1) {}

bool ProgramRun::Next(ExecutedLine& line) {
  while (end_ == RunEnd::kRunning) {
    const LinePlace place = lines_.Here();
    bool cut = false;
    if (!lines_.Read(raw_, cut)) {
      if (frames_.size() > 1) {
        const Frame& frame = frames_.back();
        Refuse(Kind::kFlow, subroutines_.at(frame.subroutine.key).place.number,
               frame.subroutine.shown + " sub (called at line " + std::to_string(frame.callLine) +
                   ") has no endsub before the end of the program");
      } else {
        End(RunEnd::kEndOfFile, place.number - 1);
      }
      return false;
    }
    lineNumber_ = place.number;
    const Arrival arrival = std::exchange(arrival_, Arrival::kNormal);
    if (cut) {
      Refuse(Kind::kLineTooLong, lineNumber_, "line longer than 255 characters");
      return false;
    }
    const Step step = HandleLine(place, arrival);
    if (step == Step::kStopped) return false;
    if (step == Step::kNothing) continue;
    if (!CountRepeat()) return false;
    line.number = lineNumber_;
    line.text = Shown();
    line.kind = kind_;
    line.cut = false;
    return true;
  }
  return false;
}

bool ProgramRun::NextAfterEnd(ExecutedLine& line) {
  if (end_ != RunEnd::kProgramEnd && end_ != RunEnd::kClosingPercent) return false;
  const LinePlace place = lines_.Here();
  bool cut = false;
  if (!lines_.Read(raw_, cut)) return false;
  lineNumber_ = place.number;
  EmitAsWritten();
  if (!cut && !SplitComments(raw_, split_)) {
    bool closes = false;
    const bool statement = StartsWithOWord(split_.words);
    if (statement) {
      // Read only to tell where a definition starts and ends; nothing of it runs, so no
      // fault in it matters.
      StoredParameters parameters(store_);
      ValueReader reader(split_.words, LineNumberLength(split_.words), parameters);
      const std::optional<OStatement> read = ReadOStatement(reader, split_.words);
      if (read && read->command == OCommand::kSub && !definitionAfterEnd_) {
        definitionAfterEnd_ = read->label;
      }
      closes = read && read->command == OCommand::kEndSub && read->label == definitionAfterEnd_;
    }
    if (definitionAfterEnd_ || statement || split_.words.find_first_of("#[") != std::string::npos) {
      EmitStatement();
    }
    if (closes) definitionAfterEnd_.reset();
  }
  line.number = lineNumber_;
  line.text = Shown();
  line.kind = kind_;
  line.cut = cut;
  return true;
}

ProgramRun::Step ProgramRun::HandleLine(const LinePlace& place, Arrival arrival) {
  if (!contentSeen_) {
    if (raw_.find_first_not_of(" \t\r\n") != std::string::npos) {
      contentSeen_ = true;
      // A program that opens with "%" ends at the next one; LinuxCNC reads no further.
      if (IsPercentLine(raw_)) {
        percentOpened_ = true;
        EmitAsWritten();
        return Step::kEmitted;
      }
    }
  } else if (percentOpened_ && IsPercentLine(raw_)) {
    EmitAsWritten();
    End(RunEnd::kClosingPercent, lineNumber_);
    return Step::kEmitted;
  }
  // Most lines of most programs: without "#", "[", an O or an M anywhere (comments
  // included) a line holds no language and cannot end the program.
  if (!MayHoldLanguage(raw_)) {
    EmitAsWritten();
    return Step::kEmitted;
  }
  // A line the lexer refuses, and the grbl commands ("$#" is no parameter), go on as
  // written: the reading that follows judges them.
  if (SplitComments(raw_, split_) || split_.words.starts_with('$')) {
    EmitAsWritten();
    return Step::kEmitted;
  }
  if (StartsWithOWord(split_.words)) return HandleStatement(place, arrival);
  // An O anywhere but first is refused as LinuxCNC refuses it, by the words' reading.
  if (split_.words.find_first_of("#[O") != std::string::npos) return HandleWords();
  if (split_.comments.find('#') != std::string::npos) {
    TakeApart(raw_, split_.nestedComment, parts_);
    if (parts_.messageValues) return HandleWords();
  }
  EmitAsWritten();
  if (EndsProgram(split_.words)) End(RunEnd::kProgramEnd, lineNumber_);
  return Step::kEmitted;
}

ProgramRun::Step ProgramRun::HandleWords() {
  if (auto fault = ReadLanguageWords(split_.words, store_, words_)) {
    RefuseFault(*fault);
    return Step::kStopped;
  }
  for (const LineAssignment& assignment : words_.assignments) {
    if (auto refusal = store_.CheckWrite(assignment.target)) {
      Refuse(refusal->kind, lineNumber_, refusal->text);
      return Step::kStopped;
    }
  }
  // Every value was read before any assignment takes effect, in the order written.
  for (const LineAssignment& assignment : words_.assignments) {
    store_.Write(assignment.target, assignment.value);
  }
  if (words_.words.empty()) {
    EmitStatement();
    return Step::kEmitted;
  }
  std::string assignments;
  for (const LineAssignment& assignment : words_.assignments) {
    if (!assignments.empty()) assignments += ' ';
    assignments.append(assignment.written);
  }
  text_.clear();
  AppendEvaluatedWords(words_, text_);
  TakeApart(raw_, split_.nestedComment, parts_);
  AppendWithComments(assignments);
  kind_ = ExecutedKind::kEvaluated;
  if (ProgramEndCode(words_) != 0) End(RunEnd::kProgramEnd, lineNumber_);
  return Step::kEmitted;
}

ProgramRun::Step ProgramRun::HandleStatement(const LinePlace& place, Arrival arrival) {
  StoredParameters parameters(store_);
  ValueReader reader(split_.words, LineNumberLength(split_.words), parameters);
  const std::optional<OStatement> read = ReadOStatement(reader, split_.words);
  if (reader.fault()) {
    RefuseFault(*reader.fault());
    return Step::kStopped;
  }
  if (!read) {  // a program's number, which LinuxCNC passes over and grbl refuses
    EmitStatement();
    return Step::kEmitted;
  }
  const OStatement& statement = *read;
  const bool leaving = arrival == Arrival::kLoopExit;
  std::optional<std::vector<double>> values;
  // A line reached by leaving its loop only marks where the loop ends: LinuxCNC reads
  // nothing more of it. The subroutine's own line checks itself below.
  if (!leaving && statement.command != OCommand::kSub) {
    values = Values(statement);
    if (!values) return Step::kStopped;
  }
  const auto condition = [&values] { return (*values)[0] != 0; };

  switch (statement.command) {
    case OCommand::kSub: {
      if (arrival == Arrival::kSubEntry) {
        if (!Values(statement)) return Step::kStopped;
        EmitStatement();
        return Step::kEmitted;
      }
      const auto known = subroutines_.find(statement.label.key);
      if (known != subroutines_.end()) {
        if (known->second.place.number == lineNumber_) {
          Refuse(Kind::kFlow, lineNumber_,
                 Named(statement) +
                     " is met again where it is defined (in a loop, or after a call found it "
                     "further on), which LinuxCNC refuses: define the subroutine before its "
                     "first call, or after the program's end");
        } else {
          Refuse(Kind::kFlow, lineNumber_,
                 statement.label.shown + " is defined a second time (first at line " +
                     std::to_string(known->second.place.number) +
                     "): give one of them another label");
        }
        return Step::kStopped;
      }
      subroutines_[statement.label.key] = Subroutine{place};
      return SkipDefinition(statement) ? Step::kNothing : Step::kStopped;
    }
    case OCommand::kEndSub:
    case OCommand::kReturn:
      return HandleReturn(statement, *values);
    case OCommand::kCall:
      return HandleCall(statement, *values);
    case OCommand::kIf: {
      if (!Open(statement, place)) return Step::kStopped;
      EmitStatement();
      if (!condition()) {
        if (!SkipTo(statement.label, {OCommand::kElseIf, OCommand::kElse, OCommand::kEndIf},
                    statement)) {
          return Step::kStopped;
        }
        arrival_ = Arrival::kFalseBranch;
      }
      return Step::kEmitted;
    }
    case OCommand::kElseIf:
    case OCommand::kElse: {
      if (!Find(statement, {OCommand::kIf})) return Step::kStopped;
      EmitStatement();
      const bool elseIf = statement.command == OCommand::kElseIf;
      if (arrival == Arrival::kFalseBranch) {
        // No branch ran yet: this one runs when its condition holds (else: always).
        if (!elseIf || condition()) return Step::kEmitted;
        if (!SkipTo(statement.label, {OCommand::kElseIf, OCommand::kElse, OCommand::kEndIf},
                    statement)) {
          return Step::kStopped;
        }
      } else if (!SkipTo(statement.label, {OCommand::kEndIf}, statement)) {
        return Step::kStopped;  // the branch before ran: on to the endif
      }
      arrival_ = Arrival::kFalseBranch;
      return Step::kEmitted;
    }
    case OCommand::kEndIf:
      if (!Find(statement, {OCommand::kIf})) return Step::kStopped;
      EmitStatement();
      return Step::kEmitted;
    case OCommand::kWhile: {
      Frame& frame = frames_.back();
      const auto opened = frame.controls.find(statement.label.key);
      if (opened != frame.controls.end() && opened->second.opener == OCommand::kDo) {
        Control& loop = opened->second;  // the end of a do loop
        EmitStatement();
        if (!leaving && condition() && !JumpBack(loop, loop.place)) return Step::kStopped;
        return Step::kEmitted;
      }
      Control* loop = Open(statement, place);
      if (!loop) return Step::kStopped;
      EmitStatement();
      if (condition()) return Step::kEmitted;
      if (!SkipTo(statement.label, {OCommand::kEndWhile}, statement)) return Step::kStopped;
      arrival_ = Arrival::kLoopExit;
      return Step::kEmitted;
    }
    case OCommand::kEndWhile: {
      Control* loop = Find(statement, {OCommand::kWhile});
      if (!loop) return Step::kStopped;
      EmitStatement();
      if (!leaving && !JumpBack(*loop, loop->place)) return Step::kStopped;
      return Step::kEmitted;
    }
    case OCommand::kDo: {
      Control* loop = Open(statement, place);
      if (!loop) return Step::kStopped;
      EmitStatement();
      return Step::kEmitted;
    }
    case OCommand::kRepeat: {
      Control* loop = Open(statement, place);
      if (!loop) return Step::kStopped;
      EmitStatement();
      // Rounded to the nearest whole number, halves to even: repeat [2.5] goes round
      // twice, repeat [3.5] four times, as in rs274.
      const double turns = std::clamp((*values)[0], -1e15, 1e15);
      loop->remaining = std::llrint(turns);
      loop->after = lines_.Here();
      if (loop->remaining > 0) return Step::kEmitted;
      if (!SkipTo(statement.label, {OCommand::kEndRepeat}, statement)) return Step::kStopped;
      arrival_ = Arrival::kLoopExit;
      return Step::kEmitted;
    }
    case OCommand::kEndRepeat: {
      Control* loop = Find(statement, {OCommand::kRepeat});
      if (!loop) return Step::kStopped;
      EmitStatement();
      if (!leaving && --loop->remaining > 0 && !JumpBack(*loop, loop->after)) {
        return Step::kStopped;
      }
      return Step::kEmitted;
    }
    case OCommand::kBreak:
    case OCommand::kContinue: {
      Control* loop = Find(statement, {OCommand::kWhile, OCommand::kDo});
      if (!loop) return Step::kStopped;
      EmitStatement();
      const bool whileLoop = loop->opener == OCommand::kWhile;
      if (statement.command == OCommand::kContinue && whileLoop) {
        if (!JumpBack(*loop, loop->place)) return Step::kStopped;
        return Step::kEmitted;
      }
      if (statement.command == OCommand::kContinue) {
        // In a do loop LinuxCNC goes on to the label's next line, whatever it holds, and
        // runs it: the while that ends the loop, or a break on the way to it.
        if (!SkipTo(statement.label, {}, statement)) return Step::kStopped;
        return Step::kEmitted;
      }
      const OCommand end = whileLoop ? OCommand::kEndWhile : OCommand::kWhile;
      if (!SkipTo(statement.label, {end}, statement)) return Step::kStopped;
      arrival_ = Arrival::kLoopExit;
      return Step::kEmitted;
    }
  }
  return Step::kStopped;
}

ProgramRun::Step ProgramRun::HandleCall(const OStatement& statement,
                                        const std::vector<double>& arguments) {
  if (static_cast<int>(frames_.size()) - 1 >= kMostCallLevels) {
    Refuse(Kind::kFlow, lineNumber_,
           Named(statement) + ": more than " + std::to_string(kMostCallLevels) +
               " subroutine calls inside each other, LinuxCNC's limit");
    return Step::kStopped;
  }
  const LinePlace returnTo = lines_.Here();
  LinePlace definition;
  if (const auto known = subroutines_.find(statement.label.key); known != subroutines_.end()) {
    definition = known->second.place;
  } else {
    std::optional<LinePlace> ahead = FindDefinitionAhead(statement.label);
    if (refusal_) return Step::kStopped;
    if (!ahead) {
      Refuse(Kind::kExternalSubroutine, lineNumber_,
             Named(statement) + ": the subroutine is not in this file; LinuxCNC would look for " +
                 SubroutineFile(statement.label) +
                 " in its subroutine folders, and no other file is read here: copy the "
                 "subroutine into this program");
      return Step::kStopped;
    }
    definition = *ahead;
    subroutines_[statement.label.key] = Subroutine{definition};
  }
  EmitStatement();
  store_.EnterSubroutine(arguments);
  Frame frame;
  frame.returnTo = returnTo;
  frame.callLine = lineNumber_;
  frame.subroutine = statement.label;
  frames_.push_back(std::move(frame));
  if (!GoTo(definition)) return Step::kStopped;
  arrival_ = Arrival::kSubEntry;
  return Step::kEmitted;
}

ProgramRun::Step ProgramRun::HandleReturn(const OStatement& statement,
                                          const std::vector<double>& values) {
  // LinuxCNC returns from the subroutine it is in, whatever label the endsub or return
  // gives.
  if (frames_.size() == 1) {
    Refuse(Kind::kFlow, lineNumber_,
           Named(statement) + " outside a subroutine: the main program has nothing to return from");
    return Step::kStopped;
  }
  EmitStatement();
  const Frame& frame = frames_.back();
  store_.LeaveSubroutine(values.empty() ? std::nullopt : std::optional<double>(values[0]));
  const LinePlace returnTo = frame.returnTo;
  frames_.pop_back();
  if (!GoTo(returnTo)) return Step::kStopped;
  return Step::kEmitted;
}

std::optional<std::vector<double>> ProgramRun::Values(const OStatement& statement) {
  StoredParameters parameters(store_);
  ValueReader reader(split_.words, statement.valuesAt, parameters);
  std::vector<double> values = ReadStatementValues(statement, reader);
  if (reader.fault()) {
    RefuseFault(*reader.fault());
    return std::nullopt;
  }
  return values;
}

ProgramRun::Control* ProgramRun::Open(const OStatement& statement, const LinePlace& place) {
  auto [found, inserted] = frames_.back().controls.try_emplace(statement.label.key);
  Control& control = found->second;
  if (inserted) {
    control.opener = statement.command;
    control.line = lineNumber_;
    control.place = place;
    control.after = lines_.Here();
    return &control;
  }
  if (control.line == lineNumber_) return &control;  // a loop come back to its start
  Refuse(Kind::kFlow, lineNumber_,
         Named(statement) + ": " + statement.label.shown + " already opened a" +
             (control.opener == OCommand::kIf ? "n " : " ") +
             std::string(CommandName(control.opener)) + " at line " + std::to_string(control.line) +
             ", and LinuxCNC refuses a label used twice in one subroutine or main program");
  return nullptr;
}

ProgramRun::Control* ProgramRun::Find(const OStatement& statement,
                                      std::initializer_list<OCommand> openers) {
  Frame& frame = frames_.back();
  const auto found = frame.controls.find(statement.label.key);
  const std::string where = frames_.size() > 1 ? " in this subroutine" : "";
  if (found == frame.controls.end()) {
    Refuse(Kind::kFlow, lineNumber_,
           Named(statement) + " without a " + statement.label.shown + " " + CommandsText(openers) +
               " before it" + where);
    return nullptr;
  }
  Control& control = found->second;
  if (!Contains(openers, control.opener)) {
    std::string text = Named(statement) + " does not fit the " +
                       std::string(CommandName(control.opener)) + " that " + statement.label.shown +
                       " opened at line " + std::to_string(control.line);
    if (control.opener == OCommand::kRepeat)
      text += " (LinuxCNC leaves only while and do loops so)";
    Refuse(Kind::kFlow, lineNumber_, text);
    return nullptr;
  }
  return &control;
}

std::optional<OStatement> ProgramRun::StatementAhead(const LinePlace& place, bool& refused) {
  refused = false;
  // LinuxCNC reads the comments of the lines it passes over too.
  if (auto why = SplitComments(scanned_, scannedSplit_)) {
    Refuse(Kind::kSyntax, place.number, why->text);
    refused = true;
    return std::nullopt;
  }
  const std::string& words = scannedSplit_.words;
  if (!StartsWithOWord(words)) return std::nullopt;
  StoredParameters parameters(store_);
  ValueReader reader(words, LineNumberLength(words), parameters);
  std::optional<OStatement> statement = ReadOStatement(reader, words);
  if (reader.fault()) {
    const ReadFault& fault = *reader.fault();
    Refuse(
        fault.error.kind, place.number,
        "column " + std::to_string(ColumnOf(scanned_, fault.position)) + ": " + fault.error.text);
    refused = true;
    return std::nullopt;
  }
  return statement;
}

ProgramRun::Ahead ProgramRun::ReadAhead(LinePlace& place, std::optional<OStatement>& statement) {
  place = lines_.Here();
  bool cut = false;
  if (!lines_.Read(scanned_, cut) || (percentOpened_ && IsPercentLine(scanned_))) {
    return Ahead::kEnd;
  }
  if (cut) {
    Refuse(Kind::kLineTooLong, place.number, "line longer than 255 characters");
    return Ahead::kRefused;
  }
  bool refused = false;
  statement = StatementAhead(place, refused);
  if (refused) return Ahead::kRefused;
  return statement ? Ahead::kStatement : Ahead::kOther;
}

bool ProgramRun::SkipTo(const OLabel& label, std::initializer_list<OCommand> commands,
                        const OStatement& opener) {
  LinePlace place;
  std::optional<OStatement> statement;
  while (true) {
    switch (ReadAhead(place, statement)) {
      case Ahead::kEnd:
        Refuse(Kind::kFlow, lineNumber_,
               Named(opener) + ": no " + label.shown + " " +
                   (commands.size() == 0 ? std::string("line") : CommandsText(commands)) +
                   " follows before the end of the program");
        return false;
      case Ahead::kRefused:
        return false;
      case Ahead::kOther:
        break;
      case Ahead::kStatement:
        if (statement->label == label &&
            (commands.size() == 0 || Contains(commands, statement->command))) {
          return GoTo(place);
        }
        break;
    }
  }
}

bool ProgramRun::SkipDefinition(const OStatement& sub) {
  LinePlace place;
  std::optional<OStatement> statement;
  while (true) {
    switch (ReadAhead(place, statement)) {
      case Ahead::kEnd:
        Refuse(Kind::kFlow, lineNumber_,
               Named(sub) + " has no " + sub.label.shown + " endsub before the end of the program");
        return false;
      case Ahead::kRefused:
        return false;
      case Ahead::kOther:
        break;
      case Ahead::kStatement:
        if (statement->command == OCommand::kSub) {
          Refuse(Kind::kFlow, place.number,
                 Named(*statement) + " inside the definition of " + sub.label.shown +
                     ": subroutines cannot be defined inside each other");
          return false;
        }
        if (statement->label == sub.label && statement->command == OCommand::kEndSub) return true;
        break;
    }
  }
}

std::optional<LinePlace> ProgramRun::FindDefinitionAhead(const OLabel& label) {
  LinePlace place;
  std::optional<OStatement> statement;
  while (true) {
    switch (ReadAhead(place, statement)) {
      case Ahead::kEnd:
      case Ahead::kRefused:
        return std::nullopt;
      case Ahead::kOther:
        break;
      case Ahead::kStatement:
        if (statement->label == label && statement->command == OCommand::kSub) return place;
        break;
    }
  }
}

bool ProgramRun::GoTo(const LinePlace& to) {
  if (lines_.GoTo(to)) return true;
  Refuse(Kind::kUnreadable, lineNumber_,
         "the program could not be read again at line " + std::to_string(to.number) +
             ", where the run goes on");
  return false;
}

bool ProgramRun::JumpBack(const Control& control, const LinePlace& to) {
  lastLoopLine_ = control.line;
  return GoTo(to);
}

bool ProgramRun::CountRepeat() {
  const auto line = static_cast<std::size_t>(lineNumber_);
  if (line >= ran_.size()) ran_.resize(std::max(line + 1, ran_.size() * 2), false);
  if (!ran_[line]) {
    ran_[line] = true;
    return true;
  }
  if (++repeatedLines_ <= limits_.mostRepeatedLines) return true;
  Refuse(Kind::kRunaway, lastLoopLine_ != 0 ? lastLoopLine_ : lineNumber_,
         "more than " + std::to_string(limits_.mostRepeatedLines) +
             " lines run again by loops and subroutine calls: a loop that does not end? "
             "(rs274 would run on for ever); check its condition");
  return false;
}

void ProgramRun::TakeApart(std::string_view raw, bool nestedComment, LineParts& parts) const {
  parts.text.clear();
  parts.comments.clear();
  parts.semicolon = {};
  parts.messageValues = false;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const std::size_t next = std::min(raw.find_first_of("(;", pos), raw.size());
    parts.text.append(raw.substr(pos, next - pos));
    pos = next;
    if (pos == raw.size()) break;
    if (raw[pos] == ';') {
      parts.semicolon = Trimmed(raw.substr(pos));
      break;
    }
    // A comment holding parentheses runs to the line's last ")", as the lexer read it.
    const bool holdsParentheses = nestedComment && raw.find('(', pos + 1) < raw.find(')', pos);
    const std::size_t end =
        holdsParentheses ? raw.rfind(')') + 1 : pos + LenientCommentLength(raw.substr(pos));
    parts.comments += ' ';
    const std::string_view comment = raw.substr(pos, end - pos);
    // Lines after the end never ran: their messages showed nothing.
    if (end_ == RunEnd::kRunning && IsParameterMessage(comment)) {
      AppendMessageWithValues(comment, store_, parts.comments);
      parts.messageValues = true;
    } else {
      parts.comments.append(comment);
    }
    pos = end;
  }
  const std::string_view text = Trimmed(parts.text);
  parts.text.erase(0, static_cast<std::size_t>(text.data() - parts.text.data()));
  parts.text.resize(text.size());
}

void ProgramRun::EmitAsWritten() { kind_ = ExecutedKind::kAsWritten; }

std::string_view ProgramRun::Shown() const {
  return kind_ == ExecutedKind::kAsWritten ? std::string_view(raw_) : std::string_view(text_);
}

void ProgramRun::EmitStatement() {
  text_.clear();
  TakeApart(raw_, split_.nestedComment, parts_);
  AppendWithComments(parts_.text);
  kind_ = ExecutedKind::kStatement;
}

void ProgramRun::AppendWithComments(std::string_view statement) {
  const LineParts& parts = parts_;
  if (!statement.empty()) {
    if (!text_.empty()) text_ += ' ';
    AppendAsComment(statement, text_);
  }
  // The line's own comments as written, in the order the lexer read them.
  text_ += text_.empty() && !parts.comments.empty() ? parts.comments.substr(1) : parts.comments;
  if (!parts.semicolon.empty()) {
    if (!text_.empty()) text_ += ' ';
    text_.append(parts.semicolon);
  }
  if (EndsWithLineFeed(raw_)) text_ += '\n';
}

void ProgramRun::Refuse(LanguageRefusalKind kind, std::int64_t line, std::string text) {
  if (refusal_) return;
  refusal_ = LanguageRefusal{kind, line, std::move(text)};
  end_ = RunEnd::kRefused;
  endLine_ = line;
}

void ProgramRun::RefuseFault(const ReadFault& fault) {
  Refuse(fault.error.kind, lineNumber_,
         "column " + std::to_string(ColumnOf(raw_, fault.position)) + ": " + fault.error.text);
}

void ProgramRun::End(RunEnd end, std::int64_t line) {
  end_ = end;
  endLine_ = line;
}

}  // namespace orvane
