#include "job/Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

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

// One line of the file: its key with the "=", and the field it holds (exactly one of
// the kinds is set).
struct SettingKey {
  std::string_view prefix;
  std::string JobSettings::*text = nullptr;
  std::int32_t JobSettings::*integer = nullptr;
  double JobSettings::*number = nullptr;
  std::int32_t (*stored)(const JobSettings&) = nullptr;  // a choice: its integer
  void (*readStored)(JobSettings&, std::int32_t) = nullptr;
};

template <auto Member>
constexpr SettingKey ChoiceKey(std::string_view prefix) {
  return {prefix, nullptr, nullptr, nullptr, &StoredOf<Member>, &ReadStored<Member>};
}

// In the order in which a line is compared and in which the file is written: the twelve
// original lines, then the later ones.
const std::array<SettingKey, 23> kKeys = {{
    {"PDIR=", &JobSettings::lastDir},
    {"XSEL=", nullptr, &JobSettings::xSel},
    {"YSEL=", nullptr, &JobSettings::ySel},
    {"XSTR=", nullptr, nullptr, &JobSettings::xStart},
    {"YSTR=", nullptr, nullptr, &JobSettings::yStart},
    {"XEND=", nullptr, nullptr, &JobSettings::xEnd},
    {"YEND=", nullptr, nullptr, &JobSettings::yEnd},
    {"XOFF=", nullptr, nullptr, &JobSettings::xOffset},
    {"YOFF=", nullptr, nullptr, &JobSettings::yOffset},
    {"PCLR=", nullptr, nullptr, &JobSettings::probeClearance},
    {"PCAL=", nullptr, nullptr, &JobSettings::probeCalibration},
    ChoiceKey<&JobSettings::autoRun>("ARUN="),
    // Lines added after the first twelve, which older readers skip.
    ChoiceKey<&JobSettings::reading>("MODL="),
    ChoiceKey<&JobSettings::controller>("CTRL="),
    {"PDEP=", nullptr, nullptr, &JobSettings::probeDepth},
    {"PFED=", nullptr, nullptr, &JobSettings::probeFeed},
    ChoiceKey<&JobSettings::probeUnits>("PUNT="),
    ChoiceKey<&JobSettings::splitRule>("SPLT="),
    ChoiceKey<&JobSettings::heightMapShown>("HMAP="),
    ChoiceKey<&JobSettings::heightExaggeration>("HEXG="),
    ChoiceKey<&JobSettings::pathByHeight>("HCOL="),
    ChoiceKey<&JobSettings::sizesUnits>("SUNT="),
    ChoiceKey<&JobSettings::machineRetract>("RETR="),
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

// Applies one line; returns the layout version when the line is the version line.
std::optional<std::int32_t> ApplyLine(JobSettings& job, std::string_view line) {
  if (StartsWithIgnoringCase(line, kVersionPrefix)) {
    return ParseInteger(line.substr(kVersionPrefix.size()));
  }
  for (const SettingKey& key : kKeys) {
    if (!StartsWithIgnoringCase(line, key.prefix)) continue;
    std::string_view value = line.substr(key.prefix.size());
    if (key.text != nullptr) {
      job.*key.text = std::string(WithoutLineEnd(value));
    } else if (key.integer != nullptr) {
      job.*key.integer = ParseInteger(value);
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
  std::string line;
  while (reader->ReadLine(line)) {
    if (auto stated = ApplyLine(job, line)) version = *stated;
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
    } else if (key.integer != nullptr) {
      AppendInteger(text, job.*key.integer);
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
