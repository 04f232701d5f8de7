#include "text/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempDir.h"

namespace orvane {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

std::size_t EntriesIn(const std::string& dir) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
  return count;
}

TEST(OutputFileTest, CommitReplacesTheTarget) {
  TempDir dir;
  std::string target = dir.File("out.tap");
  WriteFileBytes(target, "old\n");
  OutputFile file;
  ASSERT_TRUE(file.Open(target));
  file.Write("new ");
  file.Write("text\n");
  EXPECT_EQ(ReadFileBytes(target), "old\n");  // untouched until the commit
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFileBytes(target), "new text\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temporary file left
}

TEST(OutputFileTest, DiscardOrDestructionLeavesTheTargetAsItWas) {
  TempDir dir;
  std::string target = dir.File("out.tap");
  WriteFileBytes(target, "old\n");
  {
    OutputFile file;
    ASSERT_TRUE(file.Open(target));
    file.Write("partial");
  }
  EXPECT_EQ(ReadFileBytes(target), "old\n");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(OutputFileTest, MissingFolderCannotBeOpened) {
  TempDir dir;
  OutputFile file;
  EXPECT_FALSE(file.Open(dir.File("AutoRun/out.tap")));
  EXPECT_FALSE(file.Commit());
}

TEST(OutputFileTest, TargetThatIsADirectoryFailsAtCommitAndIsKept) {
  TempDir dir;
  std::string target = dir.File("out.tap");
  std::filesystem::create_directory(target);
  OutputFile file;
  ASSERT_TRUE(file.Open(target));
  file.Write("x");
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(OutputFileTest, LeftoverTemporaryFileIsNotReused) {
  TempDir dir;
  std::string target = dir.File("out.tap");
  WriteFileBytes(target + ".tmp", "someone else's\n");
  OutputFile file;
  ASSERT_TRUE(file.Open(target));
  file.Write("mine\n");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadFileBytes(target), "mine\n");
  EXPECT_EQ(ReadFileBytes(target + ".tmp"), "someone else's\n");
}

}  // namespace
}  // namespace orvane
