#include "probing/MapRecord.h"

#include <algorithm>

#include "text/FileSystem.h"
#include "text/Number.h"
#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

constexpr int kRecordDecimals = 4;  // as the probing programs and SETTINGS.SAV write numbers

bool IsKeyCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool IsKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

std::string LineText(std::size_t line) { return "line " + std::to_string(line); }

}  // namespace

std::optional<std::string_view> MapRecord::Get(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (entry.key == key) return std::string_view(entry.value);
  }
  return std::nullopt;
}

std::optional<std::vector<double>> MapRecord::Numbers(std::string_view key,
                                                      std::size_t count) const {
  const std::optional<std::string_view> value = Get(key);
  if (!value) return std::nullopt;
  return ParseNumberList(*value, count);
}

std::optional<double> MapRecord::Number(std::string_view key) const {
  const std::optional<std::vector<double>> values = Numbers(key, 1);
  if (!values) return std::nullopt;
  return values->front();
}

void MapRecord::Set(std::string_view key, std::string_view value) {
  std::string text(value);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.value = std::move(text);
      return;
    }
  }
  entries_.push_back({std::string(key), std::move(text)});
}

void MapRecord::Remove(std::string_view key) {
  std::erase_if(entries_, [key](const Entry& entry) { return entry.key == key; });
}

void MapRecord::SetNumbers(std::string_view key, std::initializer_list<double> values) {
  std::string text;
  for (double value : values) {
    if (!text.empty()) text += ',';
    AppendFixed(text, value, kRecordDecimals);
  }
  Set(key, text);
}

std::string FormatMapRecord(const MapRecord& record) {
  std::string text(kMapRecordVersionKey);
  text += '=';
  AppendInteger(text, kMapRecordVersion);
  text += '\n';
  for (const MapRecord::Entry& entry : record.entries()) {
    text += entry.key;
    text += '=';
    text += entry.value;
    text += '\n';
  }
  return text;
}

std::optional<MapRecord> ParseMapRecord(std::string_view text, std::string& error) {
  MapRecord record;
  bool versionSeen = false;
  std::vector<std::string> keys;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    if (equals == std::string_view::npos || !IsKey(key)) {
      error = LineText(lineNumber) + ": \"" + std::string(line) +
              "\" is not a key=value line (a key is lower-case letters, digits and -)";
      return std::nullopt;
    }
    const std::string_view value = line.substr(equals + 1);
    if (!versionSeen) {
      if (key != kMapRecordVersionKey) {
        error = LineText(lineNumber) + ": the record's first line must be " +
                std::string(kMapRecordVersionKey) + "=VERSION, not \"" + std::string(line) + "\"";
        return std::nullopt;
      }
      const std::optional<double> version = ParseWholeNumber(value);
      if (!version || *version < 1 || *version != static_cast<std::int32_t>(*version)) {
        error = LineText(lineNumber) + ": \"" + std::string(value) + "\" is no version number";
        return std::nullopt;
      }
      if (*version > kMapRecordVersion) {
        error = "version " + std::string(value) + " was written by a later Orvane, which " +
                "records the map in a way this one does not read (it reads version " +
                std::to_string(kMapRecordVersion) + ")";
        return std::nullopt;
      }
      versionSeen = true;
      continue;
    }
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      error = LineText(lineNumber) + ": " + std::string(key) + " is given twice";
      return std::nullopt;
    }
    keys.emplace_back(key);
    record.Set(key, value);
  }
  if (!versionSeen) {
    error = "the file is empty: no " + std::string(kMapRecordVersionKey) + "= line";
    return std::nullopt;
  }
  return record;
}

MapRecordFile ReadMapRecord(const std::string& path) {
  MapRecordFile file;
  std::error_code error;
  const std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) {
    // No record is not an error: the map was made elsewhere, or before records were kept.
    if (error == std::errc::no_such_file_or_directory) return file;
    file.found = true;
    file.error = DescribeFileError(path, error);
    return file;
  }
  file.found = true;
  std::string problem;
  file.record = ParseMapRecord(*text, problem);
  if (!file.record) file.error = path + ": " + problem;
  return file;
}

bool WriteMapRecord(const std::string& path, const MapRecord& record, std::error_code& error) {
  OutputFile output;
  if (output.Open(path)) {
    output.Write(FormatMapRecord(record));
    if (output.Commit()) return true;
  }
  error = output.error();
  return false;
}

}  // namespace orvane
