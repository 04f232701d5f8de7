// LinuxCNC's language judged by LinuxCNC's own interpreter: every operator, function and
// precedence case must give the double rs274 gives, bit for bit; what rs274 stops on must
// be refused; and each program of data/programs/language, run here, must drive rs274
// exactly as the program itself does, with nothing left in it that grbl cannot read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "language/Expression.h"
#include "language/NumberText.h"
#include "language/OWord.h"
#include "language/ProgramRun.h"
#include "support/RefusedPrograms.h"
#include "support/Rs274.h"
#include "support/TempDir.h"
#include "text/Number.h"
#include "words/LineLexer.h"

namespace orvane::testing {
namespace {

// Parameters both sides start from, so that cases can read them.
constexpr const char* kPreamble = "#1=5\n#2=-3\n#<_g>=2.5\n";

ParameterStore PresetStore() {
  ParameterStore store;
  store.Write({1, ""}, 5);
  store.Write({2, ""}, -3);
  store.Write({0, "_G"}, 2.5);
  return store;
}

// The value of `expression` read here, or the fault's text.
struct OurValue {
  double value = 0;
  std::optional<LanguageError> error;
};
OurValue ReadHere(const std::string& expression) {
  SplitText split;
  SplitComments(expression, split);
  const ParameterStore store = PresetStore();
  StoredParameters parameters(store);
  ValueReader reader(split.words, 0, parameters);
  OurValue ours;
  ours.value = reader.RealValue();
  if (reader.fault()) {
    ours.error = reader.fault()->error;
  } else if (!reader.AtEnd()) {
    ours.error = LanguageError{LanguageRefusalKind::kSyntax, "words left after the value"};
  }
  return ours;
}

std::string RoundTrip(double value) {
  std::string text;
  AppendRoundTrip(text, value);
  return text;
}

// The numbers of one (DEBUG,...) message: "1.000000000 0.000000000" -> {1, 0}.
std::vector<double> MessageNumbers(const CanonCall& call) {
  std::vector<double> numbers;
  std::istringstream words(call.argumentText.substr(1, call.argumentText.size() - 2));
  for (std::string word; words >> word;) numbers.push_back(ParseDecimal(word));
  return numbers;
}

TEST(LanguageAgainstRs274, EveryOperatorAndFunctionGivesRs274sDouble) {
  ORVANE_REQUIRE_RS274();
  const char* const cases[] = {
      // ** binds tighter than * / MOD, which bind tighter than + -; a sign binds tightest.
      "[2**3]",
      "[2**-1]",
      "[-2**2]",
      "[2**3**2]",
      "[2**0.5]",
      "[0**0]",
      "[2*3**2]",
      "[1 ** 2 ** 3 * 2]",
      "[7*-3]",
      "[1/3]",
      "[8/2/2]",
      "[10-2-3]",
      "[10-4/2]",
      "[2+3*4]",
      "[2+6 MOD 4]",
      "[3 MOD 2*2]",
      "[0.1+0.2]",
      "[0.1+0.2-0.3]",
      "[0.1*3]",
      // MOD's remainder is never negative.
      "[-7 MOD 3]",
      "[7 MOD -3]",
      "[-7 MOD -3]",
      "[7.5 MOD 2]",
      "[-7.5 MOD 2]",
      "[0.3 MOD 0.1]",
      "[-0.3 MOD 0.1]",
      "[3 MOD 3.5]",
      // EQ and NE within LinuxCNC's tolerance, the others exactly; all below + -.
      "[0.00005 EQ 0]",
      "[0.0001 EQ 0]",
      "[0.00009999999999999999 EQ 0]",
      "[1 EQ 1.0001]",
      "[1000000.00005 EQ 1000000]",
      "[0.00005 NE 0]",
      "[0.0001 NE 0]",
      "[0.0000000000000001 GT 0]",
      "[0 GE 0.0000000000000001]",
      "[-0.00005 LT 0]",
      "[0 LE -0.00005]",
      "[1 GE 1]",
      "[1 LE 1]",
      "[1+2 EQ 2]",
      "[3 GT 2 GT 1]",
      // AND OR XOR below the comparisons, among themselves from left to right.
      "[0.5 AND 2]",
      "[0 AND 1]",
      "[1 OR 0]",
      "[0 OR 0]",
      "[1 XOR 1]",
      "[2 XOR 0]",
      "[0.0000000001 AND 1]",
      "[2 EQ 2 AND 1]",
      "[1 OR 1 AND 0]",
      "[1-1 EQ 0 OR 0]",
      // Signs.
      "[--2]",
      "[+-2]",
      "[- - 2]",
      "[-[2]**2]",
      "-#1",
      "--#1",
      "+#2",
      // Functions, in degrees; the inverse ones through LinuxCNC's own conversion.
      "SIN[30]",
      "SIN[45]",
      "SIN[17.3]",
      "SIN[180]",
      "SIN[-200.5]",
      "SIN[163.1396]",
      "COS[60]",
      "COS[90]",
      "COS[88.5568]",
      "TAN[45]",
      "TAN[90]",
      "TAN[87.4882]",
      "ASIN[0.5]",
      "ASIN[-0.351294]",
      "ASIN[0.03437800000000002]",
      "ASIN[0.5646770000000001]",
      "ACOS[0.5]",
      "ACOS[-0.7]",
      "ACOS[0.123]",
      "ATAN[1]/[-1]",
      "ATAN[1]/[0]",
      "ATAN[-3]/[7.2]",
      "ATAN[0]/[0]",
      "ATAN[2.5]/[-0.3]",
      "EXP[1]",
      "EXP[8.7543]",
      "LN[2]",
      "LN[33.7979]",
      "SQRT[2]",
      "SQRT[52.1559]",
      "ABS[-3.5]",
      "ABS[2]",
      "FIX[-2.5]",
      "FIX[2.5]",
      "FUP[-2.5]",
      "FUP[2.5]",
      "ROUND[-2.5]",
      "ROUND[2.5]",
      "ROUND[-0.5]",
      "ROUND[0.49999999999999994]",
      "ROUND[2147483647.4]",
      "ROUND[-2147483648.4]",
      "EXISTS[#<_g>]",
      "EXISTS[#<nothere>]",
      "EXISTS[#3000]",
      "EXISTS[#<_x>]",
      // What LinuxCNC checks (bracketed expressions, functions' results) and what not.
      "ATAN[10**308*10]/[1]",
      "[10**308*10 GT 1]",
      "ABS[10**308*10 GT 1]",
      // Parameters, names and blanks.
      "#3000",
      "#1",
      "#[#1-3]",
      "#[ABS[#2]]",
      "#1.00009",
      "#<_g>",
      "[ 1 2 ]",
      "S I N [30]",
      "sin[30]",
      "[2 mod 3]",
      "#<_G>",
  };
  TempDir dir;
  std::string program = kPreamble;
  std::vector<OurValue> ours;
  for (const char* expression : cases) {
    ours.push_back(ReadHere(expression));
    const std::string value = RoundTrip(ours.back().value);
    program += std::string("#100=") + expression + "\n#101=[#100 GT " + value +
               "]\n#102=[#100 LT " + value + "]\n(DEBUG,%.9f#100 #101 #102)\n";
  }
  program += "M2\n";
  const std::string path = dir.File("expressions.ngc");
  WriteFileBytes(path, program);
  const Rs274Result result = RunRs274(path);
  ASSERT_TRUE(result.finished) << result.errors;
  const std::vector<CanonCall> messages = CallsNamed(result.calls, "MESSAGE");
  ASSERT_EQ(messages.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k]);
    ASSERT_FALSE(ours[k].error.has_value()) << ours[k].error->text;
    const std::vector<double> printed = MessageNumbers(messages[k]);
    ASSERT_EQ(printed.size(), 3U) << messages[k].argumentText;
    // Neither above nor below the double read back from our text: the same double.
    EXPECT_EQ(printed[1], 0.0) << "rs274 " << messages[k].argumentText << ", here "
                               << RoundTrip(ours[k].value);
    EXPECT_EQ(printed[2], 0.0) << "rs274 " << messages[k].argumentText << ", here "
                               << RoundTrip(ours[k].value);
    // What DEBUG prints agrees too, where it prints the number itself (it shows 0 for a
    // value beyond 1e12 and drops the sign of one that rounds to 0).
    if (std::fabs(ours[k].value) < 1e12) {
      EXPECT_NEAR(printed[0], ours[k].value, 1e-9);
    }
  }
}

TEST(LanguageAgainstRs274, ZeroKeepsTheSignRs274GivesIt) {
  ORVANE_REQUIRE_RS274();
  // ATAN[zero]/[-1] is 180 for 0 and -180 for -0: it tells them apart.
  const char* const cases[] = {"[-6 MOD 3]", "ABS[-0]", "ROUND[-0.4]", "ROUND[-0]", "FUP[-0.5]",
                               "FIX[-0]",    "[0*-1]",  "[-0+0]",      "[-0-0]",    "-0",
                               "[0/-1]",     "SIN[-0]", "[-0 AND 1]",  "SQRT[-0]"};
  TempDir dir;
  std::string program;
  for (const char* expression : cases) {
    program += std::string("#100=") + expression + "\n#101=ATAN[#100]/[-1]\n(DEBUG,#101)\n";
  }
  program += "M2\n";
  const std::string path = dir.File("zeros.ngc");
  WriteFileBytes(path, program);
  const Rs274Result result = RunRs274(path);
  ASSERT_TRUE(result.finished) << result.errors;
  const std::vector<CanonCall> messages = CallsNamed(result.calls, "MESSAGE");
  ASSERT_EQ(messages.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k]);
    const OurValue ours = ReadHere(cases[k]);
    ASSERT_FALSE(ours.error.has_value()) << ours.error->text;
    ASSERT_EQ(ours.value, 0.0);
    EXPECT_EQ(MessageNumbers(messages[k]).at(0) < 0, std::signbit(ours.value))
        << messages[k].argumentText;
  }
}

TEST(LanguageAgainstRs274, WhatRs274StopsOnIsRefused) {
  ORVANE_REQUIRE_RS274();
  struct Case {
    const char* expression;
    const char* rs274Says;  // in its error
    LanguageRefusalKind kind;
  };
  using K = LanguageRefusalKind;
  const Case cases[] = {
      {"[1/0]", "divide by zero", K::kArithmetic},
      {"[1/-0]", "divide by zero", K::kArithmetic},
      {"[1 MOD 0]", "not a number", K::kArithmetic},
      {"SQRT[-0.0000000001]", "Negative argument to sqrt", K::kArithmetic},
      {"LN[0]", "Zero or negative argument to ln", K::kArithmetic},
      {"LN[-1]", "Zero or negative argument to ln", K::kArithmetic},
      {"ACOS[1.0000000001]", "Argument to acos out of range", K::kArithmetic},
      {"ASIN[-2]", "Argument to asin out of range", K::kArithmetic},
      {"[0**-1]", "infinity", K::kArithmetic},
      {"[-2**0.5]", "negative to non integer power", K::kArithmetic},
      {"[-2**2.00000000000001]", "negative to non integer power", K::kArithmetic},
      {"EXP[1000]", "infinity", K::kArithmetic},
      {"[10**308*10]", "infinity", K::kArithmetic},
      {"[1/[10**308*10]]", "infinity", K::kArithmetic},
      {"[10**308*10*0]", "not a number", K::kArithmetic},
      {"SIN[10**308*10]", "not a number", K::kArithmetic},
      {"ABS[10**308*10]", "infinity", K::kArithmetic},
      {"ATAN[10**308*10 - 10**308*10]/[1]", "not a number", K::kArithmetic},
      {"[1E1]", "Unknown operation name starting with e", K::kSyntax},
      {"[1 +]", "bad number format", K::kSyntax},
      {"[]", "bad number format", K::kSyntax},
      {"[[1]", "Unclosed expression", K::kSyntax},
      {"SIN 30", "Left bracket missing after unary operation name", K::kSyntax},
      {"SIN[30", "Unclosed expression", K::kSyntax},
      {"FOO[1]", "Unknown word starting with f", K::kSyntax},
      {"[1 MO 2]", "Unknown operation name starting with m", K::kSyntax},
      {"ATAN[1]", "Slash missing after first atan argument", K::kSyntax},
      {"ATAN[1]/2", "Left bracket missing after slash with atan", K::kSyntax},
      {"EXISTS[3]", "Expected # reading parameter", K::kSyntax},
      {"1.2.3", "bad number format", K::kSyntax},
      {".", "bad number format", K::kSyntax},
      {"#6000", "Parameter number out of range", K::kParameter},
      {"#0", "Parameter number out of range", K::kParameter},
      {"#-1", "Parameter number out of range", K::kParameter},
      {"#1.5", "Non integer value for integer", K::kSyntax},
      {"#[2.0001]", "Non integer value for integer", K::kSyntax},
      {"#<undefined>", "Named parameter #<undefined> not defined", K::kParameter},
      {"#<_undefined>", "Named parameter #<_undefined> not defined", K::kParameter},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const std::string path = dir.File("fails.ngc");
    WriteFileBytes(path, std::string("#100=") + c.expression + "\nM2\n");
    const Rs274Result result = RunRs274(path);
    EXPECT_FALSE(result.finished);
    EXPECT_NE(result.errors.find(c.rs274Says), std::string::npos) << result.errors;
    const OurValue ours = ReadHere(c.expression);
    ASSERT_TRUE(ours.error.has_value()) << RoundTrip(ours.value);
    EXPECT_EQ(ours.error->kind, c.kind) << ours.error->text;
  }
}

// Everything rs274 did but comment: the calls that move, set and switch, and the
// messages it showed (DEBUG's, with the values of the parameters they name, written so
// in what the run wrote).
std::string Actions(const Rs274Result& result) {
  std::string actions;
  for (const CanonCall& call : result.calls) {
    if (call.name == "COMMENT") continue;
    actions += call.name + "(" + call.argumentText + ")\n";
  }
  return actions;
}

struct RunOutput {
  std::string text;
  std::string refusal;  // "LINE N: reason"
  bool clean = true;    // nothing left that grbl cannot read
  std::string unclean;
};

RunOutput RunHere(const std::string& program) {
  TextProgramLines lines(program);
  ProgramRun run(lines);
  RunOutput output;
  ExecutedLine line;
  SplitText split;
  while (run.Next(line)) {
    output.text += line.text;
    SplitComments(line.text, split);
    const bool computed = split.words.find_first_of("#[") != std::string::npos;
    const bool statement = StartsWithOWord(split.words) && line.kind != ExecutedKind::kAsWritten;
    if (computed || statement || (line.kind == ExecutedKind::kStatement && !split.words.empty())) {
      output.clean = false;
      output.unclean += std::string(line.text);
    }
  }
  if (run.refusal()) {
    output.refusal = "LINE " + std::to_string(run.refusal()->line) + ": " + run.refusal()->text;
  }
  return output;
}

TEST(LanguageAgainstRs274, EachProgramRunHereDrivesRs274AsItself) {
  ORVANE_REQUIRE_RS274();
  const std::filesystem::path folder =
      std::filesystem::path(ORVANE_TEST_DATA_DIR) / "programs" / "language";
  std::size_t programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".ngc") continue;
    ++programs;
    SCOPED_TRACE(entry.path().filename().string());
    const RunOutput output = RunHere(ReadFileBytes(entry.path().string()));
    ASSERT_EQ(output.refusal, "");
    EXPECT_TRUE(output.clean) << output.unclean;
    TempDir dir;
    const std::string ran = dir.File("ran.ngc");
    WriteFileBytes(ran, output.text);
    const Rs274Result original = RunRs274(entry.path().string());
    const Rs274Result written = RunRs274(ran);
    ASSERT_TRUE(original.finished) << original.errors;
    ASSERT_TRUE(written.finished) << written.errors << output.text;
    EXPECT_EQ(Actions(written), Actions(original)) << output.text;
  }
  EXPECT_GT(programs, 0U);
}

// "rs274: runs|stops|endless" in a refused program's side file.
std::string Rs274Expectation(const RefusedProgram& program) {
  std::filesystem::path side(program.path);
  side.replace_extension(".expect");
  std::istringstream lines(ReadFileBytes(side.string()));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("rs274: ")) return line.substr(7);
  }
  return "(not stated)";
}

TEST(LanguageAgainstRs274, EachRefusedProgramIsRefusedAtItsLineAsRs274Says) {
  ORVANE_REQUIRE_RS274();
  const std::vector<RefusedProgram> programs = ReadRefusedPrograms("language");
  ASSERT_FALSE(programs.empty());
  for (const RefusedProgram& program : programs) {
    SCOPED_TRACE(program.name);
    const RunOutput output = RunHere(program.text);
    EXPECT_EQ(output.refusal, "LINE " + std::to_string(program.line) + ": " + program.reason);
    // What rs274 does with it: stops on it too, or runs it (a value only the controller
    // knows, which rs274 reads as its own), or never ends.
    const std::string expected = Rs274Expectation(program);
    const Rs274Result rs274 = RunRs274(program.path, expected == "endless" ? 2 : 60);
    const std::string seen = rs274.finished ? "runs" : rs274.exitStatus == -1 ? "endless" : "stops";
    EXPECT_EQ(seen, expected) << rs274.errors;
  }
}

}  // namespace
}  // namespace orvane::testing
