// Judges random programs against LinuxCNC's rs274: each seed's program (see
// support/RandomProgram.h) that rs274 runs to its end is compensated with the modal
// reading and the surface split over a non-flat surface, and the output's path checked
// against the input's. A program the generator wrote a number with an exponent into must
// be refused by both, the reading for that reason. Other programs rs274 stops on are
// counted apart as not valid, never judged.
//   judge_random [--first SEED] [--count N | --for SECONDS] [--keep DIR] [--known FILE]
//                [--rs274-seconds N] [--quiet]
//   judge_random --print SEED      writes the program of SEED to stdout
// Prints a line per seed (only the failing and not valid ones with --quiet) and a
// summary, with the share accepted of the programs that use LinuxCNC's language (parameters,
// expressions, O-words); keeps each failing program as DIR/seed-N.ngc, its output as
// seed-N.out.ngc. FILE lists seeds that fail today ("SEED PROGRAM", PROGRAM the fixed program
// showing the fault): they are reported but do not fail the run. Exit status 1 when a seed not
// listed fails, 77 when rs274 is not installed (outside CI).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "language/OWord.h"
#include "support/ModalJudge.h"
#include "support/RandomProgram.h"
#include "support/Rs274.h"
#include "support/TempDir.h"
#include "words/LineLexer.h"

namespace {

using orvane::testing::JudgeProgram;
using orvane::testing::ModalVerdict;
using orvane::testing::RandomProgram;
using orvane::testing::RunRs274;

constexpr int kSkipped = 77;  // ctest's SKIP_RETURN_CODE

struct Options {
  std::uint64_t first = 1;
  std::uint64_t count = 100;
  double forSeconds = 0.0;  // when set, seeds run until this much time has passed
  std::string keepDir = "judge-random-failures";
  std::string knownFile;
  int rs274Seconds = 30;
  bool quiet = false;
  std::optional<std::uint64_t> print;
};

struct Failure {
  std::uint64_t seed = 0;
  std::string detail;
  std::string kept;   // where the program was kept
  std::string known;  // the fixed program of a known failure
};

// A refusal's reason without its line and its measured numbers, so that one kind of
// refusal is counted once: "LINE 7: arc ... (start radius 1.2, ...)" -> "arc ... (start
// radius #, ...)". Numbers after G or M name a code and stay.
std::string ReasonKind(const std::string& refusal) {
  std::string reason = refusal;
  if (reason.starts_with("LINE ")) reason.erase(0, reason.find(": ") + 2);
  std::string kind;
  for (std::size_t k = 0; k < reason.size(); ++k) {
    const char c = reason[k];
    const bool digit = c >= '0' && c <= '9';
    const bool code = k > 0 && (reason[k - 1] == 'G' || reason[k - 1] == 'M');
    if (!digit) {
      kind += c;
      continue;
    }
    if (code) {
      while (k < reason.size() && ((reason[k] >= '0' && reason[k] <= '9') || reason[k] == '.')) {
        kind += reason[k++];
      }
      --k;
      continue;
    }
    const bool minus = !kind.empty() && kind.back() == '-';
    if (minus) kind.pop_back();
    while (k + 1 < reason.size() &&
           ((reason[k + 1] >= '0' && reason[k + 1] <= '9') || reason[k + 1] == '.')) {
      ++k;
    }
    kind += '#';
  }
  return kind;
}

// Whether the program uses LinuxCNC's language: a parameter or an expression in a line's
// words, or an O-word.
bool UsesLanguage(const std::string& program) {
  orvane::SplitText split;
  std::size_t begin = 0;
  while (begin < program.size()) {
    const std::size_t end = std::min(program.find('\n', begin), program.size());
    orvane::SplitComments(std::string_view(program).substr(begin, end - begin), split);
    if (split.words.find_first_of("#[") != std::string::npos ||
        orvane::StartsWithOWord(split.words)) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

std::string FirstLine(const std::string& text) {
  std::string said = text;
  if (said.starts_with("executing\n")) said.erase(0, 10);
  return said.substr(0, said.find('\n'));
}

std::map<std::uint64_t, std::string> ReadKnown(const std::string& path) {
  std::map<std::uint64_t, std::string> known;
  if (path.empty()) return known;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "judge_random: cannot read %s\n", path.c_str());
    std::exit(2);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::uint64_t seed = 0;
    std::string program;
    if (words >> seed >> program) known[seed] = program;
  }
  return known;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    const bool hasValue = k + 1 < argc;
    if (arg == "--print" && hasValue) {
      options.print = std::strtoull(argv[++k], nullptr, 10);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--first" && hasValue) {
      options.first = std::strtoull(argv[++k], nullptr, 10);
    } else if (arg == "--count" && hasValue) {
      options.count = std::strtoull(argv[++k], nullptr, 10);
    } else if (arg == "--for" && hasValue) {
      options.forSeconds = std::atof(argv[++k]);
    } else if (arg == "--keep" && hasValue) {
      options.keepDir = argv[++k];
    } else if (arg == "--known" && hasValue) {
      options.knownFile = argv[++k];
    } else if (arg == "--rs274-seconds" && hasValue) {
      options.rs274Seconds = std::atoi(argv[++k]);
    } else {
      std::fprintf(stderr,
                   "usage: judge_random [--first SEED] [--count N | --for SECONDS] [--keep DIR] "
                   "[--known FILE] [--rs274-seconds N] [--quiet]\n"
                   "       judge_random --print SEED\n");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (options.print) {
    std::fputs(RandomProgram(*options.print).c_str(), stdout);
    return 0;
  }
  if (!orvane::testing::FindRs274()) {
    std::printf("rs274 (Debian's linuxcnc-uspace) is not installed\n");
    return std::getenv("CI") != nullptr ? 1 : kSkipped;
  }
  const std::map<std::uint64_t, std::string> known = ReadKnown(options.knownFile);
  orvane::testing::TempDir work;
  const std::string program = work.File("program.ngc");
  const std::string output = work.File("output.ngc");

  std::uint64_t generated = 0, notValid = 0, accepted = 0, refused = 0, exponents = 0;
  // Of the programs rs274 runs, those that use the language, and of them the accepted.
  std::uint64_t languageRun = 0, languageAccepted = 0;
  std::map<std::string, int> refusals;
  std::map<std::string, std::uint64_t> firstRefusedSeed;
  std::vector<Failure> failures;
  std::vector<std::uint64_t> knownMended;  // listed as failing, now followed or refused
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Keeps a failing program and its output, and says so.
  auto Keep = [&](Failure& failure, const std::string& text) {
    std::filesystem::create_directories(options.keepDir);
    failure.kept = (std::filesystem::absolute(options.keepDir) /
                    ("seed-" + std::to_string(failure.seed) + ".ngc"))
                       .string();
    orvane::testing::WriteFileBytes(failure.kept, text);
    orvane::testing::WriteFileBytes(failure.kept.substr(0, failure.kept.size() - 4) + ".out.ngc",
                                    orvane::testing::ReadFileBytes(output));
    if (auto it = known.find(failure.seed); it != known.end()) failure.known = it->second;
    std::printf("seed %llu: %s: %s; kept as %s\n", static_cast<unsigned long long>(failure.seed),
                failure.known.empty() ? "FAILED" : "failed (known)", failure.detail.c_str(),
                failure.kept.c_str());
  };
  std::uint64_t seed = options.first;
  for (;; ++seed) {
    if (options.forSeconds > 0.0 ? elapsed() >= options.forSeconds
                                 : seed - options.first >= options.count) {
      break;
    }
    ++generated;
    const std::string text = RandomProgram(seed);
    orvane::testing::WriteFileBytes(program, text);
    const auto input = RunRs274(program, options.rs274Seconds);
    if (orvane::testing::HoldsAnExponent(text)) {
      // rs274 stops on it, and so must the reading, for that reason.
      ++exponents;
      const ModalVerdict verdict =
          JudgeProgram(program, options.rs274Seconds,
                       {orvane::Reading::kModal, orvane::SplitRule::kSurface, {}, output});
      const bool refusedForIt =
          !input.finished && verdict.refused &&
          verdict.refusal.find("number with an exponent") != std::string::npos;
      if (refusedForIt) {
        ++refused;
        const std::string kind = ReasonKind(verdict.refusal);
        if (refusals[kind]++ == 0) firstRefusedSeed[kind] = seed;
        if (!options.quiet) {
          std::printf("seed %llu: refused: %s\n", static_cast<unsigned long long>(seed),
                      verdict.refusal.c_str());
        }
        std::fflush(stdout);
        continue;
      }
      Failure failure;
      failure.seed = seed;
      failure.detail = input.finished ? "rs274 runs a program with an exponent"
                                      : "an exponent the reading did not refuse for it: " +
                                            (verdict.refused ? verdict.refusal : verdict.detail);
      Keep(failure, text);
      failures.push_back(failure);
      continue;
    }
    if (!input.finished) {
      ++notValid;
      std::printf("seed %llu: not valid: rs274 says %s\n", static_cast<unsigned long long>(seed),
                  FirstLine(input.errors).c_str());
      std::fflush(stdout);
      continue;
    }
    const ModalVerdict verdict =
        JudgeProgram(program, options.rs274Seconds,
                     {orvane::Reading::kModal, orvane::SplitRule::kSurface, {}, output});
    const bool language = UsesLanguage(text);
    languageRun += language ? 1 : 0;
    if (verdict.refused) {
      ++refused;
      const std::string kind = ReasonKind(verdict.refusal);
      if (refusals[kind]++ == 0) firstRefusedSeed[kind] = seed;
      if (known.contains(seed)) knownMended.push_back(seed);
      if (!options.quiet) {
        std::printf("seed %llu: refused: %s\n", static_cast<unsigned long long>(seed),
                    verdict.refusal.c_str());
      }
    } else if (verdict.outputRuns && verdict.followed) {
      ++accepted;
      languageAccepted += language ? 1 : 0;
      if (known.contains(seed)) knownMended.push_back(seed);
      if (!options.quiet) {
        std::printf("seed %llu: follows (%s)\n", static_cast<unsigned long long>(seed),
                    verdict.detail.c_str());
      }
    } else {
      Failure failure;
      failure.seed = seed;
      failure.detail = verdict.outputRuns
                           ? verdict.detail
                           : "rs274 stops on the output: " + FirstLine(verdict.detail);
      Keep(failure, text);
      failures.push_back(failure);
    }
    std::fflush(stdout);
  }

  std::size_t unknownFailures = 0;
  for (const Failure& failure : failures) {
    if (failure.known.empty()) ++unknownFailures;
  }
  std::printf("\nseeds %llu to %llu, %.0f s\n", static_cast<unsigned long long>(options.first),
              static_cast<unsigned long long>(seed - 1), elapsed());
  std::printf("generated  %llu\n", static_cast<unsigned long long>(generated));
  std::printf("not valid  %llu (rs274 stops on them; not judged)\n",
              static_cast<unsigned long long>(notValid));
  std::printf("accepted   %llu (compensated, following rs274's path)\n",
              static_cast<unsigned long long>(accepted));
  std::printf(
      "refused    %llu (%llu of them holding a number with an exponent, which rs274 "
      "stops on too)\n",
      static_cast<unsigned long long>(refused), static_cast<unsigned long long>(exponents));
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& [kind, count] : refusals) byCount.emplace_back(count, kind);
  std::sort(byCount.rbegin(), byCount.rend());
  for (const auto& [count, kind] : byCount) {
    std::printf("  %6d  %s (first: seed %llu)\n", count, kind.c_str(),
                static_cast<unsigned long long>(firstRefusedSeed[kind]));
  }
  std::printf("failing    %zu (%zu known)\n", failures.size(), failures.size() - unknownFailures);
  std::printf(
      "with LinuxCNC's language (parameters, expressions, O-words): %llu run by rs274, "
      "%llu accepted (%.1f %%)\n",
      static_cast<unsigned long long>(languageRun),
      static_cast<unsigned long long>(languageAccepted),
      languageRun > 0
          ? 100.0 * static_cast<double>(languageAccepted) / static_cast<double>(languageRun)
          : 0.0);
  for (const Failure& failure : failures) {
    std::printf("  seed %llu%s: %s\n    %s\n", static_cast<unsigned long long>(failure.seed),
                failure.known.empty() ? "" : (" (known: " + failure.known + ")").c_str(),
                failure.detail.c_str(), failure.kept.c_str());
  }
  for (std::uint64_t mended : knownMended) {
    std::printf("seed %llu no longer fails: take it off the known failures\n",
                static_cast<unsigned long long>(mended));
  }
  if (generated > 0 && notValid == generated) {
    std::printf("no program was judged: the generator writes programs rs274 stops on\n");
    return 1;
  }
  return unknownFailures == 0 ? 0 : 1;
}
