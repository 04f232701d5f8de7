#include "job/Settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "job/PointCountLines.h"
#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

// Reading and writing one of the typed choices as the integer the file holds.
template <auto Member>
std::int32_t StoredOf(const JobSettings& job) {
  return (job.*Member).stored();
}
template <auto Member>
void ReadStored(JobSettings& job, std::int32_t value) {
  using Setting = std::remove_cvref_t<decltype(job.*Member)>;
  job.*Member = Setting::FromStored(value);
}

// The point counts' lines, as the file held them, decoded once every line is read.
struct PointLines {
  StoredPointCount x;
  StoredPointCount y;
};

template <std::optional<std::int32_t> StoredPointCount::*Line, StoredPointCount PointLines::*Axis>
std::optional<std::int32_t>& PointLineOf(PointLines& lines) {
  return (lines.*Axis).*Line;
}
template <std::int32_t JobSettings::*Count>
std::int32_t PointEntryOf(const JobSettings& job) {
  return PointListEntry(job.*Count);
}
template <std::int32_t JobSettings::*Count>
std::int32_t PointCountOf(const JobSettings& job) {
  return job.*Count;
}

// One line of the file: its key with the "=", and the field it holds: text, a number,
// or an integer (`stored` writes it; a choice reads it with `readStored`, a point
// count's line into `pointLine`, decoded once the file is read).
struct SettingKey {
  std::string_view prefix;
  std::string JobSettings::*text = nullptr;
  double JobSettings::*number = nullptr;
  std::int32_t (*stored)(const JobSettings&) = nullptr;
  void (*readStored)(JobSettings&, std::int32_t) = nullptr;
  std::optional<std::int32_t>& (*pointLine)(PointLines&) = nullptr;
};

template <auto Member>
constexpr SettingKey ChoiceKey(std::string_view prefix) {
  return {prefix, nullptr, nullptr, &StoredOf<Member>, &ReadStored<Member>};
}

template <std::optional<std::int32_t> StoredPointCount::*Line, StoredPointCount PointLines::*Axis,
          std::int32_t (*Written)(const JobSettings&)>
constexpr SettingKey PointKey(std::string_view prefix) {
  return {prefix, nullptr, nullptr, Written, nullptr, &PointLineOf<Line, Axis>};
}

// In the order in which a line is compared and in which the file is written: the twelve
// original lines, then the later ones.
const std::array<SettingKey, 29> kKeys = {{
    {"PDIR=", &JobSettings::lastDir},
    PointKey<&StoredPointCount::entry, &PointLines::x, &PointEntryOf<&JobSettings::xPoints>>(
        "XSEL="),
    PointKey<&StoredPointCount::entry, &PointLines::y, &PointEntryOf<&JobSettings::yPoints>>(
        "YSEL="),
    {"XSTR=", nullptr, &JobSettings::xStart},
    {"YSTR=", nullptr, &JobSettings::yStart},
    {"XEND=", nullptr, &JobSettings::xEnd},
    {"YEND=", nullptr, &JobSettings::yEnd},
    {"XOFF=", nullptr, &JobSettings::xOffset},
    {"YOFF=", nullptr, &JobSettings::yOffset},
    {"PCLR=", nullptr, &JobSettings::probeClearance},
    {"PCAL=", nullptr, &JobSettings::probeCalibration},
    ChoiceKey<&JobSettings::autoRun>("ARUN="),
    // Lines added after the first twelve, which older readers skip.
    ChoiceKey<&JobSettings::reading>("MODL="),
    ChoiceKey<&JobSettings::controller>("CTRL="),
    {"PDEP=", nullptr, &JobSettings::probeDepth},
    {"PFED=", nullptr, &JobSettings::probeFeed},
    ChoiceKey<&JobSettings::probeUnits>("PUNT="),
    ChoiceKey<&JobSettings::splitRule>("SPLT="),
    ChoiceKey<&JobSettings::heightMapShown>("HMAP="),
    ChoiceKey<&JobSettings::heightExaggeration>("HEXG="),
    ChoiceKey<&JobSettings::pathByHeight>("HCOL="),
    PointKey<&StoredPointCount::exact, &PointLines::x, &PointCountOf<&JobSettings::xPoints>>(
        "XPTS="),
    PointKey<&StoredPointCount::exact, &PointLines::y, &PointCountOf<&JobSettings::yPoints>>(
        "YPTS="),
    ChoiceKey<&JobSettings::sizesUnits>("SUNT="),
    ChoiceKey<&JobSettings::machineRetract>("RETR="),
    {"SEEK=", nullptr, &JobSettings::seekFeed},
    {"LTCH=", nullptr, &JobSettings::latchDistance},
    ChoiceKey<&JobSettings::singleTouch>("TUCH="),
    {"RAPD=", nullptr, &JobSettings::rapidRate},
}};

// Sizes added after SUNT: a file that holds its sizes in inches but was written before
// one of these existed takes that size's inch default, not the millimetre one the job
// starts with.
struct LaterSize {
  std::string_view prefix;
  double JobSettings::*value;
  double DefaultSizes::*fallback;
};
constexpr std::array<LaterSize, 3> kLaterSizes = {{
    {"SEEK=", &JobSettings::seekFeed, &DefaultSizes::seekFeed},
    {"LTCH=", &JobSettings::latchDistance, &DefaultSizes::latch},
    {"RAPD=", &JobSettings::rapidRate, &DefaultSizes::rapidRate},
}};

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ToUpper(text[i]) != prefix[i]) return false;
  }
  return true;
}

std::string_view WithoutLineEnd(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

constexpr std::string_view kVersionPrefix = "SVER=";

// Applies one line; returns the layout version when the line is the version line. The
// key of a line applied is added to `seen`.
std::optional<std::int32_t> ApplyLine(JobSettings& job, PointLines& points, std::string_view line,
                                      std::vector<std::string_view>& seen) {
  if (StartsWithIgnoringCase(line, kVersionPrefix)) {
    return ParseInteger(line.substr(kVersionPrefix.size()));
  }
  for (const SettingKey& key : kKeys) {
    if (!StartsWithIgnoringCase(line, key.prefix)) continue;
    seen.push_back(key.prefix);
    std::string_view value = line.substr(key.prefix.size());
    if (key.text != nullptr) {
      job.*key.text = std::string(WithoutLineEnd(value));
    } else if (key.pointLine != nullptr) {
      key.pointLine(points) = ParseInteger(value);
    } else if (key.readStored != nullptr) {
      key.readStored(job, ParseInteger(value));
    } else {
      job.*key.number = ParseDecimal(value);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string SettingsPath(const JobSettings& job) {
  return JoinPath(job.programDir, kSettingsFileName);
}

SettingsLoad LoadSettings(JobSettings& job) {
  SettingsLoad load;
  auto reader = TextLineReader::Open(SettingsPath(job));
  if (!reader) return load;
  load.read = true;
  // A file without the sizes' units holds them in the units of the job that used them
  // last, which it does not say: they are not known.
  job.sizesUnits = std::nullopt;
  std::int32_t version = 1;
  PointLines points;
  std::string line;
  std::vector<std::string_view> seen;
  while (reader->ReadLine(line)) {
    if (auto stated = ApplyLine(job, points, line, seen)) version = *stated;
  }
  if (const std::optional<LengthUnits> units = job.sizesUnits.get()) {
    for (const LaterSize& size : kLaterSizes) {
      if (std::find(seen.begin(), seen.end(), size.prefix) != seen.end()) continue;
      if (job.*size.value == kMillimetreDefaults.*size.fallback) {
        job.*size.value = DefaultSizesFor(*units).*size.fallback;
      }
    }
  }
  for (auto [stored, count, axis] :
       {std::tuple{&points.x, &job.xPoints, 'X'}, std::tuple{&points.y, &job.yPoints, 'Y'}}) {
    const std::optional<DecodedPointCount> decoded = DecodePointCount(*stored, axis);
    if (!decoded) continue;
    *count = decoded->count;
    if (decoded->setAside.empty()) continue;
    load.pointCountsNote += load.pointCountsNote.empty() ? "SETTINGS.SAV: " : "; ";
    load.pointCountsNote += decoded->setAside;
  }
  if (version < kSettingsVersion) {
    // MODL=0 and SPLT=0 in such a file say only that nothing else was chosen then. A
    // line that spelled the default another way (MODL=5) is renewed too.
    const JobSettings defaults;
    load.readingDefaulted = job.reading.stored() != defaults.reading.stored();
    load.splitDefaulted = job.splitRule.stored() != defaults.splitRule.stored();
    job.reading = defaults.reading;
    job.splitRule = defaults.splitRule;
  }
  return load;
}

std::string DefaultsRenewedNote(const SettingsLoad& load) {
  if (!load.readingDefaulted && !load.splitDefaulted) return {};
  std::string note = "SETTINGS.SAV is from an older Orvane: now ";
  if (load.readingDefaulted) note += "reading programs as the controller does";
  if (load.readingDefaulted && load.splitDefaulted) note += " and ";
  if (load.splitDefaulted) note += "splitting feed moves where the surface changes plane";
  note += ", the safe defaults; the next save keeps the choice";
  return note;
}

std::string FormatSettings(const JobSettings& job) {
  std::string text;
  for (const SettingKey& key : kKeys) {
    text += key.prefix;
    if (key.text != nullptr) {
      text += job.*key.text;
    } else if (key.stored != nullptr) {
      AppendInteger(text, key.stored(job));
    } else {
      AppendFixed(text, job.*key.number, 4);
    }
    text += '\n';
  }
  text += kVersionPrefix;
  AppendInteger(text, kSettingsVersion);
  text += '\n';
  return text;
}

bool SaveSettings(const JobSettings& job, std::error_code* error) {
  OutputFile file;
  if (file.Open(SettingsPath(job))) {
    file.Write(FormatSettings(job));
    if (file.Commit()) return true;
  }
  if (error != nullptr) *error = file.error();
  return false;
}

}  // namespace orvane
