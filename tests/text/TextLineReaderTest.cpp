#include "text/TextLineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

struct ReadResult {
  std::vector<std::string> lines;
  std::vector<bool> atEndAfter;  // AtEnd() after each line read
};

ReadResult ReadAll(const std::string& bytes) {
  TempDir dir;
  std::string path = dir.File("input.txt");
  WriteFileBytes(path, bytes);
  auto reader = TextLineReader::Open(path);
  EXPECT_TRUE(reader.has_value());
  ReadResult result;
  std::string line;
  while (reader->ReadLine(line)) {
    result.lines.push_back(line);
    result.atEndAfter.push_back(reader->AtEnd());
  }
  EXPECT_TRUE(reader->AtEnd());
  return result;
}

TEST(TextLineReaderTest, SplitsLinesAndKeepsTheLineFeed) {
  ReadResult r = ReadAll("G0 X1\nG1 Y2\n");
  EXPECT_EQ(r.lines, (std::vector<std::string>{"G0 X1\n", "G1 Y2\n"}));
  // A last line ending in a line feed does not reach the end of the file.
  EXPECT_EQ(r.atEndAfter, (std::vector<bool>{false, false}));
}

TEST(TextLineReaderTest, LastLineWithoutLineFeedIsReadOnceAndReachesTheEnd) {
  ReadResult r = ReadAll("A\nB");
  EXPECT_EQ(r.lines, (std::vector<std::string>{"A\n", "B"}));
  EXPECT_EQ(r.atEndAfter, (std::vector<bool>{false, true}));
}

TEST(TextLineReaderTest, CrLfReadsAsLfButALoneCrStays) {
  ReadResult r = ReadAll("A\r\nB\rC\r\n\r\n");
  EXPECT_EQ(r.lines, (std::vector<std::string>{"A\n", "B\rC\n", "\n"}));
}

TEST(TextLineReaderTest, LongLinesArriveInPiecesOf255Characters) {
  std::string longLine(600, 'x');
  ReadResult r = ReadAll(longLine + "\n");
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0], std::string(255, 'x'));
  EXPECT_EQ(r.lines[1], std::string(255, 'x'));
  EXPECT_EQ(r.lines[2], std::string(90, 'x') + "\n");
}

TEST(TextLineReaderTest, CrLfCountsAsOneCharacterAcrossTheBufferEdge) {
  // 254 characters, then CR LF: the translated line feed is the 255th character.
  std::string line(254, 'y');
  ReadResult r = ReadAll(line + "\r\nZ\n");
  EXPECT_EQ(r.lines, (std::vector<std::string>{line + "\n", "Z\n"}));
  // CR LF pairs that straddle the reader's 64 KiB chunks.
  std::string many;
  for (int i = 0; i < 30000; ++i) many += "ab\r\n";
  ReadResult big = ReadAll(many);
  ASSERT_EQ(big.lines.size(), 30000u);
  for (const std::string& l : big.lines) ASSERT_EQ(l, "ab\n");
}

TEST(TextLineReaderTest, LineNumbersCountTextLinesNotReads) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "A\r\n" + std::string(300, 'x') + "\nB\n\nC");
  auto reader = TextLineReader::Open(dir.File("f"));
  ASSERT_TRUE(reader);
  std::vector<std::uint64_t> numbers;
  std::string line;
  while (reader->ReadLine(line)) numbers.push_back(reader->LineNumber());
  // The 300 characters arrive in two reads of line 2.
  EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 2, 3, 4, 5}));
  ASSERT_TRUE(reader->Rewind());
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(reader->LineNumber(), 1u);
}

TEST(TextLineReaderTest, NulByteEndsTheLineText) {
  ReadResult r = ReadAll(std::string("G1\0X5\nG0\n", 9));
  EXPECT_EQ(r.lines, (std::vector<std::string>{"G1", "G0\n"}));
}

TEST(TextLineReaderTest, EmptyFileHasNoLines) {
  ReadResult r = ReadAll("");
  EXPECT_TRUE(r.lines.empty());
}

TEST(TextLineReaderTest, RewindStartsAgain) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), "1\n2");
  auto reader = TextLineReader::Open(dir.File("f"));
  ASSERT_TRUE(reader);
  std::string line;
  while (reader->ReadLine(line)) {
  }
  ASSERT_TRUE(reader->Rewind());
  EXPECT_FALSE(reader->AtEnd());
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "1\n");
}

TEST(TextLineReaderTest, SeekComesBackToWhereTellSaidALineStarts) {
  // CR LF line ends, and more than one of the reader's 64 KiB chunks.
  TempDir dir;
  std::string text;
  for (int k = 0; k < 20000; ++k) text += "line " + std::to_string(k) + "\r\n";
  WriteFileBytes(dir.File("f"), text);
  auto reader = TextLineReader::Open(dir.File("f"));
  ASSERT_TRUE(reader);
  std::string line;
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(reader->ReadLine(line));
  const TextLineReader::Place early = reader->Tell();
  for (int k = 3; k < 15000; ++k) ASSERT_TRUE(reader->ReadLine(line));
  const TextLineReader::Place late = reader->Tell();
  struct Case {
    const char* name;
    TextLineReader::Place place;
    const char* line;
    std::uint64_t number;
  };
  const Case cases[] = {
      {"back within the chunk read", late, "line 15000\n", 15001},
      {"back to an earlier chunk", early, "line 3\n", 4},
      {"forward again", late, "line 15000\n", 15001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(reader->Seek(c.place));
    ASSERT_TRUE(reader->ReadLine(line));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(reader->LineNumber(), c.number);
  }
  // From the end of the file, which the reader had run into.
  while (reader->ReadLine(line)) {
  }
  ASSERT_TRUE(reader->AtEnd());
  ASSERT_TRUE(reader->Seek(early));
  EXPECT_FALSE(reader->AtEnd());
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "line 3\n");
}

TEST(TextLineReaderTest, MissingFileAndDirectoryCannotBeOpened) {
  TempDir dir;
  std::error_code error;
  EXPECT_FALSE(TextLineReader::Open(dir.File("missing"), &error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  // Windows refuses to open a folder at all; the reason is the same everywhere.
  EXPECT_FALSE(TextLineReader::Open(dir.path(), &error));
  EXPECT_EQ(error, std::errc::is_a_directory);
}

// The progress callback: how often it comes, what it says, and the stop it can ask for.
class ReaderProgressTest : public ::testing::Test {
 protected:
  // 400 lines of 10 bytes: "line 0001\n" ...
  void SetUp() override {
    std::string text;
    for (int k = 0; k < kLines; ++k) {
      char line[16];
      std::snprintf(line, sizeof line, "line %04d\n", k);
      text += line;
    }
    WriteFileBytes(dir_.File("input.txt"), text);
  }
  TextLineReader Open() { return *TextLineReader::Open(dir_.File("input.txt")); }

  static constexpr int kLines = 400;
  TempDir dir_;
};

TEST_F(ReaderProgressTest, ReportsEveryFewBytesAfterAWholeLine) {
  TextLineReader reader = Open();
  std::vector<ReadProgress> reports;
  reader.SetProgressCallback(
      [&](const ReadProgress& p) {
        reports.push_back(p);
        return true;
      },
      1000);
  std::string line;
  int lines = 0;
  while (reader.ReadLine(line)) ++lines;
  EXPECT_EQ(lines, kLines);
  EXPECT_FALSE(reader.Cancelled());
  // 4,000 bytes: a report after the line that reaches 1,000, 2,000, 3,000 and 4,000.
  ASSERT_EQ(reports.size(), 4u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reports[i].bytesRead, 1000 * (i + 1));
    EXPECT_EQ(reports[i].linesRead, 100 * (i + 1));
    EXPECT_EQ(reports[i].totalBytes, 4000u);
  }
}

TEST_F(ReaderProgressTest, AFalseAnswerEndsTheInputAfterThatLine) {
  TextLineReader reader = Open();
  int calls = 0;
  reader.SetProgressCallback([&](const ReadProgress&) { return ++calls < 2; }, 500);
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(reader.Cancelled());
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_EQ(lines.size(), 100u);  // up to the line that reached 1,000 bytes
  EXPECT_EQ(lines.back(), "line 0099\n");
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(line.empty());
}

// A loop in a few lines reads little of the file: the lines read again must still be
// told of, so that the operator can cancel it.
TEST_F(ReaderProgressTest, LinesReadAgainAfterASeekBackAreReportedAndCancellable) {
  TextLineReader reader = Open();
  int calls = 0;
  reader.SetProgressCallback([&](const ReadProgress&) { return ++calls < 5; }, 1000);
  std::string line;
  const TextLineReader::Place start = reader.Tell();
  std::uint64_t lines = 0;
  while (reader.ReadLine(line)) {
    if (++lines % 10 == 0) reader.Seek(start);  // ten lines, a hundred bytes, over and over
  }
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(lines, 5000u);  // a report every 1,000 lines; the fifth answered false
  EXPECT_TRUE(reader.Cancelled());
  EXPECT_FALSE(reader.Seek(start));
}

TEST_F(ReaderProgressTest, WatcherSeesEveryLineAsReturned) {
  TextLineReader reader = Open();
  std::vector<std::string> seen;
  reader.SetLineWatcher([&](std::string_view line) { seen.emplace_back(line); });
  std::string line;
  while (reader.ReadLine(line)) {
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), line);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kLines));
}

}  // namespace
}  // namespace orvane
