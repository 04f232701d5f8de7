// The map buttons and the Z zero field pressed in the real dialog, with the file dialogs
// and the units typed scripted: what they write, and what the fields show after.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "support/DialogFixture.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::WriteFileBytes;

class DialogMapButtonsTest : public DialogFixture {};

TEST_F(DialogMapButtonsTest, ImportAndExportGoThroughTheirFileDialogs) {
  StartDialog();
  WriteFileBytes(File("mesh.xyz"), "0.0 0.0 0.1\n0.0 30.0 0.2\n40.0 0.0 0.3\n40.0 30.0 0.4\n");
  services_.mapToChoose = File("mesh.xyz");
  services_.textsToType = {"mm"};
  Click(kImportMapButton);
  EXPECT_EQ(services_.fileDialogDirs.back(), folder());
  ASSERT_EQ(services_.questions.size(), 1u);
  EXPECT_EQ(services_.questions[0].rfind("the file (Universal Gcode Sender mesh) does not state "
                                         "its units.",
                                         0),
            0u);
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(Text(kXEndField), "40.0000");
  EXPECT_EQ(Text(kYEndField), "30.0000");
  EXPECT_EQ(List(kXPointsList)->currentText(), "2");
  EXPECT_TRUE(FileExists(File("scan.csv")));

  services_.mapToSave = MapFileChoice{File("bed.hmap"), MapFormat::kOpenCncPilot};
  Click(kExportMapButton);
  EXPECT_TRUE(services_.messages.empty());
  const std::string written = ReadFileBytes(File("bed.hmap"));
  EXPECT_NE(written.find("<heightmap MinX=\"0\" MinY=\"0\" MaxX=\"40\" MaxY=\"30\" SizeX=\"2\" "
                         "SizeY=\"2\">"),
            std::string::npos)
      << written;
}

TEST_F(DialogMapButtonsTest, TheZeroAtFieldIsTypedAndClearedByBrowse) {
  StartDialog();
  WriteFileBytes(File("lid.nc"), "G21\nG0 X1 Y1 Z2\nG1 Z-0.5 F200\nG1 X4\nG0 Z2\n");
  QLineEdit* field = Field(kZeroAtField);
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isReadOnly());
  TypeAndLeave(kZeroAtField, "12.5,3");
  EXPECT_EQ(Text(kZeroAtField), "12.5,3");
  services_.fileToChoose = File("lid.nc");
  Click(kBrowseButton);
  EXPECT_EQ(Text(kZeroAtField), "");
}

}  // namespace
}  // namespace orvane::app::testing
