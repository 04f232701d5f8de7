#include "preview/SegmentFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>

#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Little-endian bytes of a float, whatever the host.
std::string Bytes(std::initializer_list<float> values) {
  std::string out;
  for (float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  }
  return out;
}

TEST(SegmentFileTest, WritesHeaderFirstAndRecordsInOrderAsLittleEndianFloats) {
  TempDir dir;
  std::string path = dir.File("DRAWNG.TMP");
  SegmentWriter writer;
  writer.BeginSegmentFile(path);
  ASSERT_TRUE(writer.IsOpen());
  writer.WriteSegment(1, 2, 3, 4, 5, 6);
  writer.WriteSegment(0.1F, -1, 0, 7, 8, 9);
  writer.FinishSegmentFile(-10, -20, -0.5F, 10, 20, 0.5F);
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(ReadFileBytes(path), Bytes({-10, -20, -0.5F, 10, 20, 0.5F}) +
                                     Bytes({1, 2, 3, 4, 5, 6}) + Bytes({0.1F, -1, 0, 7, 8, 9}));

  SegmentData data;
  ASSERT_TRUE(LoadSegmentFile(path, data));
  EXPECT_EQ(data.header.minX, -10.0F);
  EXPECT_EQ(data.header.maxZ, 0.5F);
  ASSERT_EQ(data.records.size(), 2u);
  EXPECT_EQ(data.records[1].x1, 0.1F);  // the float nearest 0.1, not the double
  EXPECT_EQ(data.records[1].z2, 9.0F);
}

// The preview keeps the records it drew until their revision changes: no two loads give
// the same one, whatever object they load into; a failed load keeps the data and its
// revision.
TEST(SegmentFileTest, EveryLoadGivesTheDataARevisionNoOtherLoadGave) {
  TempDir dir;
  WriteFileBytes(dir.File("a"), Bytes({0, 0, 0, 1, 1, 1}) + Bytes({1, 1, 1, 2, 2, 2}));
  WriteFileBytes(dir.File("b"), Bytes({0, 0, 0, 1, 1, 1}) + Bytes({3, 3, 3, 4, 4, 4}));
  SegmentData first;
  ASSERT_TRUE(LoadSegmentFile(dir.File("a"), first));
  SegmentData second;
  ASSERT_TRUE(LoadSegmentFile(dir.File("b"), second));
  EXPECT_NE(first.revision, second.revision);
  const std::uint64_t loaded = first.revision;
  ASSERT_TRUE(LoadSegmentFile(dir.File("a"), first));
  EXPECT_NE(first.revision, loaded);
  EXPECT_NE(first.revision, second.revision);
  const std::uint64_t kept = first.revision;
  EXPECT_FALSE(LoadSegmentFile(dir.File("missing"), first));
  EXPECT_EQ(first.revision, kept);
}

TEST(SegmentFileTest, LoaderCountsWholeRecordsFromTheLength) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t records;
    float minX;
  };
  const std::string header = Bytes({5, 6, 7, 8, 9, 10});
  const std::string record = Bytes({1, 1, 1, 2, 2, 2});
  const Case cases[] = {
      {"header only", header, 0, 5},
      {"two records", header + record + record, 2, 5},
      {"trailing bytes ignored", header + record + "abc", 1, 5},
      {"shorter than the header", "abc", 0, 0},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.File("f"), c.bytes);
    SegmentData data;
    data.records.resize(3);
    data.header.minX = 99;
    ASSERT_TRUE(LoadSegmentFile(dir.File("f"), data));
    EXPECT_EQ(data.records.size(), c.records);
    EXPECT_EQ(data.header.minX, c.minX);
  }
}

TEST(SegmentFileTest, MissingFileChangesNothingAndAsksForNoRepaint) {
  TempDir dir;
  WriteFileBytes(dir.File("f"), Bytes({1, 2, 3, 4, 5, 6}) + Bytes({1, 1, 1, 2, 2, 2}));
  SegmentView view;
  int repaints = 0;
  view.SetRepaintCallback([&] { ++repaints; });
  ASSERT_TRUE(view.LoadSegmentFile(dir.File("f")));
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(view.LoadSegmentFile(dir.File("missing")));
  EXPECT_FALSE(view.LoadSegmentFile(dir.path()));  // a folder is no segment file
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(view.data().records.size(), 1u);
  EXPECT_EQ(view.data().header.maxZ, 6.0F);
}

TEST(SegmentFileTest, BeginWhileAFileIsOpenClosesItWithoutAHeader) {
  TempDir dir;
  SegmentWriter writer;
  writer.BeginSegmentFile(dir.File("a"));
  writer.WriteSegment(1, 1, 1, 1, 1, 1);
  writer.BeginSegmentFile(dir.File("b"));
  writer.WriteSegment(2, 2, 2, 2, 2, 2);
  writer.FinishSegmentFile(3, 3, 3, 3, 3, 3);
  EXPECT_EQ(ReadFileBytes(dir.File("a")), std::string(24, '\0') + Bytes({1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ReadFileBytes(dir.File("b")), Bytes({3, 3, 3, 3, 3, 3}) + Bytes({2, 2, 2, 2, 2, 2}));
}

TEST(SegmentFileTest, WritesWithoutAFileDoNothing) {
  TempDir dir;
  SegmentWriter writer;
  writer.WriteSegment(1, 1, 1, 1, 1, 1);
  writer.FinishSegmentFile(1, 1, 1, 1, 1, 1);
  writer.BeginSegmentFile(dir.File("missing/DRAWOG.TMP"));
  EXPECT_FALSE(writer.IsOpen());
  writer.WriteSegment(1, 1, 1, 1, 1, 1);
  writer.FinishSegmentFile(1, 1, 1, 1, 1, 1);
  EXPECT_FALSE(testing::FileExists(dir.File("missing/DRAWOG.TMP")));
}

TEST(SegmentFileTest, ATargetIsReplacedOnlyWhenItsFileIsFinished) {
  TempDir dir;
  const std::string path = dir.File("DRAWNG.TMP");
  WriteFileBytes(path, "earlier");
  SegmentWriter writer;
  writer.BeginSegmentFile(path);
  writer.WriteSegment(1, 1, 1, 1, 1, 1);
  EXPECT_EQ(ReadFileBytes(path), "earlier");  // while it is written
  writer.DiscardSegmentFile();
  EXPECT_EQ(ReadFileBytes(path), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  writer.BeginSegmentFile(path);
  writer.FinishSegmentFile(3, 3, 3, 3, 3, 3);
  EXPECT_EQ(ReadFileBytes(path), Bytes({3, 3, 3, 3, 3, 3}));
}

TEST(SegmentFileTest, HeldFilesReplaceTheirTargetsAtTheEndOrNotAtAll) {
  for (bool discard : {false, true}) {
    SCOPED_TRACE(discard ? "discarded" : "kept");
    TempDir dir;
    WriteFileBytes(dir.File("DRAWMD.TMP"), "old points");
    WriteFileBytes(dir.File("DRAWNG.TMP"), "old path");
    SegmentWriter writer;
    {
      HeldSegmentFiles held(writer);
      writer.BeginSegmentFile(dir.File("DRAWMD.TMP"));
      writer.FinishSegmentFile(1, 1, 1, 1, 1, 1);
      writer.BeginSegmentFile(dir.File("DRAWNG.TMP"));
      writer.WriteSegment(2, 2, 2, 2, 2, 2);
      EXPECT_EQ(ReadFileBytes(dir.File("DRAWMD.TMP")), "old points");
      if (discard) {
        held.Discard();
      } else {
        writer.FinishSegmentFile(3, 3, 3, 3, 3, 3);
      }
    }
    EXPECT_EQ(ReadFileBytes(dir.File("DRAWMD.TMP")),
              discard ? "old points" : Bytes({1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ReadFileBytes(dir.File("DRAWNG.TMP")),
              discard ? "old path" : Bytes({3, 3, 3, 3, 3, 3}) + Bytes({2, 2, 2, 2, 2, 2}));
    // No temporary file is left behind either way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

}  // namespace
}  // namespace orvane
