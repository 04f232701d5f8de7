#include "text/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "support/NativePath.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

// How paths split: the output's folder, the input's name and whether a path given on
// the command line is taken as it is or from the current folder.
TEST(FileSystemTest, PathsSplitAtThisSystemsSeparators) {
  struct Case {
    std::string path;
    bool absolute;
    std::string folder;
  };
#ifdef _WIN32
  const Case cases[] = {
      {"C:\\jobs\\lid.nc", true, "C:\\jobs"},
      {"C:/jobs/lid.nc", true, "C:/jobs"},
      {"c:\\lid.nc", true, "c:\\"},
      {"\\\\server\\share\\lid.nc", true, "\\\\server\\share"},
      {"jobs\\lid.nc", false, "jobs"},
      {"jobs/sub\\lid.nc", false, "jobs/sub"},
      {"C:lid.nc", false, "C:"},
      {"lid.nc", false, "."},
  };
#else
  const Case cases[] = {
      {"/jobs/lid.nc", true, "/jobs"}, {"/lid.nc", true, "/"}, {"jobs/lid.nc", false, "jobs"},
      {"jobs\\lid.nc", false, "."},  // a backslash is part of a name here
      {"lid.nc", false, "."},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
    EXPECT_EQ(FolderOf(c.path), c.folder);
  }
}

TEST(FileSystemTest, MakeFolderAcceptsAFolderAndRefusesAFile) {
  testing::TempDir dir;
  EXPECT_FALSE(MakeFolder(dir.File("AutoRun")));
  EXPECT_FALSE(MakeFolder(dir.File("AutoRun")));  // there already
  testing::WriteFileBytes(dir.File("file"), "x");
  EXPECT_EQ(MakeFolder(dir.File("file")), std::make_error_code(std::errc::not_a_directory));
  EXPECT_TRUE(MakeFolder(dir.File("missing") + kPathSeparator + "AutoRun"));
}

TEST(FileSystemTest, JoinPathPutsThisSystemsSeparatorBetween) {
  EXPECT_EQ(JoinPath(testing::NativePath("/home/op/cnc"), "scan.csv"),
            testing::NativePath("/home/op/cnc/scan.csv"));
  // Without a program folder files stay in the current folder, not at the root.
  EXPECT_EQ(JoinPath("", "SETTINGS.SAV"), "SETTINGS.SAV");
}

}  // namespace
}  // namespace orvane
