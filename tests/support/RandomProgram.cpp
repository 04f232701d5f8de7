#include "support/RandomProgram.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace orvane::testing {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMillimetresPerInch = 25.4;
constexpr int kMillimetreDecimals = 3;  // digits after the point a millimetre post writes
constexpr int kInchDecimals = 4;

// Sizes of the work, in millimetres (converted for an inch program).
constexpr double kSmallestSide = 20.0;
constexpr double kLargestSide = 150.0;
constexpr double kLowestSafeZ = 2.0;
constexpr double kHighestSafeZ = 10.0;
constexpr double kShallowestCut = 0.1;
constexpr double kDeepestCut = 3.0;

// Programs holding a number with an exponent, which every reading must refuse.
constexpr double kExponentRate = 0.03;

constexpr char kAxisLetter[] = {'X', 'Y', 'Z'};
constexpr char kOffsetLetter[] = {'I', 'J', 'K'};

// The axes of an arc's plane, as rs274 orders them: G17 X Y (Z), G18 Z X (Y), G19 Y Z (X).
struct PlaneAxes {
  int first, second, linear;
};
PlaneAxes AxesOfPlane(int plane) {
  if (plane == 18) return {2, 0, 1};
  if (plane == 19) return {1, 2, 0};
  return {0, 1, 2};
}

enum class LetterCase { kUpper, kLower, kSomeLines };
enum class DigitStyle {
  kFixed,         // 10.500, 10.000
  kTrimmed,       // 10.5, 10
  kTrimmedPoint,  // 10.5, 10.
};

// Writes one program, holding the position and modes as rs274 holds them, so that every
// word it writes is one the interpreter accepts: arc ends on their circle within its
// tolerance, R no shorter than half the chord, a feed rate before the first cut, cycles
// with R above their depth.
class ProgramWriter {
 public:
  explicit ProgramWriter(std::uint64_t seed) : random_(seed) {}

  std::string Write() {
    ChooseStyle();
    Header();
    const int sections = 2 + Below(9);
    for (int k = 0; k < sections; ++k) Section();
    Footer();
    if (Chance(kExponentRate)) WriteAnExponent();
    return out_;
  }

 private:
  // Randomness from the engine's raw output only: reproducible with every library.
  double Uniform(double low, double high) {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return low + (high - low) * static_cast<double>(random_() >> 11) * kTwoToMinus53;
  }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

  // A length of `millimetres` in the program's units.
  double Mm(double millimetres) const { return millimetres * unit_; }

  void ChooseStyle() {
    inch_ = Chance(0.25);
    unit_ = inch_ ? 1.0 / kMillimetresPerInch : 1.0;
    decimals_ = inch_ ? kInchDecimals : (Chance(0.2) ? 4 : kMillimetreDecimals);
    digits_ = Pick(std::array{DigitStyle::kFixed, DigitStyle::kTrimmed, DigitStyle::kTrimmedPoint});
    leadingZero_ = Chance(0.8);
    spaced_ = Chance(0.85);
    const double roll = Uniform(0.0, 1.0);
    letterCase_ = roll < 0.75 ? LetterCase::kUpper
                              : (roll < 0.9 ? LetterCase::kLower : LetterCase::kSomeLines);
    numbered_ = Chance(0.3);
    numberEveryLine_ = Chance(0.6);
    blockNumber_ = Chance(0.5) ? 10 : 1;
    blockStep_ = blockNumber_ == 10 ? 10 : 1;
    commentRate_ = Chance(0.5) ? Uniform(0.02, 0.2) : 0.0;
    percent_ = Chance(0.2);
    // The work: a rectangle at the origin, or centred on it.
    width_ = Mm(Uniform(kSmallestSide, kLargestSide));
    height_ = Mm(Uniform(kSmallestSide, kLargestSide));
    const bool centred = Chance(0.3);
    left_ = centred ? -width_ / 2 : 0.0;
    bottom_ = centred ? -height_ / 2 : 0.0;
    feed_ = Mm(Uniform(100.0, 2000.0));
    // As written, so that the tool is known to be at the safe height after a G0 to it.
    safeZ_ = ValueOf(Number(Mm(Uniform(kLowestSafeZ, kHighestSafeZ))));
    // LinuxCNC's language: values from parameters and expressions, loops, subroutines.
    language_ = Chance(0.4);
    computedRate_ = language_ ? Uniform(0.05, 0.5) : 0.0;
  }

  // The value rs274 reads from a number this writer wrote (".5" is 0.5).
  static double ValueOf(std::string_view text) {
    std::string full(text);
    if (full.starts_with('.')) full.insert(0, "0");
    if (full.starts_with("-.")) full.insert(1, "0");
    double value = 0.0;
    std::from_chars(full.data(), full.data() + full.size(), value);
    return value;
  }

  // The text of `value` in the program's style (never through the locale).
  std::string Number(double value) const {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals_)
            .ptr;
    std::string text(buffer, end);
    if (ValueOf(text) == 0.0 && text.front() == '-') text.erase(0, 1);
    if (digits_ != DigitStyle::kFixed) {
      const std::size_t last = text.find_last_not_of('0');
      text.erase(last + 1);
      if (text.back() == '.' && digits_ == DigitStyle::kTrimmed) text.pop_back();
    }
    // ".5" for 0.5, but "0." stays: a point alone is no number.
    if (!leadingZero_ && text.size() > 2) {
      if (text.starts_with("0.")) text.erase(0, 1);
      if (text.starts_with("-0.")) text.erase(1, 1);
    }
    return text;
  }

  // Appends the word for `value` to `words` and returns the value rs274 reads from it:
  // the number as written, or (in a program of LinuxCNC's language) now and then a
  // parameter or an expression that rs274 works out to the very same double.
  double Word(std::vector<std::string>& words, char letter, double value) {
    const std::string text = Number(value);
    words.push_back(letter + (Chance(computedRate_) ? Computed(text) : text));
    return ValueOf(text);
  }

  static std::string Integer(char letter, long value) { return letter + std::to_string(value); }

  void Emit(const std::vector<std::string>& words) {
    // The parameters the line's words read are set on a line before it.
    if (!assignments_.empty()) {
      const std::vector<std::string> assignments = std::move(assignments_);
      assignments_.clear();
      std::vector<std::string> pending = std::move(pending_);
      pending_.clear();
      const std::vector<std::string> read = std::move(readOnLine_);
      readOnLine_.clear();
      Emit(assignments);
      pending_ = std::move(pending);
      readOnLine_ = read;
    }
    std::string line;
    if (numbered_ && (numberEveryLine_ || Chance(0.3))) {
      line = "N" + std::to_string(blockNumber_);
      blockNumber_ += blockStep_;
    }
    // Codes asked for on the next line go first, as posts write "G91 G1 X5".
    std::vector<std::string> all = std::move(pending_);
    pending_.clear();
    all.insert(all.end(), words.begin(), words.end());
    // A parameter the line reads set again on it: LinuxCNC reads the words before it sets
    // any parameter, so the line reads the value before. Not on a line that runs again.
    if (!readOnLine_.empty() && repeatedDepth_ == 0 && Chance(0.2)) {
      const std::string& parameter =
          readOnLine_[static_cast<std::size_t>(Below(static_cast<int>(readOnLine_.size())))];
      const std::string text = Number(Mm(Uniform(-50.0, 50.0)));
      all.push_back(parameter + (spaced_ ? " = " : "=") + text);
      holding_[parameter] = text;
    }
    readOnLine_.clear();
    for (const std::string& word : all) {
      if (!line.empty() && spaced_) line += ' ';
      line += word;
    }
    const bool lower =
        letterCase_ == LetterCase::kLower || (letterCase_ == LetterCase::kSomeLines && Chance(0.5));
    if (lower) {
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (Chance(commentRate_)) {
      static constexpr std::array kRemarks{"(rough)",
                                           "(finish pass)",
                                           "(contour)",
                                           "(pocket 2)",
                                           "; next feature",
                                           "(Depth)",
                                           "(tool: 1/8 flat end mill)"};
      if (!line.empty()) line += ' ';
      line += Pick(kRemarks);
    }
    out_ += line;
    out_ += '\n';
  }

  void CommentLine() {
    static constexpr std::array kComments{"(Generated by a CAM post)",
                                          "(Operation: contour)",
                                          "(MSG, spindle on)",
                                          "( Pocket1 )",
                                          "; roughing",
                                          "(T1 D=3.175 CR=0)"};
    // Messages LinuxCNC shows with the values of the parameters they name.
    static constexpr std::array kMessages{"(DEBUG, at #100 #101)", "(debug,#3 #5)",
                                          "( DEBUG,pass #<unset>)"};
    out_ += language_ && Chance(0.4) ? Pick(kMessages) : Pick(kComments);
    out_ += '\n';
  }

  double& Axis(int axis) { return axis == 0 ? x_ : (axis == 1 ? y_ : z_); }

  // The motion word, when the mode in force is not already `code`; sometimes repeated.
  void MotionWord(std::vector<std::string>& words, int code) {
    if (motion_ != code || Chance(0.25)) words.push_back("G" + std::to_string(code));
    motion_ = code;
  }

  void FeedWord(std::vector<std::string>& words) {
    if (!feedSet_ || Chance(0.08)) {
      feed_ = Mm(Uniform(100.0, 2000.0));
      words.push_back("F" + Number(std::round(feed_)));
      feedSet_ = true;
    }
  }

  // The word moving `axis` to `target`, under the distance mode in force.
  void AxisWord(std::vector<std::string>& words, int axis, double target) {
    double& at = Axis(axis);
    if (incremental_) {
      at += Word(words, kAxisLetter[axis], target - at);
    } else {
      at = Word(words, kAxisLetter[axis], target);
    }
  }

  // A G0 or G1 to the given coordinates; axes not given stay where they are.
  void Linear(bool rapid, std::optional<double> x, std::optional<double> y, std::optional<double> z,
              std::vector<std::string> words = {}) {
    MotionWord(words, rapid ? 0 : 1);
    const std::array targets{x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
      if (targets[static_cast<std::size_t>(axis)]) {
        AxisWord(words, axis, *targets[static_cast<std::size_t>(axis)]);
      }
    }
    if (!rapid) FeedWord(words);
    Emit(words);
  }

  // A place over the work, in the program's coordinates: those it started in less the
  // offsets it set since.
  double RandomX() { return left_ + Uniform(0.0, width_) - ShiftX(); }
  double RandomY() { return bottom_ + Uniform(0.0, height_) - ShiftY(); }
  double ShiftX() const { return g92X_ + workX_; }
  double ShiftY() const { return g92Y_ + workY_; }
  double CutDepth() { return -Mm(Uniform(kShallowestCut, kDeepestCut)); }

  void Header() {
    if (percent_) out_ += "%\n";
    // A program's number, which LinuxCNC passes over.
    if (language_ && Chance(0.2)) out_ += "O" + std::to_string(1000 + Below(9000)) + "\n";
    if (Chance(0.5)) CommentLine();
    const std::string units = inch_ ? "G20" : "G21";
    static constexpr std::array kHeaders{
        "U", "U G90", "G90 U", "U G90 G17 G94", "G17 U G40 G49 G80 G90", "G90 G94 G17 U G91.1"};
    std::string header = Pick(kHeaders);
    header.replace(header.find('U'), 1, units);
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < header.size()) {
      const std::size_t end = std::min(header.find(' ', start), header.size());
      words.push_back(header.substr(start, end - start));
      start = end + 1;
    }
    Emit(words);
    if (Chance(0.3)) ToolChange();
    if (Chance(0.6)) Emit({"M3", "S" + std::to_string(1000 * (5 + Below(20)))});
    if (Chance(0.5)) {
      Linear(true, std::nullopt, std::nullopt, safeZ_);
      Linear(true, RandomX(), RandomY(), std::nullopt);
    } else {
      Linear(true, RandomX(), RandomY(), safeZ_);
    }
  }

  void Footer() {
    if (z_ < safeZ_ || Chance(0.3)) Linear(true, std::nullopt, std::nullopt, safeZ_);
    if (Chance(0.5)) Emit({"M5"});
    if (Chance(0.15)) Emit({"G28"});
    const std::string end = Chance(0.6) ? "M2" : "M30";
    if (Chance(0.2)) {
      std::vector<std::string> words;
      MotionWord(words, 0);
      AxisWord(words, 2, safeZ_ + Mm(1.0));
      words.push_back(end);
      Emit(words);
    } else {
      Emit({end});
    }
    out_ += afterTheEnd_;
    if (percent_) out_ += "%\n";
  }

  void Section() {
    // Weights: constructs the modal reading refuses today (G91 cycles, repeats, axis words
    // on a dwell) are kept rare, so that most programs are judged.
    struct Choice {
      double weight;
      void (ProgramWriter::*section)();
    };
    static constexpr std::array kSections{
        Choice{5, &ProgramWriter::Cuts},
        Choice{3, &ProgramWriter::ArcsByCentre},
        Choice{2, &ProgramWriter::ArcsByRadius},
        Choice{2, &ProgramWriter::FullCircles},
        Choice{2, &ProgramWriter::IncrementalSection},
        Choice{1.5, &ProgramWriter::OtherPlanes},
        Choice{1, &ProgramWriter::AbsoluteCentres},
        Choice{2, &ProgramWriter::Drilling},
        Choice{0.3, &ProgramWriter::IncrementalDrilling},
        Choice{1, &ProgramWriter::MachineMoves},
        Choice{0.7, &ProgramWriter::ToolChange},
        Choice{1.5, &ProgramWriter::Miscellaneous},
        Choice{0.15, &ProgramWriter::DwellWithAxisWords},
        Choice{1.2, &ProgramWriter::Offsets},
        Choice{1, &ProgramWriter::ArcsNearTheirStart},
        Choice{2, &ProgramWriter::PassesInALoop},
        Choice{1.5, &ProgramWriter::SlotsBySubroutine},
        Choice{1, &ProgramWriter::BranchOnACondition},
        Choice{0.7, &ProgramWriter::StepsInARepeat},
    };
    double total = 0.0;
    for (const Choice& choice : kSections) total += choice.weight;
    double roll = Uniform(0.0, total);
    for (const Choice& choice : kSections) {
      roll -= choice.weight;
      if (roll < 0.0) {
        (this->*choice.section)();
        return;
      }
    }
    Cuts();
  }

  // To a new place at the safe height and down into the work.
  void Plunge() {
    if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    if (Chance(0.7)) {
      Linear(true, RandomX(), RandomY(), std::nullopt);
    } else {
      Linear(true, RandomX(), RandomY(), safeZ_);
    }
    if (Chance(0.3)) Linear(true, std::nullopt, std::nullopt, Mm(1.0));
    Linear(false, std::nullopt, std::nullopt, CutDepth());
  }

  void Cuts() {
    if (z_ >= 0.0 || Chance(0.3)) Plunge();
    const int moves = 2 + Below(6);
    for (int k = 0; k < moves; ++k) {
      const int kind = Below(10);
      if (kind < 3) {
        Linear(false, RandomX(), std::nullopt, std::nullopt);
      } else if (kind < 6) {
        Linear(false, std::nullopt, RandomY(), std::nullopt);
      } else if (kind < 8) {
        Linear(false, RandomX(), RandomY(), std::nullopt);
      } else if (kind < 9) {
        Linear(false, RandomX(), RandomY(), CutDepth());
      } else {
        Linear(false, std::nullopt, std::nullopt, CutDepth());
      }
    }
  }

  // An arc in the plane in force from where the tool is, by its centre; `sweep` 0 for a
  // full circle. `endWords` writes the end point even when it is the start.
  void ArcByCentre(double radius, double sweep, bool endWords, std::optional<double> linearEnd,
                   int turns) {
    const PlaneAxes axes = AxesOfPlane(plane_);
    const double a0 = Axis(axes.first);
    const double b0 = Axis(axes.second);
    const double startAngle = Uniform(0.0, kTwoPi);
    const bool clockwise = Chance(0.5);
    std::vector<std::string> words;
    MotionWord(words, clockwise ? 2 : 3);
    std::vector<std::string> centreWords;
    double centreA, centreB;
    const double wantA = a0 - radius * std::cos(startAngle);
    const double wantB = b0 - radius * std::sin(startAngle);
    if (absoluteCentres_) {
      centreA = Word(centreWords, kOffsetLetter[axes.first], wantA);
      centreB = Word(centreWords, kOffsetLetter[axes.second], wantB);
    } else {
      centreA = a0 + Word(centreWords, kOffsetLetter[axes.first], wantA - a0);
      centreB = b0 + Word(centreWords, kOffsetLetter[axes.second], wantB - b0);
    }
    const double r0 = std::hypot(a0 - centreA, b0 - centreB);
    const double a0Angle = std::atan2(b0 - centreB, a0 - centreA);
    const double endAngle = a0Angle + (clockwise ? -sweep : sweep);
    // The end words in X, Y, Z order, as posts write them.
    std::array<std::optional<double>, 3> targets;
    if (sweep != 0.0) {
      targets[static_cast<std::size_t>(axes.first)] = centreA + r0 * std::cos(endAngle);
      targets[static_cast<std::size_t>(axes.second)] = centreB + r0 * std::sin(endAngle);
    } else if (endWords) {
      targets[static_cast<std::size_t>(axes.first)] = a0;
      targets[static_cast<std::size_t>(axes.second)] = b0;
    }
    targets[static_cast<std::size_t>(axes.linear)] = linearEnd;
    for (int axis = 0; axis < 3; ++axis) {
      const std::optional<double>& target = targets[static_cast<std::size_t>(axis)];
      if (!target) continue;
      // A post leaves out a word whose value the axis already holds.
      if (!incremental_ && sweep != 0.0 && Number(*target) == Number(Axis(axis)) && Chance(0.5)) {
        continue;
      }
      AxisWord(words, axis, *target);
    }
    words.insert(words.end(), centreWords.begin(), centreWords.end());
    if (turns > 1) words.push_back(Integer('P', turns));
    FeedWord(words);
    Emit(words);
  }

  double ArcRadius() { return plane_ == 17 ? Mm(Uniform(0.5, 15.0)) : Mm(Uniform(0.5, 4.0)); }

  std::optional<double> MaybeHelix(double chance) {
    if (!Chance(chance)) return std::nullopt;
    const PlaneAxes axes = AxesOfPlane(plane_);
    return Axis(axes.linear) - Mm(Uniform(-0.5, 1.0));
  }

  void ArcsByCentre() {
    if (z_ >= 0.0) Plunge();
    const int arcs = 1 + Below(4);
    for (int k = 0; k < arcs; ++k) {
      ArcByCentre(ArcRadius(), Uniform(0.2, kTwoPi - 0.2), false, MaybeHelix(0.2),
                  Chance(0.1) ? 2 : 1);
      if (Chance(0.3)) Linear(false, RandomX(), RandomY(), std::nullopt);
    }
  }

  // An arc in the plane in force from where the tool is, by its radius: R of either
  // sign, its length well beyond half the chord and rounded up so that it stays so.
  void ArcByRadius() {
    const PlaneAxes axes = AxesOfPlane(plane_);
    const double a0 = Axis(axes.first);
    const double b0 = Axis(axes.second);
    const double chord = plane_ == 17 ? Mm(Uniform(1.0, 30.0)) : Mm(Uniform(1.0, 6.0));
    const double direction = Uniform(0.0, kTwoPi);
    std::vector<std::string> words;
    MotionWord(words, Chance(0.5) ? 2 : 3);
    std::array<std::optional<double>, 3> targets;
    targets[static_cast<std::size_t>(axes.first)] = a0 + chord * std::cos(direction);
    targets[static_cast<std::size_t>(axes.second)] = b0 + chord * std::sin(direction);
    targets[static_cast<std::size_t>(axes.linear)] = MaybeHelix(0.15);
    for (int axis = 0; axis < 3; ++axis) {
      if (targets[static_cast<std::size_t>(axis)]) {
        AxisWord(words, axis, *targets[static_cast<std::size_t>(axis)]);
      }
    }
    const double half = std::hypot(Axis(axes.first) - a0, Axis(axes.second) - b0) / 2.0;
    const double step = std::pow(10.0, -decimals_);
    double radius = std::ceil(half * Uniform(1.05, 3.0) / step) * step;
    if (Chance(0.5)) radius = -radius;
    Word(words, 'R', radius);
    FeedWord(words);
    Emit(words);
  }

  void ArcsByRadius() {
    if (z_ >= 0.0) Plunge();
    const int arcs = 1 + Below(4);
    for (int k = 0; k < arcs; ++k) ArcByRadius();
  }

  void FullCircles() {
    if (z_ >= 0.0) Plunge();
    const int circles = 1 + Below(2);
    for (int k = 0; k < circles; ++k) {
      const int turns = Chance(0.25) ? 2 + Below(2) : 1;
      ArcByCentre(ArcRadius(), 0.0, Chance(0.5), MaybeHelix(0.3), turns);
    }
  }

  // Moves by increments: cuts, arcs and circles, mostly in the XY plane, then back to
  // absolute distances.
  void IncrementalSection() {
    if (z_ >= 0.0 || Chance(0.3)) Plunge();
    if (Chance(0.2)) {
      std::erase(pending_, std::string("G17"));
      plane_ = Chance(0.5) ? 18 : 19;
      pending_.push_back("G" + std::to_string(plane_));
    }
    incremental_ = true;
    if (Chance(0.5)) {
      Emit({"G91"});
    } else {
      pending_.push_back("G91");
    }
    const int moves = 2 + Below(5);
    for (int k = 0; k < moves; ++k) {
      const int kind = Below(10);
      if (kind < 5) {
        Linear(false,
               Chance(0.7) ? std::optional(x_ + Uniform(-0.15, 0.15) * width_) : std::nullopt,
               Chance(0.6) ? std::optional(y_ + Uniform(-0.15, 0.15) * height_) : std::nullopt,
               Chance(0.2) ? std::optional(z_ - Mm(Uniform(-0.3, 0.5))) : std::nullopt);
      } else if (kind < 7) {
        ArcByCentre(ArcRadius(), Uniform(0.2, kTwoPi - 0.2), false, MaybeHelix(0.2), 1);
      } else if (kind < 8) {
        ArcByRadius();
      } else {
        ArcByCentre(ArcRadius(), 0.0, Chance(0.5), std::nullopt, 1);
      }
    }
    incremental_ = false;
    const int tail = Below(4);
    if (tail < 2) {
      Emit({"G90"});
    } else if (tail == 2) {
      pending_.push_back("G90");
      Linear(false, RandomX(), std::nullopt, std::nullopt);
    } else {
      // A full circle whose end is written from a position reached by sums: its end is
      // its start only within the sums' rounding.
      pending_.push_back("G90");
      const bool absolute = Chance(0.25);
      if (absolute) pending_.push_back("G90.1");
      absoluteCentres_ = absolute;
      ArcByCentre(ArcRadius(), 0.0, true, MaybeHelix(0.2), Chance(0.2) ? 2 : 1);
      absoluteCentres_ = false;
      if (absolute) Emit({"G91.1"});
    }
    if (plane_ != 17) {
      plane_ = 17;
      Emit({"G17"});
    }
  }

  void OtherPlanes() {
    std::erase(pending_, std::string("G17"));  // one plane code to a line
    if (z_ >= 0.0) Plunge();
    const int plane = Chance(0.5) ? 18 : 19;
    if (Chance(0.5)) {
      Emit({"G" + std::to_string(plane)});
    } else {
      pending_.push_back("G" + std::to_string(plane));
    }
    plane_ = plane;
    const int arcs = 1 + Below(3);
    for (int k = 0; k < arcs; ++k) {
      const int kind = Below(10);
      if (kind < 6) {
        ArcByCentre(ArcRadius(), Uniform(0.2, kTwoPi - 0.2), false, MaybeHelix(0.2), 1);
      } else if (kind < 8) {
        ArcByRadius();
      } else {
        ArcByCentre(ArcRadius(), 0.0, Chance(0.5), std::nullopt, 1);
      }
      if (Chance(0.2)) Linear(false, RandomX(), std::nullopt, std::nullopt);
    }
    plane_ = 17;
    if (Chance(0.5)) {
      Emit({"G17"});
    } else {
      pending_.push_back("G17");
    }
  }

  void AbsoluteCentres() {
    if (z_ >= 0.0) Plunge();
    Emit({"G90.1"});
    absoluteCentres_ = true;
    const int arcs = 1 + Below(3);
    for (int k = 0; k < arcs; ++k) {
      const bool full = Chance(0.25);
      ArcByCentre(ArcRadius(), full ? 0.0 : Uniform(0.2, kTwoPi - 0.2), full && Chance(0.5),
                  MaybeHelix(0.2), 1);
    }
    absoluteCentres_ = false;
    Emit({"G91.1"});
  }

  // The words a cycle of `code` needs besides the hole, its depth and R.
  void CycleWords(std::vector<std::string>& words, int code) {
    if (code == 82 || code == 89) words.push_back("P" + Number(Below(5) * 0.25 + 0.25));
    if (code == 83 || code == 73) Word(words, 'Q', Mm(Uniform(0.3, 1.5)));
  }

  // Where rs274 leaves Z after a hole: the R plane under G99, else the higher of the Z
  // before the hole and the R plane.
  double AfterHole(double before, double retract) const {
    return retractToR_ ? retract : std::max(before, retract);
  }

  void Drilling() {
    // Mostly from the safe height; sometimes straight from a cut, below the R plane.
    if (Chance(0.8) && z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    static constexpr std::array kCycles{81, 81, 82, 83, 73, 85, 89};
    const int code = Pick(kCycles);
    std::vector<std::string> words;
    // The retract mode is stated at least once: where a program never states it, the
    // writer drills with G98's higher retract, rs274 with G99's.
    const int mode = retractStated_ ? Below(3) : Below(2);
    retractStated_ = true;
    if (mode == 0) {
      words.push_back("G98");
      retractToR_ = false;
    } else if (mode == 1) {
      words.push_back("G99");
      retractToR_ = true;
    }
    words.push_back("G" + std::to_string(code));
    motion_ = code;
    double holeX = RandomX();
    double holeY = RandomY();
    const double before = z_;
    x_ = Word(words, 'X', holeX);
    y_ = Word(words, 'Y', holeY);
    double depth = Word(words, 'Z', CutDepth());
    double retract = Word(words, 'R', Mm(Uniform(0.5, 3.0)));
    CycleWords(words, code);
    FeedWord(words);
    z_ = AfterHole(before, retract);
    Emit(words);
    const int holes = Below(5);
    for (int k = 0; k < holes; ++k) {
      std::vector<std::string> hole;
      const int kind = Below(10);
      if (kind < 4) {
        x_ = Word(hole, 'X', RandomX());
      } else if (kind < 6) {
        y_ = Word(hole, 'Y', RandomY());
      } else {
        x_ = Word(hole, 'X', RandomX());
        y_ = Word(hole, 'Y', RandomY());
      }
      if (Chance(0.15)) depth = Word(hole, 'Z', CutDepth());
      if (Chance(0.1)) retract = Word(hole, 'R', std::max(Mm(Uniform(0.5, 3.0)), depth + Mm(0.5)));
      if (Chance(0.1)) {
        const int repeats = 2 + Below(2);
        hole.push_back(Integer('L', repeats));
      }
      z_ = AfterHole(z_, retract);
      Emit(hole);
    }
    const int end = Below(10);
    if (end < 6) {
      Emit({"G80"});
      motion_ = 80;
    } else if (end < 8) {
      // A rapid without Z after the cycle: at the height the last hole left.
      Emit({"G80"});
      motion_ = 80;
      Linear(true, RandomX(), RandomY(), std::nullopt);
    } else {
      Linear(true, std::nullopt, std::nullopt, safeZ_);  // G0 ends the cycle's mode
    }
  }

  // A row of holes by increments with L repeats, as some posts write a grid.
  void IncrementalDrilling() {
    if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    static constexpr std::array kCycles{81, 82, 83, 73, 85, 89};
    const int code = Pick(kCycles);
    std::vector<std::string> words{"G91"};
    retractStated_ = true;
    if (Chance(0.5)) {
      words.push_back("G98");
      retractToR_ = false;
    } else {
      words.push_back("G99");
      retractToR_ = true;
    }
    words.push_back("G" + std::to_string(code));
    motion_ = code;
    const double before = z_;
    const double dx = Word(words, 'X', Mm(Uniform(-15.0, 15.0)));
    const double dy = Chance(0.5) ? Word(words, 'Y', Mm(Uniform(-15.0, 15.0))) : 0.0;
    const double r = before + Word(words, 'R', Mm(Uniform(0.5, 3.0)) - before);
    Word(words, 'Z', -Mm(Uniform(1.0, 4.0)));
    CycleWords(words, code);
    const int repeats = 2 + Below(4);
    words.push_back(Integer('L', repeats));
    FeedWord(words);
    Emit(words);
    for (int k = 0; k < repeats; ++k) {
      x_ += dx;
      y_ += dy;
    }
    z_ = AfterHole(before, r);
    Emit({"G90", "G80"});
    motion_ = 80;
    Linear(true, std::nullopt, std::nullopt, safeZ_);
  }

  // G53, G28 and G30 moves, after which a program states where it goes next: to the safe
  // height first, or across at the height the return left Z (a rapid or a feed), then down.
  void MachineMoves() {
    if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    const int kind = Below(5);
    // With rs274's parameters all zero, machine coordinates are those the program started
    // in and the G28 and G30 positions their origin: in the program's, less its offsets.
    const double homeX = -ShiftX();
    const double homeY = -ShiftY();
    if (kind == 0) {
      Emit(Chance(0.5) ? std::vector<std::string>{"G53", "G0", "Z0"}
                       : std::vector<std::string>{"G0", "G53", "Z0"});
      motion_ = 0;
      z_ = 0.0;
    } else if (kind == 1) {
      Emit({"G28"});
      x_ = homeX;
      y_ = homeY;
      z_ = 0.0;
    } else if (kind == 2) {
      std::vector<std::string> words{Chance(0.5) ? "G28" : "G30"};
      Word(words, 'Z', safeZ_ + Mm(1.0));
      Emit(words);
      z_ = 0.0;
    } else if (kind == 3) {
      Emit({"G91", "G28", "Z0"});
      Emit({"G90"});
      z_ = 0.0;
    } else {
      Emit({"G30"});
      x_ = homeX;
      y_ = homeY;
      z_ = 0.0;
    }
    const int after = Below(3);
    if (after == 0) {
      Linear(true, std::nullopt, std::nullopt, safeZ_);
      Linear(true, RandomX(), RandomY(), std::nullopt);
      return;
    }
    Linear(after == 1, RandomX(), RandomY(), std::nullopt);
    if (Chance(0.3)) Linear(after == 1, RandomX(), std::nullopt, std::nullopt);
    Linear(Chance(0.5), std::nullopt, std::nullopt, safeZ_);
  }

  // Offsets the program sets where the tool stands (G92, G52, G10 L20), work under them,
  // and most often the offset taken off again (G92.1, G52 X0 Y0, G10 L20 back), or put
  // aside and back (G92.2, G92.3).
  void Offsets() {
    if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    const int kind = Below(4);
    if (kind == 3 && g92X_ == 0.0 && g92Y_ == 0.0) {
      ZeroZWhereTheToolStands();
      return;
    }
    // Where the tool's point goes: 0, as a program zeroing there writes, or anywhere.
    auto newCoordinate = [this](double now) {
      return Chance(0.5) ? 0.0 : now + Mm(Uniform(-30.0, 30.0));
    };
    std::vector<std::string> words;
    if (kind == 0) {
      words.push_back("G92");
      const double x = Word(words, 'X', newCoordinate(x_));
      const double y = Word(words, 'Y', newCoordinate(y_));
      g92X_ += x_ - x;
      g92Y_ += y_ - y;
      x_ = x;
      y_ = y;
      g92Own_ = true;
      storedX_ = g92X_;
      storedY_ = g92Y_;
    } else if (kind == 1) {
      words.push_back("G52");
      const double x = Word(words, 'X', Mm(Uniform(-30.0, 30.0)));
      const double y = Word(words, 'Y', Mm(Uniform(-30.0, 30.0)));
      x_ += g92X_ - x;
      y_ += g92Y_ - y;
      g92X_ = x;
      g92Y_ = y;
      g92Own_ = true;
      storedX_ = g92X_;
      storedY_ = g92Y_;
    } else {
      words = {"G10", "L20", Chance(0.5) ? "P0" : "P1"};
      const double x = Word(words, 'X', newCoordinate(x_));
      const double y = Word(words, 'Y', newCoordinate(y_));
      workX_ += x_ - x;
      workY_ += y_ - y;
      x_ = x;
      y_ = y;
    }
    Emit(words);
    WorkUnderTheOffset();
    const int end = Below(10);
    if (kind == 2) {
      if (end < 6) {
        // Back to the work system's offset as the program started.
        std::vector<std::string> back{"G10", "L20", "P0"};
        const double x = Word(back, 'X', x_ + workX_);
        const double y = Word(back, 'Y', y_ + workY_);
        workX_ += x_ - x;
        workY_ += y_ - y;
        x_ = x;
        y_ = y;
        Emit(back);
      }
    } else if (end < 4) {
      Emit({"G92.1"});
      x_ += g92X_;
      y_ += g92Y_;
      g92X_ = g92Y_ = storedX_ = storedY_ = 0.0;
    } else if (end < 6 && kind == 1) {
      Emit({"G52", "X0", "Y0"});
      x_ += g92X_;
      y_ += g92Y_;
      g92X_ = g92Y_ = storedX_ = storedY_ = 0.0;
    } else if (end < 8 && g92Own_) {
      Emit({"G92.2"});
      x_ += g92X_;
      y_ += g92Y_;
      g92X_ = g92Y_ = 0.0;
      WorkUnderTheOffset();
      Emit({"G92.3"});
      x_ -= storedX_;
      y_ -= storedY_;
      g92X_ = storedX_;
      g92Y_ = storedY_;
    }
  }

  void WorkUnderTheOffset() {
    const int kind = Below(3);
    if (kind == 0) {
      Cuts();
    } else if (kind == 1) {
      ArcsByCentre();
    } else {
      Drilling();
    }
  }

  // "G92 Z0" at the safe height, cuts as deep under it as they were, then G92.1.
  void ZeroZWhereTheToolStands() {
    const double top = z_;
    Emit({"G92", "Z0"});
    g92Own_ = true;
    Linear(true, RandomX(), RandomY(), std::nullopt);
    Linear(false, std::nullopt, std::nullopt, CutDepth() - top);
    const int moves = 1 + Below(4);
    for (int k = 0; k < moves; ++k) Linear(false, RandomX(), RandomY(), std::nullopt);
    Linear(true, std::nullopt, std::nullopt, 0.0);
    Emit({"G92.1"});
    z_ += top;
    storedX_ = storedY_ = 0.0;
  }

  // Arcs whose end lies a few units of the last decimal from their start, ahead of it (a
  // short arc) or behind it (nearly a full circle), as CAM posts write them.
  void ArcsNearTheirStart() {
    if (z_ >= 0.0) Plunge();
    const int arcs = 1 + Below(3);
    for (int k = 0; k < arcs; ++k) {
      const double radius = ArcRadius();
      const double gap = std::pow(10.0, -decimals_) * (1 + Below(5));
      const double sweep = Chance(0.5) ? gap / radius : kTwoPi - gap / radius;
      ArcByCentre(radius, sweep, false, MaybeHelix(0.2), 1);
      if (Chance(0.3)) Linear(false, RandomX(), RandomY(), std::nullopt);
    }
  }

  // One number on a line after the header written with an exponent, which LinuxCNC and grbl
  // both stop on (E is a word of its own to them): "X12.5" as "X12.5E0". Only on the lines
  // before the first O-word (after its block number, if any): one in a branch not taken, or a
  // subroutine never called, is never read, and rs274 runs the program.
  void WriteAnExponent() {
    std::vector<std::size_t> numbers;  // where each X word's number ends, after the header
    std::size_t lineStart = out_.find('\n') + 1;
    while (lineStart < out_.size()) {
      const std::size_t lineEnd = out_.find('\n', lineStart);
      const std::string_view line(out_.data() + lineStart, lineEnd - lineStart);
      // The line's first word after its block number, if any.
      std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string_view::npos && (line[first] == 'n' || line[first] == 'N')) {
        first = line.find_first_not_of("0123456789 \t", first + 1);
      }
      if (first != std::string_view::npos && (line[first] == 'o' || line[first] == 'O')) break;
      const std::size_t words = line.find_first_of("(;");
      for (std::size_t k = 0; k < line.size() && k < words; ++k) {
        if (line[k] != 'X' && line[k] != 'x') continue;
        std::size_t end = k + 1;
        bool digits = false;  // "X-[...]" is an expression's sign, no number
        while (end < line.size() && (std::isdigit(static_cast<unsigned char>(line[end])) ||
                                     line[end] == '.' || line[end] == '-')) {
          digits |= std::isdigit(static_cast<unsigned char>(line[end])) != 0;
          ++end;
        }
        if (digits && (end == line.size() || line[end] != '[')) numbers.push_back(lineStart + end);
      }
      lineStart = lineEnd + 1;
    }
    if (numbers.empty()) return;
    const std::size_t at =
        numbers[static_cast<std::size_t>(Below(static_cast<int>(numbers.size())))];
    out_.insert(at, letterCase_ == LetterCase::kLower ? "e0" : "E0");
  }

  void ToolChange() {
    if (z_ < safeZ_ && motion_ != -1) Linear(true, std::nullopt, std::nullopt, safeZ_);
    if (Chance(0.5)) Emit({"M5"});
    const int kind = Below(3);
    if (kind == 0) {
      Emit({"T1", "M6"});
    } else if (kind == 1) {
      Emit({"M6", "T1"});
    } else {
      Emit({"T1"});
      Emit({"M6"});
    }
    if (Chance(0.5)) Emit({"G43", "H1"});
    if (Chance(0.5)) Emit({"M3", "S" + std::to_string(1000 * (5 + Below(20)))});
  }

  void Miscellaneous() {
    const int kind = Below(9);
    switch (kind) {
      case 0:
        Emit({"G4", "P" + Number(0.5)});
        break;
      case 1:
        Emit({Chance(0.5) ? "M8" : "M9"});
        break;
      case 2:
        Emit({"S" + std::to_string(1000 * (5 + Below(20)))});
        break;
      case 3:
        Emit({"G64", "P" + Number(Mm(0.01))});
        break;
      case 4:
        Emit({"G61"});
        break;
      case 5:
        CommentLine();
        break;
      case 6:
        out_ += '\n';
        break;
      case 7:
        feed_ = Mm(Uniform(100.0, 2000.0));
        Emit({"F" + Number(std::round(feed_))});
        feedSet_ = true;
        break;
      default:
        Emit({"M1"});
        break;
    }
  }

  // A dwell on a line with axis words: rs274 moves them in the motion mode in force.
  void DwellWithAxisWords() {
    if (motion_ != 0 && motion_ != 1) return;
    std::vector<std::string> words{"G4", "P" + Number(0.25)};
    if (Chance(0.5)) {
      AxisWord(words, 0, RandomX());
    } else {
      AxisWord(words, 1, RandomY());
    }
    if (motion_ == 1) FeedWord(words);
    Emit(words);
  }

  // LinuxCNC's language. Every value written so is one rs274 works out to the very double
  // the number as written reads as, so that the program's path is the one the writer
  // follows: no rounding comes in.

  // `text`, a number as written, as a parameter or an expression of the same value.
  std::string Computed(const std::string& text) {
    const bool negative = text.starts_with('-');
    const std::string plus = spaced_ ? " + " : "+";
    switch (Below(8)) {
      case 0:
        return "[" + text + "]";
      case 1:
        return "[0" + plus + text + "]";
      case 2:  // a sign before a bracket
        return "-[" + (negative ? text.substr(1) : "-" + text) + "]";
      case 3: {
        // The digits over a power of ten: both exact, so their quotient is the double
        // nearest the number, as reading it gives.
        std::string digits = negative ? text.substr(1) : text;
        const std::size_t point = digits.find('.');
        const std::size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
        if (point != std::string::npos) digits.erase(point, 1);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.empty()) digits = "0";
        return std::string("[") + (negative ? "-" : "") + digits + "/1" +
               std::string(decimals, '0') + "]";
      }
      case 4:
        return negative ? "[" + text + " * 1]" : "[ABS[" + text + "]]";
      default:
        return Holding(text);
    }
  }

  // A parameter holding `text`: one set before that holds it, or a new one, set on the
  // line before the one that reads it. Named locals only where they are set, as a
  // subroutine sees none of its caller's.
  std::string Holding(const std::string& text) {
    // A subroutine reads only what it sets itself: a parameter of the caller may hold
    // another value by the time of a later call.
    if (!inSubroutine_) {
      for (const auto& [parameter, held] : holding_) {
        if (held == text && Chance(0.7)) {
          readOnLine_.push_back(parameter);
          return parameter;
        }
      }
    }
    const int kind = Below(3);
    const int n = nextParameter_++;
    std::string parameter = kind == 0   ? "#" + std::to_string(n)
                            : kind == 1 ? "#<_g" + std::to_string(n) + ">"
                                        : "#<v" + std::to_string(n) + ">";
    assignments_.push_back(parameter + (spaced_ ? " = " : "=") + text);
    // One set in a subroutine holds its value only once the subroutine ran, which the
    // lines after its definition may come before.
    if (kind != 2 && !inSubroutine_) {
      holding_[parameter] = text;
      readOnLine_.push_back(parameter);
    }
    return parameter;
  }

  // A label for an O-word: numbered or named.
  std::string Label() {
    const int n = nextLabel_++;
    return Chance(0.5) ? "o" + std::to_string(n) : "o<l" + std::to_string(n) + ">";
  }

  // Emits an O-word statement (or an assignment) as its own line; no code waiting for the
  // next line may go on it.
  void Statement(const std::string& text) {
    std::vector<std::string> pending = std::move(pending_);
    pending_.clear();
    Emit({text});
    pending_ = std::move(pending);
  }

  // Codes waiting for the next line go on a line of their own, before a loop or a branch
  // could run them more than once, or never.
  void FlushPending() {
    if (!pending_.empty()) Emit({});
  }

  // A pocket's outline cut in passes, a loop stepping down: a while loop, a repeat, or a
  // do-while; now and then a full circle at each pass.
  void PassesInALoop() {
    if (!language_) return Cuts();
    FlushPending();
    if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
    const double x0 = ValueOf(Number(RandomX()));
    const double y0 = ValueOf(Number(RandomY()));
    Linear(true, x0, y0, std::nullopt);
    const int passes = 2 + Below(3);
    const std::string stepText = Number(Mm(Uniform(0.2, 1.0)));
    const double step = ValueOf(stepText);
    const std::string label = Label();
    const std::string pass = "#<p" + std::to_string(nextLabel_) + ">";
    const std::string count = std::to_string(passes);
    Statement(pass + "=0");
    const int kind = Below(3);
    if (kind == 0) Statement(label + " while [" + pass + " LT " + count + "]");
    if (kind == 1) Statement(label + " repeat [" + count + "]");
    if (kind == 2) Statement(label + " do");
    ++repeatedDepth_;
    Statement(pass + "=[" + pass + "+1]");
    std::vector<std::string> plunge;
    MotionWord(plunge, 1);
    plunge.push_back("Z[-" + pass + "*" + stepText + "]");
    FeedWord(plunge);
    Emit(plunge);
    const double x1 = RandomX();
    const double y1 = RandomY();
    const bool circle = Chance(0.3);
    if (circle) {
      std::vector<std::string> words;
      MotionWord(words, Chance(0.5) ? 2 : 3);
      Word(words, 'I', Mm(Uniform(1.0, 5.0)));
      Word(words, 'J', 0.0);
      Emit(words);
    }
    Linear(false, x1, std::nullopt, std::nullopt);
    Linear(false, std::nullopt, y1, std::nullopt);
    Linear(false, x0, std::nullopt, std::nullopt);
    Linear(false, std::nullopt, y0, std::nullopt);
    --repeatedDepth_;
    if (kind == 0) Statement(label + " endwhile");
    if (kind == 1) Statement(label + " endrepeat");
    if (kind == 2) Statement(label + " while [" + pass + " LT " + count + "]");
    // rs274 works out the last depth as the writer does here.
    z_ = -(static_cast<double>(passes) * step);
    x_ = x0;
    y_ = y0;
    motion_ = 1;
  }

  // A row of cuts by increments inside a repeat, as a hand-written program steps along.
  void StepsInARepeat() {
    if (!language_) return Cuts();
    FlushPending();
    if (z_ >= 0.0 || Chance(0.3)) Plunge();
    const int turns = 2 + Below(4);
    const std::string dxText = Number(Mm(Uniform(-8.0, 8.0)));
    const std::string dyText = Number(Mm(Uniform(-8.0, 8.0)));
    const std::string label = Label();
    Statement(label + " repeat [" + std::to_string(turns) + "]");
    ++repeatedDepth_;
    Emit({"G91"});
    std::vector<std::string> words;
    MotionWord(words, 1);
    words.push_back("X" + (Chance(0.5) ? "[" + dxText + "]" : dxText));
    words.push_back("Y" + dyText);
    FeedWord(words);
    Emit(words);
    Emit({"G90"});
    --repeatedDepth_;
    Statement(label + " endrepeat");
    // rs274 adds the steps one turn at a time.
    for (int k = 0; k < turns; ++k) {
      x_ += ValueOf(dxText);
      y_ += ValueOf(dyText);
    }
  }

  // Slots cut by a subroutine called with their place, depth and length, defined where it
  // is first needed or after the program's end; one subroutine returns the depth.
  void SlotsBySubroutine() {
    if (!language_) return Cuts();
    FlushPending();
    if (slot_.empty()) DefineSlot();
    const int calls = 1 + Below(3);
    for (int k = 0; k < calls; ++k) {
      if (z_ < safeZ_) Linear(true, std::nullopt, std::nullopt, safeZ_);
      const std::string x = Number(RandomX());
      const std::string y = Number(RandomY());
      std::string depth = Number(CutDepth());
      const std::string length = Number(Mm(Uniform(1.0, 20.0)));
      if (Chance(0.3)) {
        // The depth as a subroutine's returned value: 1.5 times the number it is given.
        Statement(depthBy_ + " call [" + Number(ValueOf(depth) / 1.5) + "]");
        depth = "#<_value>";
      }
      Statement(slot_ + " call [" + x + "] [" + y + "] [" + depth + "] [" + length + "]");
      x_ = ValueOf(x) + ValueOf(length);
      y_ = ValueOf(y);
      z_ = safeZ_;
      motion_ = 0;
      feedSet_ = true;
    }
  }

  void DefineSlot() {
    slot_ = Chance(0.5) ? "o<slot" + std::to_string(nextLabel_++) + ">"
                        : "o" + std::to_string(nextLabel_++);
    depthBy_ = "o<half" + std::to_string(nextLabel_++) + ">";
    // Written apart, to be placed before the first call or after the end.
    std::string program = std::move(out_);
    out_.clear();
    inSubroutine_ = true;
    ++repeatedDepth_;
    Statement(slot_ + " sub");
    Emit({"G0", "X#1", "Y#2"});
    Emit({"G1", "Z#3", "F" + Number(std::round(feed_))});
    Emit({"G1", "X[#1" + std::string(spaced_ ? " + " : "+") + "#4]"});
    std::vector<std::string> up{"G0"};
    Word(up, 'Z', safeZ_);
    Emit(up);
    Statement(slot_ + " endsub");
    Statement(depthBy_ + " sub");
    Statement(depthBy_ + " return [#1 * 1.5]");
    Statement(depthBy_ + " endsub");
    --repeatedDepth_;
    inSubroutine_ = false;
    std::string definition = std::move(out_);
    out_ = std::move(program);
    if (Chance(0.5)) {
      out_ += definition;
    } else {
      afterTheEnd_ += definition;
    }
  }

  // An if, elseif or else choosing the cuts: the branch rs274 takes is followed, the others
  // are written as plain moves and passed over.
  void BranchOnACondition() {
    if (!language_) return Cuts();
    FlushPending();
    if (z_ >= 0.0 || Chance(0.3)) Plunge();
    const int value = Below(4);
    const std::string chooser = "#<c" + std::to_string(nextLabel_) + ">";
    Statement(chooser + "=" + std::to_string(value));
    const std::string label = Label();
    const int branches = 2 + Below(2);  // if and else, or if, elseif and else
    const int taken = value == 0 ? 0 : (branches == 3 && value == 1 ? 1 : branches - 1);
    for (int branch = 0; branch < branches; ++branch) {
      if (branch == 0) Statement(label + " if [" + chooser + " EQ 0]");
      if (branch == 1 && branches == 3) Statement(label + " elseif [" + chooser + " EQ 1]");
      if (branch == branches - 1) Statement(label + " else");
      if (branch == taken) {
        Cutting();
        continue;
      }
      // Passed over: nothing of it runs, nor sets a parameter.
      const double x = x_, y = y_, z = z_;
      const int motion = motion_;
      const bool feedSet = feedSet_;
      const double rate = computedRate_;
      computedRate_ = 0.0;
      Cutting();
      computedRate_ = rate;
      x_ = x;
      y_ = y;
      z_ = z;
      motion_ = motion;
      feedSet_ = feedSet;
    }
    Statement(label + " endif");
  }

  // Cuts at the depth the tool is at.
  void Cutting() {
    const int moves = 1 + Below(3);
    for (int k = 0; k < moves; ++k) {
      if (Chance(0.5)) {
        Linear(false, RandomX(), std::nullopt, std::nullopt);
      } else {
        Linear(false, RandomX(), RandomY(), std::nullopt);
      }
    }
  }

  std::mt19937_64 random_;
  std::string out_;
  std::vector<std::string> pending_;  // words for the front of the next line

  // The program's style.
  bool inch_ = false;
  double unit_ = 1.0;  // one millimetre in the program's units
  int decimals_ = kMillimetreDecimals;
  DigitStyle digits_ = DigitStyle::kFixed;
  bool leadingZero_ = true;
  bool spaced_ = true;  // blanks between words
  LetterCase letterCase_ = LetterCase::kUpper;
  bool numbered_ = false;
  bool numberEveryLine_ = true;
  long blockNumber_ = 10;
  long blockStep_ = 10;
  double commentRate_ = 0.0;  // chance of a comment after a line's words
  bool percent_ = false;
  double left_ = 0.0, bottom_ = 0.0, width_ = 100.0, height_ = 100.0;  // the work, program units
  double safeZ_ = 5.0;
  double feed_ = 500.0;

  // What rs274 holds.
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
  // The offsets set since the program started: the G92 offset (which G52 sets too), what
  // G92.3 restores, and the work system's move by G10 L20. Z is shifted only while
  // ZeroZWhereTheToolStands works.
  double g92X_ = 0.0, g92Y_ = 0.0;
  double storedX_ = 0.0, storedY_ = 0.0;
  double workX_ = 0.0, workY_ = 0.0;
  bool g92Own_ = false;  // a G92 or G52 was written: G92.1 and G92.2 have one to take off
  bool incremental_ = false;
  bool absoluteCentres_ = false;
  int plane_ = 17;
  int motion_ = -1;  // the G code of the motion mode in force; -1 none yet
  bool feedSet_ = false;
  bool retractToR_ = true;      // G99, rs274's mode at the start
  bool retractStated_ = false;  // G98 or G99 was written

  // LinuxCNC's language.
  bool language_ = false;
  double computedRate_ = 0.0;                   // chance of a value worked out
  std::vector<std::string> assignments_;        // set on a line of their own first
  std::map<std::string, std::string> holding_;  // numbered and global parameters set
  std::vector<std::string> readOnLine_;         // of those, read by the line being made
  int nextParameter_ = 100;
  int nextLabel_ = 100;
  int repeatedDepth_ = 0;  // in a loop or a subroutine: lines that run more than once
  bool inSubroutine_ = false;
  std::string slot_;         // the slot subroutine's label, once defined
  std::string depthBy_;      // the one that returns a depth
  std::string afterTheEnd_;  // definitions kept after M2 or M30
};

}  // namespace

std::string RandomProgram(std::uint64_t seed) { return ProgramWriter(seed).Write(); }

bool HoldsAnExponent(std::string_view program) {
  bool comment = false;
  for (std::size_t k = 1; k + 1 < program.size(); ++k) {
    const char c = program[k];
    if (c == '(' || c == ';') comment = true;
    if (c == ')' || c == '\n') comment = false;
    const bool digitBefore =
        std::isdigit(static_cast<unsigned char>(program[k - 1])) != 0 || program[k - 1] == '.';
    if (!comment && (c == 'E' || c == 'e') && digitBefore &&
        (std::isdigit(static_cast<unsigned char>(program[k + 1])) || program[k + 1] == '-')) {
      return true;
    }
  }
  return false;
}

}  // namespace orvane::testing
