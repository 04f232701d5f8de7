#include "text/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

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

// Text gets this system's line ends (CR LF on Windows, as text mode writes them); the
// preview's binary records must keep every byte.
TEST(OutputFileTest, TextModeWritesTheSystemsLineEndsAndBinaryModeTheBytes) {
  TempDir dir;
  const std::string bytes = std::string("G1 X1\nG1 X2\n\r\n\0\n", 16);
  struct Case {
    OutputFile::Mode mode;
    std::string expected;
    std::uint64_t lines;  // counted in text only
  };
  const std::string crlf = std::string(kTextLineEnd);
  const Case cases[] = {
      {OutputFile::Mode::kText, "G1 X1" + crlf + "G1 X2" + crlf + "\r" + crlf + '\0' + crlf, 4},
      {OutputFile::Mode::kBinary, bytes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode == OutputFile::Mode::kText ? "text" : "binary");
    OutputFile file;
    ASSERT_TRUE(file.Open(dir.File("out.nc"), c.mode));
    file.Write(bytes.substr(0, 7));  // a line end in the middle of one write ...
    file.Write(bytes.substr(7));     // ... and at the end of the next
    EXPECT_EQ(file.linesWritten(), c.lines);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(testing::ReadRawBytes(dir.File("out.nc")), c.expected);
  }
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

// A Run killed part-way used to leave its temporary file, as large as the program had
// grown, beside its output.
TEST(OutputFileTest, ProcessKilledWhileWritingLeavesNothingBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork() and SIGKILL";
#else
  TempDir dir;
  const std::string target = dir.File("out.tap");
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "replacing an earlier file" : "a new file");
    if (earlier) WriteFileBytes(target, "old\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile file;
      if (!file.Open(target)) _exit(1);
      file.Write(std::string(3 << 20, 'x'));  // more than the buffer holds: on disk
      std::raise(SIGKILL);
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(EntriesIn(dir.path()), earlier ? 1u : 0u);
    EXPECT_EQ(ReadFileBytes(target), earlier ? "old\n" : "");
  }
#endif
}

TEST(OutputFileTest, MissingFolderCannotBeOpenedAndSaysWhy) {
  TempDir dir;
  OutputFile file;
  EXPECT_FALSE(file.Open(dir.File("AutoRun/out.tap")));
  EXPECT_EQ(file.error(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(DescribeFileError(dir.File("AutoRun/out.tap"), file.error()),
            dir.File("AutoRun/out.tap") + ": No such file or directory");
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
  EXPECT_EQ(file.error(), std::errc::is_a_directory);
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
