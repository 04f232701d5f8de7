// Both readings on programs inside the strict subset must write the same bytes: the
// input's bytes choose a program of G0-G3 lines with explicit motion words, X, Y, Z, I,
// J and F words, and lines that move nothing; the modal output, after its marker line,
// must equal the strict output byte for byte.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "commands/RunCommand.h"
#include "surface/HeightMap.h"
#include "text/Number.h"

namespace {

using namespace orvane;

JobState MakeJob() {
  JobState job = fuzz::MakeAreaJob(-10, -5, 30, 25, 8, 8);
  fuzz::FillProbeGrid(job, fuzz::OnTheGrid,
                      [](double x, double y) { return 0.02 * x - 0.01 * y + 0.1 * std::cos(y); });
  job.mapZMax = 0.9;
  job.mapZMin = -0.4;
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

void AppendNumber(std::string& program, char letter, double value) {
  program += ' ';
  program += letter;
  AppendFixed(program, value, 3);
}

std::string MakeProgram(ByteSource& bytes) {
  std::string program = "G0";
  double x = bytes.Coordinate(), y = bytes.Coordinate(), z = bytes.Coordinate() / 10.0;
  AppendNumber(program, 'X', x);
  AppendNumber(program, 'Y', y);
  AppendNumber(program, 'Z', z);
  // A feed rate from the start: the modal reading refuses a cut without one.
  program += " F300\n";
  for (int line = 0; line < 24 && !bytes.Done(); ++line) {
    const unsigned choice = bytes.Next() % 8U;
    if (choice == 0) {
      program += bytes.Next() % 2 == 0 ? "M3 S1000\n" : "(NOTE)\n";
      continue;
    }
    if (choice <= 4) {
      // A straight move giving some of X, Y, Z.
      // A motion word alone moves nothing, and the readings need not agree on it.
      unsigned given = bytes.Next();
      if ((given & 7U) == 0) given |= 1U;
      program += choice <= 2 ? "G0" : "G1";
      if (given & 1U) AppendNumber(program, 'X', x = bytes.Coordinate());
      if (given & 2U) AppendNumber(program, 'Y', y = bytes.Coordinate());
      if (given & 4U) AppendNumber(program, 'Z', z = bytes.Coordinate() / 10.0);
      if (given & 8U) program += " F300";
      program += '\n';
      continue;
    }
    // An arc about a centre near the start, ending on its circle (to three decimals): its
    // end is its start or at least 0.001 from it, never within the chord tolerance, where
    // the modal reading refuses an end it cannot tell from the start. An arc of radius 0,
    // which the modal reading keeps in place and the strict one writes as a chord, is
    // outside the subset.
    const double i = (static_cast<double>(bytes.Next()) - 128.0) / 16.0;
    const double j = (static_cast<double>(bytes.Next()) - 128.0) / 16.0;
    if (i == 0.0 && j == 0.0) continue;
    const double cx = x + i, cy = y + j;
    const double radius = std::hypot(i, j);
    const double angle = static_cast<double>(bytes.Next()) / 256.0 * 6.283185307179586;
    const double endX = std::round((cx + radius * std::cos(angle)) * 1000.0) / 1000.0;
    const double endY = std::round((cy + radius * std::sin(angle)) * 1000.0) / 1000.0;
    program += choice <= 6 ? "G2" : "G3";
    AppendNumber(program, 'X', endX);
    AppendNumber(program, 'Y', endY);
    if (bytes.Next() & 1U) AppendNumber(program, 'Z', z = bytes.Coordinate() / 10.0);
    AppendNumber(program, 'I', i);
    AppendNumber(program, 'J', j);
    program += '\n';
    x = endX;
    y = endY;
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
  static JobState job = MakeJob();
  static const HeightMap heights(job);
  static const std::string kProgram = fuzz::ScratchFile("subset.nc");
  static const std::string kStrict = fuzz::ScratchFile("strict_RUN.nc");
  static const std::string kModal = fuzz::ScratchFile("modal_RUN.nc");
  ByteSource bytes(data, size);
  const std::string program = MakeProgram(bytes);
  fuzz::WriteScratchFile(kProgram, reinterpret_cast<const std::uint8_t*>(program.data()),
                         program.size());

  SegmentWriter segments;
  for (const std::int32_t modal : {0, 1}) {
    job.modalReading = modal;
    auto input = TextLineReader::Open(kProgram);
    OutputFile output;
    if (!input || !output.Open(modal != 0 ? kModal : kStrict)) std::abort();
    // The modal reading refuses what a controller stops on (an arc of radius 0, ...);
    // such programs are outside what both readings must agree on.
    if (WriteCompensatedGCode(*input, output, job, heights, segments).refusedLine != 0) return 0;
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
