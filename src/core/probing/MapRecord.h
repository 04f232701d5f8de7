// scan.rec: how the probe map in scan.csv beside it was made, so that Run can read the
// map as it was probed (its units, grid, offsets and calibration) and refuse a job that
// has changed since. scan.csv itself stays as the controllers write it.
//
// Plain text, one "key=value" line each, the version line first:
//
//   orvane-map-record=1
//   units=mm
//   points=8,8
//   ...
//
// Whatever makes or changes a map sets its keys: Map (the map it will get), the grbl log
// import and re-probing (what they saw). A key set again replaces its value in place; a
// key this version does not know is kept as it stands when the record is rewritten, and
// read by nothing here. A key that would change how the heights are read must come with a
// new version, which this version refuses rather than misread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orvane {

inline constexpr std::string_view kMapRecordFileName = "scan.rec";
// The first line's key; its value is the layout's version.
inline constexpr std::string_view kMapRecordVersionKey = "orvane-map-record";
inline constexpr std::int32_t kMapRecordVersion = 1;

class MapRecord {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  // The value of `key`; nullopt when the record has none.
  std::optional<std::string_view> Get(std::string_view key) const;
  // `values` as one "a,b,c" value, each with four decimals, as the probing programs and
  // SETTINGS.SAV write numbers. nullopt when the key is missing or its value is not
  // `count` numbers.
  std::optional<std::vector<double>> Numbers(std::string_view key, std::size_t count) const;
  std::optional<double> Number(std::string_view key) const;

  // Replaces the value of `key` where it stands, or adds the key at the end. A key is
  // lower-case letters, digits and "-"; a value holds no line break (one given is made
  // a blank).
  void Set(std::string_view key, std::string_view value);
  void SetNumbers(std::string_view key, std::initializer_list<double> values);
  void SetNumber(std::string_view key, double value) { SetNumbers(key, {value}); }
  // Takes `key` out, when the record has it: a value that no longer holds.
  void Remove(std::string_view key);

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;  // in the file's order, the version line left out
};

// The record's text: the version line, then every entry.
std::string FormatMapRecord(const MapRecord& record);

// The record in `text`; nullopt, with what is wrong and the line it is on in `error`,
// when the text is no record of a version this program reads (no version line first, a
// newer version, a line without "=", a key given twice).
std::optional<MapRecord> ParseMapRecord(std::string_view text, std::string& error);

// The record at `path` (the program folder's scan.rec), as read.
struct MapRecordFile {
  bool found = false;               // scan.rec is there
  std::optional<MapRecord> record;  // read, when found and readable
  std::string error;                // found but not read: the path and why
};
MapRecordFile ReadMapRecord(const std::string& path);

// Writes `record` at `path`, replacing the earlier file only once the new one is
// complete. False, with the system's reason in `error`, when it cannot.
bool WriteMapRecord(const std::string& path, const MapRecord& record, std::error_code& error);

}  // namespace orvane
