// Both readings on programs inside the strict subset must write the same bytes: the
// input's bytes choose a program of G0-G3 lines with explicit motion words, X, Y, Z, I,
// J and F words, and lines that move nothing (among them codes in the state the strict
// reading assumes, G91 undone before the next move, straight moves under G18); the modal
// output, after its marker line, must equal the strict output byte for byte. The strict
// reading refuses nothing in the subset. Left out: arcs whose end lies within a millionth
// of a radian of their start about the centre without being it, where the readings part
// ways by design (the modal one cuts a full circle ahead of the start, as LinuxCNC does,
// and the nearly full one behind it, where the strict one makes a single piece).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "commands/JobFiles.h"
#include "commands/RunCommand.h"
#include "surface/HeightMap.h"
#include "text/Number.h"

namespace {

using namespace orvane;

// An arc end this close to its start about its centre, either way round, is left out.
// A little more than the modal reading's millionth of a radian, so that an end on the
// bound is left out however the angle rounds.
constexpr double kNearStartAngle = 1.1e-6;  // radians

testing::ProbedJob MakeJob() {
  testing::ProbedJob job = fuzz::MakeAreaJob(-10, -5, 30, 25, 8, 8);
  fuzz::FillProbeGrid(job, fuzz::OnTheGrid,
                      [](double x, double y) { return 0.02 * x - 0.01 * y + 0.1 * std::cos(y); });
  job.surface.zMax = 0.9;
  job.surface.zMin = -0.4;
  return job;
}

// Reads the input's bytes one at a time; zeros once they run out.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0U; }
  bool Done() const { return at_ >= size_; }
  // A coordinate from -10 to 30 with up to three decimals.
  double Coordinate() {
    const unsigned value = (Next() << 8U) | Next();
    return -10.0 + static_cast<double>(value % 40001U) / 1000.0;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// `value` as the readings see it once written with `decimals`.
double Written(double value, int decimals) { return ParseDecimal(FormatFixed(value, decimals)); }

// Appends " X1.234" and returns the value the readings read from it.
double AppendNumber(std::string& program, char letter, double value, int decimals = 3) {
  program += ' ';
  program += letter;
  AppendFixed(program, value, decimals);
  return Written(value, decimals);
}

// Lines that move nothing; those that change a code change it back before a move.
constexpr const char* kStillLines[] = {"M3 S1000\n", "(NOTE)\n", "G90 G17 G91.1 G94 G40\n",
                                       "G91\nG90\n"};
constexpr unsigned kStillChoices = sizeof(kStillLines) / sizeof(kStillLines[0]);

std::string MakeProgram(ByteSource& bytes) {
  std::string program = "G0";
  double x = AppendNumber(program, 'X', bytes.Coordinate());
  double y = AppendNumber(program, 'Y', bytes.Coordinate());
  double z = AppendNumber(program, 'Z', bytes.Coordinate() / 10.0);
  // A feed rate from the start: the modal reading refuses a cut without one.
  program += " F300\n";
  bool planeXZ = false;  // G18 in force: straight moves only until G17
  for (int line = 0; line < 24 && !bytes.Done(); ++line) {
    const unsigned choice = bytes.Next() % 8U;
    if (choice == 0) {
      const unsigned still = bytes.Next() % (kStillChoices + 1);
      if (still < kStillChoices) {
        program += kStillLines[still];
      } else if (!planeXZ) {
        program += "G18\n";
        planeXZ = true;
      }
      continue;
    }
    if (choice <= 4) {
      // A straight move giving some of X, Y, Z.
      // A motion word alone moves nothing, and the readings need not agree on it.
      unsigned given = bytes.Next();
      if ((given & 7U) == 0) given |= 1U;
      program += choice <= 2 ? "G0" : "G1";
      if (given & 1U) x = AppendNumber(program, 'X', bytes.Coordinate());
      if (given & 2U) y = AppendNumber(program, 'Y', bytes.Coordinate());
      if (given & 4U) z = AppendNumber(program, 'Z', bytes.Coordinate() / 10.0);
      if (given & 8U) program += " F300";
      program += '\n';
      continue;
    }
    // An arc about a centre near the start, ending on its circle (to three decimals), or
    // ending a few ten-thousandths along X from its start. An arc of radius 0, which the
    // modal reading keeps in place and the strict one writes as a chord, is outside the
    // subset.
    const double i = (static_cast<double>(bytes.Next()) - 128.0) / 16.0;
    const double j = (static_cast<double>(bytes.Next()) - 128.0) / 16.0;
    if (i == 0.0 && j == 0.0) continue;
    const unsigned shape = bytes.Next();
    double endX = 0.0;
    double endY = 0.0;
    int decimals = 3;
    if (shape % 4U == 0) {
      decimals = 4;
      endX = Written(x + static_cast<double>(shape / 4U % 10U) / 10000.0, decimals);
      endY = Written(y, decimals);
    } else {
      const double radius = std::hypot(i, j);
      const double angle = static_cast<double>(bytes.Next()) / 256.0 * 6.283185307179586;
      endX = Written(x + i + radius * std::cos(angle), decimals);
      endY = Written(y + j + radius * std::sin(angle), decimals);
    }
    const unsigned helix = bytes.Next();
    const double startAngle = std::atan2(-j, -i);
    const double endAngle = std::atan2(endY - (y + j), endX - (x + i));
    const double apart = std::abs(std::remainder(endAngle - startAngle, 6.283185307179586));
    const bool onStart = endX == x && endY == y;
    if (!onStart && apart <= kNearStartAngle) continue;
    if (planeXZ) {
      program += "G17\n";
      planeXZ = false;
    }
    program += choice <= 6 ? "G2" : "G3";
    x = AppendNumber(program, 'X', endX, decimals);
    y = AppendNumber(program, 'Y', endY, decimals);
    if (helix & 1U) z = AppendNumber(program, 'Z', bytes.Coordinate() / 10.0);
    AppendNumber(program, 'I', i);
    AppendNumber(program, 'J', j);
    program += '\n';
  }
  return program;
}

std::string ReadAll(const std::string& path) {
  std::string text;
  auto reader = TextLineReader::Open(path);
  std::string line;
  while (reader && reader->ReadLine(line)) text += line;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing::ProbedJob job = MakeJob();
  static const HeightMap heights(job, job.surface);
  static const std::string kProgram = fuzz::ScratchFile("subset.nc");
  static const std::string kStrict = fuzz::ScratchFile("strict_RUN.nc");
  static const std::string kModal = fuzz::ScratchFile("modal_RUN.nc");
  ByteSource bytes(data, size);
  const std::string program = MakeProgram(bytes);
  fuzz::WriteScratchFile(kProgram, reinterpret_cast<const std::uint8_t*>(program.data()),
                         program.size());

  SegmentWriter segments;
  for (const std::int32_t modal : {0, 1}) {
    job.reading = modal != 0 ? Reading::kModal : Reading::kStrict;
    auto input = TextLineReader::Open(kProgram);
    OutputFile output;
    if (!input || !output.Open(modal != 0 ? kModal : kStrict)) std::abort();
    const CompensationReport report =
        WriteCompensatedGCode(*input, output, job, heights, segments, JobFiles(job).scan);
    if (report.refusal && modal == 0) {
      std::fprintf(stderr, "program:\n%s\nthe strict reading refused line %lld: %s\n",
                   program.c_str(), static_cast<long long>(report.refusal->line),
                   report.refusal->text.c_str());
      std::abort();
    }
    // The modal reading refuses what a controller stops on (an arc of radius 0, ...);
    // such programs are outside what both readings must agree on.
    if (report.refusal) return 0;
    if (!output.Commit()) std::abort();
  }
  const std::string strict = ReadAll(kStrict);
  std::string modal = ReadAll(kModal);
  modal.erase(0, modal.find('\n') + 1);  // the marker line
  if (strict != modal) {
    std::fprintf(stderr, "program:\n%s\nstrict:\n%s\nmodal:\n%s\n", program.c_str(), strict.c_str(),
                 modal.c_str());
    std::abort();
  }
  return 0;
}
