// The map's record: its text, the keys later work adds kept, the records it refuses, and
// the check of a job against the map it describes.
#include "probing/MapRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "probing/RecordedMap.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Text is parsed into a MapRecord of keys and values, ReadRecordedMap turns the keys it knows into
// typed fields, and JobDifferences sets those against a job's settings. The tests follow that path
// from text to file to typed map to comparison. Refusals come back as an empty result plus a
// message, and the messages are compared word for word, so rewording one in the code means
// changing it here too.
TEST(MapRecordTest, KeysSetAgainKeepTheirPlaceAndKeysOfLaterWorkAreKept) {
  std::string error;
  // A record with a key this version does not know (a live probing run's, say).
  const std::optional<MapRecord> read = ParseMapRecord(
      "orvane-map-record=1\r\nunits=mm\r\nlive-port=/dev/ttyUSB0\r\narea=0,0,40,30\r\n", error);
  ASSERT_TRUE(read) << error;
  MapRecord record = *read;
  // SetNumbers writes each number with four decimals, so 40.5 becomes 40.5000. The key already
  // exists from the parsed text, so its value changes where it stands.
  record.SetNumbers("area", {0, 0, 40.5, 30});
  record.Set("grbl-run", "log lines 3 to 40");
  record.Set("sizes", "two\nlines");  // a line break would end the line
  // Keys come out in the order they were first seen: area stays fourth although it was set again,
  // and the new grbl-run and sizes follow in the order of their Set calls. The text read had CRLF
  // line ends, and what is written has LF alone.
  EXPECT_EQ(FormatMapRecord(record),
            "orvane-map-record=1\n"
            "units=mm\n"
            "live-port=/dev/ttyUSB0\n"
            "area=0.0000,0.0000,40.5000,30.0000\n"
            "grbl-run=log lines 3 to 40\n"
            "sizes=two lines\n");
  EXPECT_EQ(record.Get("live-port"), "/dev/ttyUSB0");
  EXPECT_EQ(record.Get("missing"), std::nullopt);
  EXPECT_EQ(record.Numbers("area", 4), (std::vector<double>{0, 0, 40.5, 30}));
  // The count asked for must match exactly: area holds four numbers, so asking for two gives
  // nothing, not the first two.
  EXPECT_EQ(record.Numbers("area", 2), std::nullopt);
  // What it writes it reads back the same.
  const std::optional<MapRecord> again = ParseMapRecord(FormatMapRecord(record), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(FormatMapRecord(*again), FormatMapRecord(record));
}

TEST(MapRecordTest, RefusesWhatIsNoRecordOfThisVersion) {
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"empty", "", "the file is empty: no orvane-map-record= line"},
      {"no version line first", "units=mm\norvane-map-record=1\n",
       "line 1: the record's first line must be orvane-map-record=VERSION, not \"units=mm\""},
      {"a later version", "orvane-map-record=2\nunits=mm\n",
       "version 2 was written by a later Orvane, which records the map in a way this one does "
       "not read (it reads version 1)"},
      {"no version number", "orvane-map-record=one\n", "line 1: \"one\" is no version number"},
      {"a line without =", "orvane-map-record=1\nunits mm\n",
       "line 2: \"units mm\" is not a key=value line (a key is lower-case letters, digits and -)"},
      {"a key of other characters", "orvane-map-record=1\nUnits=mm\n",
       "line 2: \"Units=mm\" is not a key=value line (a key is lower-case letters, digits and -)"},
      {"a key given twice", "orvane-map-record=1\nunits=mm\n\nunits=inch\n",
       "line 4: units is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so a message left by one case can't satisfy the next.
    std::string error;
    EXPECT_FALSE(ParseMapRecord(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

// One path goes through four states in turn: absent, written, of a later version, and a folder.
// Each step builds on what the step before left on disk, so their order matters.
TEST(MapRecordTest, TheFileBesideScanCsv) {
  TempDir dir;
  // None: not an error, the map was made elsewhere.
  MapRecordFile none = ReadMapRecord(dir.File(kMapRecordFileName));
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.error.empty());

  MapRecord record;
  record.Set("units", "inch");
  std::error_code error;
  ASSERT_TRUE(WriteMapRecord(dir.File(kMapRecordFileName), record, error)) << error.message();
  // Only units was set; the version line is put first by the writing. Reading through the literal
  // name also pins the value of kMapRecordFileName.
  EXPECT_EQ(ReadFileBytes(dir.File("scan.rec")), "orvane-map-record=1\nunits=inch\n");
  MapRecordFile read = ReadMapRecord(dir.File(kMapRecordFileName));
  ASSERT_TRUE(read.record) << read.error;
  EXPECT_EQ(read.record->Get("units"), "inch");

  WriteFileBytes(dir.File("scan.rec"), "orvane-map-record=9\n");
  MapRecordFile newer = ReadMapRecord(dir.File(kMapRecordFileName));
  // found is true with no record: that is how a file that is there but can't be read differs from
  // the absent one above, where found is false and error is empty.
  EXPECT_TRUE(newer.found);
  EXPECT_FALSE(newer.record);
  EXPECT_TRUE(newer.error.starts_with(dir.File("scan.rec") + ": version 9 was written by a later"))
      << newer.error;

  // The file must go first, since a directory can't be created where a file already has that name.
  std::filesystem::remove(dir.File("scan.rec"));
  std::filesystem::create_directory(dir.File("scan.rec"));
  MapRecordFile folder = ReadMapRecord(dir.File(kMapRecordFileName));
  EXPECT_TRUE(folder.found);
  EXPECT_EQ(folder.error, dir.File("scan.rec") + ": Is a directory");
  EXPECT_FALSE(WriteMapRecord(dir.File(kMapRecordFileName), record, error));
}

// Two stages are kept apart here: each text must parse as a record, and only ReadRecordedMap may
// refuse its values. So points=400,4 is a good key=value line, yet 400 is over what a point count
// may be, and 1e999 is beyond the range of a double.
TEST(RecordedMapTest, KnownKeysReadAsTheirKindOrRefuse) {
  const struct {
    const char* name;
    const char* lines;  // after the version line
    const char* error;  // empty: read
  } cases[] = {
      {"every key Run reads",
       "units=inch\narea=0,0,1.5,1.2\npoints=8,4\nprobe-offset=0.1,0\ncalibration=0\n", ""},
      {"none of them", "written=2025-01-01T00:00:00Z\n", ""},
      {"other units", "units=furlong\n", "scan.rec: units=furlong is not mm or inch"},
      {"an area of three numbers", "area=0,0,40\n", "scan.rec: area=0,0,40 is not 4 numbers"},
      {"a point count not whole", "points=8.5,4\n",
       "scan.rec: points=8.5,4 is not two point counts"},
      {"too many points", "points=400,4\n", "scan.rec: points=400,4 is not two point counts"},
      {"a calibration of no number", "calibration=one\n",
       "scan.rec: calibration=one is not a number"},
      {"an infinite offset", "probe-offset=1e999,0\n",
       "scan.rec: probe-offset=1e999,0 is not 2 numbers"},
      {"how a G38.2 program probed", "controller=grbl\ntouch=single\nrepeat=first-point\n", ""},
      {"a touch of no kind", "controller=grbl\ntouch=twice\n",
       "scan.rec: touch=twice is not seek-then-touch or single"},
      {"a repeat of no kind", "controller=linuxcnc\nrepeat=last-point\n",
       "scan.rec: repeat=last-point is not first-point"},
      {"a repeat's touch of two numbers", "repeat-touch=0,0\n",
       "scan.rec: repeat-touch=0,0 is not 3 numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<MapRecord> record =
        ParseMapRecord(std::string("orvane-map-record=1\n") + c.lines, error);
    ASSERT_TRUE(record) << error;
    const std::optional<RecordedMap> map = ReadRecordedMap(*record, error);
    // An empty expected message stands for a successful read, so this one check covers both the
    // good and the refused cases.
    EXPECT_EQ(map.has_value(), std::string(c.error).empty());
    if (!map) {
      EXPECT_EQ(error, c.error);
    }
  }
}

// How the probing program probed, as the grbl import reads the log by it: an older
// Orvane's G38.2 record (no touch, no repeat) is one touch a point and no repeat; a record
// of no G38.2 controller says nothing, and the log's count of results tells.
TEST(RecordedMapTest, TheLayoutOfTheProbingProgram) {
  const struct {
    const char* name;
    const char* lines;
    // The first number is the touches at each point, 2 for seek-then-touch and 1 for single; the
    // flag tells whether the first point is probed again at the end.
    std::optional<ProbeLayout> layout;
    // The first and last cases differ only in the port key, and that alone turns this true.
    bool live;
  } cases[] = {
      {"Map's grbl program now", "controller=grbl\ntouch=seek-then-touch\nrepeat=first-point\n",
       ProbeLayout{2, true}, false},
      {"a single touch", "controller=linuxcnc\ntouch=single\nrepeat=first-point\n",
       ProbeLayout{1, true}, false},
      {"an earlier Orvane's G38.2 record", "controller=grbl\n", kSingleTouchNoRepeat, false},
      {"the probe cycle", "controller=cycle\n", std::nullopt, false},
      {"results imported without a record", "points=4,4\n", std::nullopt, false},
      {"a live run", "controller=grbl\ntouch=seek-then-touch\nrepeat=first-point\nport=/dev/x\n",
       ProbeLayout{2, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<MapRecord> record =
        ParseMapRecord(std::string("orvane-map-record=1\n") + c.lines, error);
    ASSERT_TRUE(record) << error;
    const std::optional<RecordedMap> map = ReadRecordedMap(*record, error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->layout, c.layout);
    EXPECT_EQ(map->probedLive, c.live);
  }
  // The first point's two touches go in, and come out again for results without them.
  MapRecord record;
  RecordRepeat(record, {1, 2, 0.25}, {1, 2, 0.2625});
  std::string error;
  std::optional<RecordedMap> map = ReadRecordedMap(record, error);
  // map is tested before its members, as reading through an empty optional would be undefined.
  ASSERT_TRUE(map && map->firstTouch && map->repeatTouch) << error;
  EXPECT_EQ(map->repeatTouch->z, 0.2625);
  EXPECT_EQ(record.Get("first-touch"), "1.0000,2.0000,0.2500");
  // Both touches must go together; the check below fails if either is left.
  ForgetRepeat(record);
  map = ReadRecordedMap(record, error);
  ASSERT_TRUE(map);
  EXPECT_FALSE(map->firstTouch || map->repeatTouch);
}

TEST(RecordedMapTest, AJobDiffersWhereItIsNotWrittenTheSame) {
  JobSettings mapped;
  mapped.xStart = 0;
  mapped.yStart = 0;
  mapped.xEnd = 40;
  mapped.yEnd = 30;
  mapped.xPoints = 8;
  mapped.yPoints = 4;
  mapped.xOffset = 1.5;
  mapped.yOffset = -2;
  mapped.probeCalibration = 0;
  std::string error;
  // The map side goes through the record's text and back, so the comparison meets values as a
  // stored record gives them, not the doubles in mapped.
  const std::optional<RecordedMap> map = ReadRecordedMap(
      RecordOfMap(mapped, {LengthUnits::kMillimetres, "grbl", "as set", "", "", ""}), error);
  ASSERT_TRUE(map) << error;
  const struct {
    const char* name;
    void (*change)(JobSettings&);
    // One entry stands for a whole group of settings: changing both xEnd and yEnd still gives a
    // single line for the area. The offset comes before the calibration.
    std::vector<std::string> differences;
  } cases[] = {
      {"the same job", [](JobSettings&) {}, {}},
      // Written with four decimals both: what rounds alike is alike, minus zero included.
      {"within the four decimals",
       [](JobSettings& j) {
         // 40.00004 is written as 40.0000, the same as the map's 40.
         j.xEnd = 40.00004;
         j.xStart = -0.0;
       },
       {}},
      {"another area",
       [](JobSettings& j) {
         j.xEnd = 1.5;
         j.yEnd = 1.2;
       },
       {"the probe area: X 0.0000 to 40.0000, Y 0.0000 to 30.0000 in scan.rec, X 0.0000 to "
        "1.5000, Y 0.0000 to 1.2000 in the job"}},
      {"other points",
       [](JobSettings& j) { j.xPoints = 4; },
       {"the points: 8 x 4 in scan.rec, 4 x 4 in the job"}},
      {"another offset and calibration",
       [](JobSettings& j) {
         j.yOffset = -2.5;
         j.probeCalibration = 1;
       },
       {"the probe offset: X 1.5000 Y -2.0000 in scan.rec, X 1.5000 Y -2.5000 in the job",
        "the calibration: 0.0000 in scan.rec, 1.0000 in the job"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so changes don't add up from case to case.
    JobSettings job = mapped;
    c.change(job);
    EXPECT_EQ(JobDifferences(*map, job), c.differences);
  }
  EXPECT_EQ(DisagreementText({"the points: 8 x 4 in scan.rec, 4 x 4 in the job"}),
            "the job is not the one the probe map was made for: the points: 8 x 4 in scan.rec, "
            "4 x 4 in the job. Map again for this job and probe, or set the job back to the "
            "map's values (SETTINGS.SAV, the dialog's fields or the options)");
}

}  // namespace
}  // namespace orvane
