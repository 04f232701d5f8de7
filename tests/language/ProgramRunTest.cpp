// What a run of a program in LinuxCNC's language hands on, line by line: the lines it
// runs, in the order it runs them, each with the line it came from and its numbers worked
// out, and where it refuses. Whether these are the lines LinuxCNC runs is judged against
// rs274 in tests/rs274/LanguageAgainstRs274Test.cpp.
#include "language/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct RunResult {
  std::string lines;  // "number: text" for each executed line
  RunEnd end = RunEnd::kRunning;
  std::int64_t endLine = 0;
  std::optional<LanguageRefusal> refusal;
};

RunResult RunProgram(std::string_view program, RunLimits limits = {}) {
  TextProgramLines lines(program);
  ProgramRun run(lines, limits);
  RunResult result;
  ExecutedLine line;
  while (run.Next(line)) {
    result.lines += std::to_string(line.number) + ": " + std::string(line.text);
  }
  result.end = run.end();
  result.endLine = run.endLine();
  result.refusal = run.refusal();
  return result;
}

TEST(ProgramRun, RunsLinesAsLinuxCncDoes) {
  struct Case {
    const char* name;
    const char* program;
    const char* lines;
  };
  const Case cases[] = {
      {"a plain line goes on as written, blanks and case kept", "g1 x1  (cut)\r\n%\n",
       "1: g1 x1  (cut)\r\n2: %\n"},
      {"values worked out, comments kept after the words", "#1=2\nG1 X[#1+2] (a) F#1 Y-#1\n",
       "1: (#1=2)\n2: G1 X4 F2 Y-2 (a)\n"},
      {"a plain number on a computed line keeps its writing", "#1=1\nG01 X1.50 Y#1\n",
       "1: (#1=1)\n2: G01 X1.50 Y1\n"},
      {"numbers read back as the same double, never with an exponent",
       "G1 X[0.1+0.2] Y[1/10000000] Z[-0]\n", "1: G1 X0.30000000000000004 Y0.0000001 Z-0\n"},
      {"an assignment takes effect after the line's other words",
       "#1=1\n#1=2 #2=#1 G0 X#1\nG0 X#1 Y#2\n", "1: (#1=1)\n2: G0 X1 (#1=2 #2=#1)\n3: G0 X2 Y1\n"},
      {"an unset numbered parameter reads 0", "G0 X#3000\n", "1: G0 X0\n"},
      {"a named parameter set earlier on its own line reads 0 there",
       "#<a>=1 #1=#<a>\nG0 X#1 Y#<a>\n", "1: (#<a>=1 #1=#<a>)\n2: G0 X0 Y1\n"},
      {"names and words read without blanks and case", "#<My Depth> = 3\nG0 Z # < my depth >\n",
       "1: (#<My Depth> = 3)\n2: G0 Z3\n"},
      {"a statement's own parentheses become braces", "#<a)b>=1 (x)\nG0 X#<a)b> #<c)>=2\n",
       "1: (#<a}b>=1) (x)\n2: G0 X1 (#<C}>=2)\n"},
      {"the line's comments follow the statement's, however they hold parentheses",
       "G0 X[1] (a (b))\n#1=2 (c)(d (e))\n", "1: G0 X1 (a (b))\n2: (#1=2) (c) (d (e))\n"},
      {"a statement's comment follows it", "o1 if [1] (check) ; note\no1 endif\n",
       "1: (o1 if [1]) (check) ; note\n2: (o1 endif)\n"},
      // A ";" comment holding ")" cannot go into parentheses: it stays as written.
      {"comments go on as written", "G0 X[1] ; a) b\n#<a)b>=1 (x) ; c\n",
       "1: G0 X1 ; a) b\n2: (#<a}b>=1) (x) ; c\n"},
      {"a computed line keeps its line number", "N10 G0 X[1]\n", "1: N10 G0 X1\n"},
      {"grbl's $# is no parameter", "$#\n", "1: $#\n"},
      {"an O-word with no command (a program's number) is passed over, a comment",
       "O1000 (part 7)\nG0 X1\n", "1: (O1000) (part 7)\n2: G0 X1\n"},
      {"a line the lexer refuses goes on for the reading to refuse", "G0 X#1 (open\n",
       "1: G0 X#1 (open\n"},
      {"a subroutine defined ahead of its call is passed over, then run with its arguments",
       "o2 sub\nG0 X#1 Y#2 Z#3\no2 endsub\no2 call [1] [2+3]\nM2\n",
       "4: (o2 call [1] [2+3])\n1: (o2 sub)\n2: G0 X1 Y5 Z0\n3: (o2 endsub)\n5: M2\n"},
      {"a call finds a subroutine further on; #1 to #30 come back after it",
       "#1=7\no<probe> call [1]\nG0 X#1\nM30\no<probe> sub\n#1=9\no<probe> endsub\n",
       "1: (#1=7)\n2: (o<probe> call [1])\n5: (o<probe> sub)\n6: (#1=9)\n7: (o<probe> endsub)\n"
       "3: G0 X7\n4: M30\n"},
      {"a value returned reads as #<_value>",
       "o1 sub\no1 return [#1*2]\nG0 X99\no1 endsub\no1 call [4]\nG0 X#<_value> "
       "Y#<_value_returned>\n",
       "5: (o1 call [4])\n1: (o1 sub)\n2: (o1 return [#1*2])\n6: G0 X8 Y1\n"},
      {"if, elseif, else: only the first branch whose condition holds runs",
       "#1=2\no1 if [#1 EQ 1]\nG0 X1\no1 elseif [#1 EQ 2]\nG0 X2\no1 elseif [1]\nG0 X3\n"
       "o1 else\nG0 X4\no1 endif\n",
       "1: (#1=2)\n2: (o1 if [#1 EQ 1])\n4: (o1 elseif [#1 EQ 2])\n5: G0 X2\n"
       "6: (o1 elseif [1])\n10: (o1 endif)\n"},
      {"else runs when no condition held", "o1 if [0]\nG0 X1\no1 else\nG0 X4\no1 endif\n",
       "1: (o1 if [0])\n3: (o1 else)\n4: G0 X4\n5: (o1 endif)\n"},
      {"while goes round until its condition fails",
       "#1=0\no1 while [#1 LT 2]\nG0 X#1\n#1=[#1+1]\no1 endwhile\n",
       "1: (#1=0)\n2: (o1 while [#1 LT 2])\n3: G0 X0\n4: (#1=[#1+1])\n5: (o1 endwhile)\n"
       "2: (o1 while [#1 LT 2])\n3: G0 X1\n4: (#1=[#1+1])\n5: (o1 endwhile)\n"
       "2: (o1 while [#1 LT 2])\n5: (o1 endwhile)\n"},
      {"do runs its body once before its condition", "o1 do\nG0 X1\no1 while [0]\n",
       "1: (o1 do)\n2: G0 X1\n3: (o1 while [0])\n"},
      {"repeat rounds its count halves to even: 2.5 goes round twice",
       "o1 repeat [2.5]\nG0 X1\no1 endrepeat\n",
       "1: (o1 repeat [2.5])\n2: G0 X1\n3: (o1 endrepeat)\n2: G0 X1\n3: (o1 endrepeat)\n"},
      {"repeat [0] passes its body", "o1 repeat [0]\nG0 X1\no1 endrepeat\nG0 X2\n",
       "1: (o1 repeat [0])\n3: (o1 endrepeat)\n4: G0 X2\n"},
      {"break leaves a while, continue goes back to its condition",
       "#1=0\no1 while [#1 LT 9]\n#1=[#1+1]\no2 if [#1 EQ 1]\no1 continue\no2 endif\n"
       "o1 break\no1 endwhile\nG0 X#1\n",
       "1: (#1=0)\n2: (o1 while [#1 LT 9])\n3: (#1=[#1+1])\n4: (o2 if [#1 EQ 1])\n"
       "5: (o1 continue)\n2: (o1 while [#1 LT 9])\n3: (#1=[#1+1])\n4: (o2 if [#1 EQ 1])\n"
       "6: (o2 endif)\n7: (o1 break)\n8: (o1 endwhile)\n9: G0 X2\n"},
      {"continue in a do loop goes to its condition",
       "#1=0\no1 do\n#1=[#1+1]\no1 continue\nG0 X9\no1 while [#1 LT 2]\nG0 X#1\n",
       "1: (#1=0)\n2: (o1 do)\n3: (#1=[#1+1])\n4: (o1 continue)\n6: (o1 while [#1 LT 2])\n"
       "2: (o1 do)\n3: (#1=[#1+1])\n4: (o1 continue)\n6: (o1 while [#1 LT 2])\n7: G0 X2\n"},
      {"M2 inside a subroutine ends the run there",
       "o1 sub\nG0 X1\nM2\no1 endsub\no1 call\nG0 X2\n",
       "5: (o1 call)\n1: (o1 sub)\n2: G0 X1\n3: M2\n"},
      {"the closing % of a program opened with one ends it", "\n%\nG0 X[1]\n%\nG0 X2\n",
       "1: \n2: %\n3: G0 X1\n4: %\n"},
      {"a label is told apart by its number's value: o01 is o1",
       "o01 sub\nG0 X1\no1 endsub\no1 call\n",
       "4: (o1 call)\n1: (o01 sub)\n2: G0 X1\n3: (o1 endsub)\n"},
      {"locals are seen only in the call that set them; globals everywhere",
       "#<a>=1\n#<_g>=2\no1 sub\n#<a>=5\nG0 X[EXISTS[#<a>]] Y#<_g>\no1 endsub\no1 call\nG0 X#<a>\n",
       "1: (#<a>=1)\n2: (#<_g>=2)\n7: (o1 call)\n3: (o1 sub)\n4: (#<a>=5)\n5: G0 X1 Y2\n"
       "6: (o1 endsub)\n8: G0 X1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunProgram(c.program);
    EXPECT_FALSE(run.refusal.has_value()) << run.refusal->line << ": " << run.refusal->text;
    EXPECT_EQ(run.lines, c.lines);
  }
}

TEST(ProgramRun, SaysHowTheRunEnded) {
  struct Case {
    const char* program;
    RunEnd end;
    std::int64_t line;
  };
  const Case cases[] = {
      {"G0 X1\nG0 X2", RunEnd::kEndOfFile, 2},
      {"G0 X1\nM30\nG0 X2\n", RunEnd::kProgramEnd, 2},
      {"#1=30\nG0 X1 M#1\nG0 X2\n", RunEnd::kProgramEnd, 2},
      {"%\nG0 X1\n%\nG0 X2\n", RunEnd::kClosingPercent, 3},
      {"G0 X1\n%\nG0 X2\n", RunEnd::kEndOfFile, 3},  // not opened with "%": the reading judges it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult run = RunProgram(c.program);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.endLine, c.line);
  }
}

TEST(ProgramRun, RefusesWithTheLineAndTheReason) {
  struct Case {
    const char* name;
    const char* program;
    std::int64_t line;
    LanguageRefusalKind kind;
    const char* reason;  // found in the refusal's text
  };
  using K = LanguageRefusalKind;
  const Case cases[] = {
      {"division by zero, at its column", "G0 X1\nG1 X[1/0]\n", 2, K::kArithmetic,
       "column 7: division by zero"},
      {"the column counts the line as written", "G1 (a) X [ 2 * SQRT[-1]]\n", 1, K::kArithmetic,
       "column 16: SQRT of a negative number"},
      {"an exponent is no part of a number", "G1 X[1E1]\n", 1, K::kSyntax,
       "no operator LinuxCNC knows starts at \"E1]\""},
      {"an unclosed expression", "G1 X[1+2\n", 1, K::kSyntax, "without its closing \"]\""},
      {"a named parameter never set", "G1 X#<depth>\n", 1, K::kParameter,
       "reads #<depth>, which is not set here"},
      {"a probe result", "G38.2 Z-5 F10\nG0 Z[#5063+1]\n", 2, K::kControllerKnown,
       "#5063 (the Z that G38 probed)"},
      {"a work offset", "#1=#5241\n", 1, K::kControllerKnown, "#5241 (G55's X offset)"},
      {"the current position by name", "G0 X#<_x>\n", 1, K::kControllerKnown,
       "#<_x> (the current position)"},
      {"setting the controller's offsets", "#5221=10\n", 1, K::kParameter,
       "sets #5221 (G54's X offset), a parameter the controller keeps"},
      {"a parameter beyond LinuxCNC's", "G0 X#6000\n", 1, K::kParameter, "#6000 is no parameter"},
      {"a parameter number that is not whole", "G0 X#[2.5]\n", 1, K::kSyntax, "must be whole"},
      {"a subroutine in another file", "G0 X1\no<pocket> call [2]\nM2\n", 2, K::kExternalSubroutine,
       "LinuxCNC would look for pocket.ngc"},
      {"a subroutine after the closing % is not in the program",
       "%\no1 call\n%\no1 sub\no1 endsub\n", 2, K::kExternalSubroutine, "1.ngc"},
      {"endif of another label", "o1 if [1]\no2 endif\n", 2, K::kFlow,
       "o2 endif without a o2 if before it"},
      {"endwhile closing an if", "o1 if [1]\no1 endwhile\n", 2, K::kFlow,
       "does not fit the if that o1 opened at line 1"},
      {"break in a repeat", "o1 repeat [2]\no1 break\no1 endrepeat\n", 2, K::kFlow,
       "LinuxCNC leaves only while and do loops"},
      {"a label opening two controls", "o1 if [0]\no1 endif\no1 if [1]\no1 endif\n", 3, K::kFlow,
       "o1 already opened an if at line 1"},
      {"an if without its endif", "o1 if [0]\nG0 X1\n", 1, K::kFlow,
       "no o1 elseif, else or endif follows"},
      {"a return outside a subroutine", "o1 return\n", 1, K::kFlow, "outside a subroutine"},
      {"a definition without its endsub", "o1 sub\nG0 X1\n", 1, K::kFlow,
       "o1 sub has no o1 endsub"},
      {"a definition inside a definition", "o1 sub\no2 sub\no2 endsub\no1 endsub\n", 2, K::kFlow,
       "cannot be defined inside each other"},
      {"a definition met again after a call found it", "o1 call\no1 sub\no1 endsub\nM2\n", 2,
       K::kFlow, "met again where it is defined"},
      {"a definition given twice", "o1 sub\no1 endsub\no1 sub\no1 endsub\n", 3, K::kFlow,
       "defined a second time (first at line 1)"},
      {"a tenth call inside the others", "o1 sub\no1 call\no1 endsub\no1 call\n", 2, K::kFlow,
       "more than 9 subroutine calls inside each other"},
      {"an if's condition must be in brackets", "o1 if 1\no1 endif\n", 1, K::kSyntax,
       "o1 if needs its value in brackets"},
      {"words after an O-word", "o1 sub\no1 endsub\no1 call [1] G0\n", 3, K::kSyntax,
       "must stand alone"},
      {"an O-word that is not first", "G0 X1 o1 call\n", 1, K::kSyntax, "\"O\" cannot stand here"},
      {"a command LinuxCNC does not know", "o1 loop\n", 1, K::kSyntax,
       "no O-word command LinuxCNC knows follows o1"},
      {"a subroutine that never returns", "o1 sub\nG0 X1\n", 1, K::kFlow, "has no o1 endsub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunProgram(c.program);
    ASSERT_TRUE(run.refusal.has_value()) << run.lines;
    EXPECT_EQ(run.end, RunEnd::kRefused);
    EXPECT_EQ(run.refusal->line, c.line);
    EXPECT_EQ(run.refusal->kind, c.kind);
    EXPECT_NE(run.refusal->text.find(c.reason), std::string::npos) << run.refusal->text;
  }
}

TEST(ProgramRun, StopsALoopThatDoesNotEndAtTheBound) {
  RunLimits limits;
  limits.mostRepeatedLines = 50;
  const RunResult endless =
      RunProgram("G0 X0\n#1=0\no7 while [1]\n#1=[#1+1]\no7 endwhile\n", limits);
  ASSERT_TRUE(endless.refusal.has_value());
  EXPECT_EQ(endless.refusal->kind, LanguageRefusalKind::kRunaway);
  EXPECT_EQ(endless.refusal->line, 3);  // the loop's own line
  EXPECT_NE(endless.refusal->text.find("more than 50 lines run again"), std::string::npos)
      << endless.refusal->text;

  // A loop LinuxCNC would go round for ever though no loop is open: a while whose
  // condition fails, then two of its endwhiles.
  const RunResult endwhiles = RunProgram("o1 while [0]\no1 endwhile\no1 endwhile\n", limits);
  ASSERT_TRUE(endwhiles.refusal.has_value());
  EXPECT_EQ(endwhiles.refusal->kind, LanguageRefusalKind::kRunaway);
  EXPECT_EQ(endwhiles.refusal->line, 1);

  // Lines that run once do not count, however many.
  std::string plain;
  for (int k = 0; k < 200; ++k) plain += "G1 X[" + std::to_string(k) + "]\n";
  EXPECT_FALSE(RunProgram(plain, limits).refusal.has_value());
  EXPECT_FALSE(RunProgram("o1 call\n" + plain + "M2\no1 sub\no1 endsub\n", limits).refusal);
  // A loop within the bound ends as it should.
  EXPECT_FALSE(RunProgram("o1 repeat [10]\nG0 X1\no1 endrepeat\n", limits).refusal.has_value());
}

// The lines after the end, as the run hands them on once it ended: "number: text" each.
std::string AfterTheEnd(std::string_view program) {
  TextProgramLines lines(program);
  ProgramRun run(lines);
  ExecutedLine line;
  while (run.Next(line)) {
  }
  std::string after;
  while (run.NextAfterEnd(line)) {
    after += std::to_string(line.number) + ": " + std::string(line.text);
  }
  return after;
}

TEST(ProgramRun, HandsOnTheLinesAfterItsEndWithTheLanguageAsComments) {
  struct Case {
    const char* name;
    const char* program;
    const char* after;
  };
  const Case cases[] = {
      {"plain lines as written", "G0 X1\nM30\n(done)\n%\n", "3: (done)\n4: %\n"},
      {"a definition whole as comments, then plain lines as written",
       "o1 call\nM2\no1 sub\n  G1 Z-1 (plunge)\no1 endsub\nG0 X5\n",
       "3: (o1 sub)\n4: (G1 Z-1) (plunge)\n5: (o1 endsub)\n6: G0 X5\n"},
      {"a definition never called", "M2\no<a> sub\nG0 X#1\no<a> endsub\n",
       "2: (o<a> sub)\n3: (G0 X#1)\n4: (o<a> endsub)\n"},
      {"lines holding the language outside a definition", "M30\n#1=2\nG0 X[#1]\no1 if [1]\n",
       "2: (#1=2)\n3: (G0 X[#1])\n4: (o1 if [1])\n"},
      {"after the closing %", "%\nG0 X1\n%\no1 sub\nG0 X2\no1 endsub\n",
       "4: (o1 sub)\n5: (G0 X2)\n6: (o1 endsub)\n"},
      {"from the line after an end inside a subroutine", "o1 call\nM30\no1 sub\nM2\no1 endsub\n",
       "5: (o1 endsub)\n"},
      // Nothing after the end runs: its messages keep their parameters, its faults matter not.
      {"nothing read as it would run", "#1=2\nM2\n(DEBUG,#1)\nG0 X[1/0]\n",
       "3: (DEBUG,#1)\n4: (G0 X[1/0])\n"},
      {"no end: nothing after it", "G0 X1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AfterTheEnd(c.program), c.after);
  }
}

// The comments LinuxCNC shows with parameters' values (judged against rs274 in
// tests/rs274/LanguageAgainstRs274Test.cpp) are written with the values they showed.
TEST(ProgramRun, WritesTheValuesAMessageShowed) {
  struct Case {
    const char* name;
    const char* program;
    const char* lines;
  };
  const Case cases[] = {
      {"DEBUG, PRINT and LOG, in any case", "#1=1.5\n(DEBUG,a=#1)\n(print, #1)\n( LOG,#01)\n",
       "1: (#1=1.5)\n2: (DEBUG,a=1.500000)\n3: (print, 1.500000)\n4: ( LOG,1.500000)\n"},
      {"the values after the line's assignments", "#1=1\n#1=7 (DEBUG,#1)\n",
       "1: (#1=1)\n2: (#1=7) (DEBUG,7.000000)\n"},
      {"on a line of words", "#<d>=-2\nG0 X1 (DEBUG,d=#<D> e=#< d >)\n",
       "1: (#<d>=-2)\n2: G0 X1 (DEBUG,d=-2.000000 e=-2.000000)\n"},
      {"what the run does not know stays as written",
       "(DEBUG,#<unset> #5420 #6000 #0 #[1] ## #<open)\n",
       "1: (DEBUG,#<unset> #5420 #6000 #0 #[1] ## #<open)\n"},
      {"MSG shows no values; a ; comment is no message", "#1=1\n(MSG,#1)\nG0 X1 ; DEBUG,#1\n",
       "1: (#1=1)\n2: (MSG,#1)\n3: G0 X1 ; DEBUG,#1\n"},
      {"DEBUG needs its comma at once", "(DEBUG #1)\n(DEBUG ,#1)\n",
       "1: (DEBUG #1)\n2: (DEBUG ,#1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = RunProgram(c.program);
    EXPECT_FALSE(run.refusal.has_value()) << run.refusal->text;
    EXPECT_EQ(run.lines, c.lines);
  }
}

// Lines from a source that cannot go back where a loop or a call goes.
class FailingLines : public ProgramLines {
 public:
  explicit FailingLines(std::string_view program) : lines_(program) {}
  bool Read(std::string& text, bool& cut) override { return lines_.Read(text, cut); }
  LinePlace Here() const override { return lines_.Here(); }
  bool GoTo(const LinePlace&) override { return false; }

 private:
  TextProgramLines lines_;
};

TEST(ProgramRun, RefusesWhereTheProgramCannotBeReadAgain) {
  for (const char* program :
       {"o1 repeat [2]\nG0 X1\no1 endrepeat\n", "o1 sub\no1 endsub\no1 call\n"}) {
    SCOPED_TRACE(program);
    FailingLines lines(program);
    ProgramRun run(lines);
    ExecutedLine line;
    while (run.Next(line)) {
    }
    ASSERT_TRUE(run.refusal().has_value());
    EXPECT_EQ(run.refusal()->kind, LanguageRefusalKind::kUnreadable);
    EXPECT_NE(run.refusal()->text.find("could not be read again at line"), std::string::npos)
        << run.refusal()->text;
  }
}

}  // namespace
}  // namespace orvane
