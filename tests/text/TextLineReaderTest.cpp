#include "text/TextLineReader.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(TextLineReaderTest, MissingFileAndDirectoryCannotBeOpened) {
  TempDir dir;
  EXPECT_FALSE(TextLineReader::Open(dir.File("missing")));
  EXPECT_FALSE(TextLineReader::Open(dir.path()));
}

}  // namespace
}  // namespace orvane
