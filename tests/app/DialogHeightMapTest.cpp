// The height map's place in the dialog: the surface from scan.csv at Browse when it
// passes Run's checks (why not on the status line when it does not), the surface Run
// accepted, the compensated path coloured in the Modified view only, the keys, and the
// choices kept in SETTINGS.SAV.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <string>

#include "dialog/HeightMapControls.h"
#include "dialog/PreviewWindow.h"
#include "dialog/Resources.h"
#include "support/DialogFixture.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::ReadFileBytes;
using orvane::testing::WriteFileBytes;

constexpr std::string_view kProgram =
    "G21\nG0 X0 Y0 Z2\nG1 Z-0.5 F200\nG1 X60\nG1 Y40\nG1 X0\nG1 Y0\nG0 Z2\n";

// A 4 x 4 grid over (0, 0) to (60, 40) in the probing program's order, rising along X
// from 1.0 to 1.3 (0 to 0.3 once the calibration is taken off).
std::string TiltedResults() {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    for (int step = 0; step < 4; ++step) {
      const int j = i % 2 == 0 ? step : 3 - step;
      AppendFixed(text, 20.0 * i, 4);
      text += ',';
      AppendFixed(text, 40.0 / 3 * j, 4);
      text += ',';
      AppendFixed(text, 1.0 + 0.1 * i, 4);
      text += '\n';
    }
  }
  return text;
}

class DialogHeightMapTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    WriteFileBytes(File("lid.nc"), kProgram);
    WriteFileBytes(File("SETTINGS.SAV"),
                   "XSTR=0\nYSTR=0\nXEND=60\nYEND=40\nXSEL=0\nYSEL=0\nARUN=0\nPCAL=1\nSVER=2\n");
  }

  HeightMapControls& HeightMap() { return *dialog().heightMap(); }

  void Key(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dialog().preview()->Widget(), &press);
  }

  std::string LegendText() {
    std::string text;
    for (QLabel* label : HeightMap().findChildren<QLabel*>()) {
      text += label->text().toStdString() + "|";
    }
    return text;
  }
};

TEST_F(DialogHeightMapTest, ResultsThatPassRunsChecksShowAtBrowseAndTheChoicesAreKept) {
  WriteFileBytes(File("scan.csv"), TiltedResults());
  COrvaneDlg& dialog = StartDialog();
  dialog.OpenProgram(File("lid.nc"));
  ASSERT_NE(HeightMap().surface(), nullptr) << Text(kStatusLine);
  EXPECT_EQ(Text(kStatusLine).find("height map"), std::string::npos) << Text(kStatusLine);
  const std::string legend = LegendText();
  EXPECT_NE(legend.find("0.0000 mm"), std::string::npos) << legend;
  EXPECT_NE(legend.find("0.3000 mm"), std::string::npos) << legend;

  // Off at first, as before the height map existed: nothing is drawn of the surface.
  EXPECT_TRUE(HeightMap().mesh().triangles.empty());
  Key(Qt::Key_H);
  EXPECT_EQ(HeightMap().mesh().triangles.size(), 3u * 2 * 3 * 3);
  Key(Qt::Key_E);
  EXPECT_EQ(HeightMap().exaggeration(), 10.0);
  Key(Qt::Key_E);
  Key(Qt::Key_E);  // automatic: a range of 0.3 over 60 wants 20
  EXPECT_EQ(HeightMap().exaggeration(), 20.0);
  EXPECT_NEAR(HeightMap().mesh().vertices[3 * 15 + 2], 0.3 * 20.0, 1e-5);  // the last point

  dialog.done(0);
  const std::string saved = ReadFileBytes(File("SETTINGS.SAV"));
  EXPECT_NE(saved.find("\nHMAP=1\nHEXG=3\nHCOL=0\n"), std::string::npos) << saved;
}

TEST_F(DialogHeightMapTest, ResultsOfAnotherGridAreNotShownAndTheStatusLineSaysWhy) {
  WriteFileBytes(File("scan.csv"), "0,0,1\n20,0,1\n");
  WriteFileBytes(File("SETTINGS.SAV"),
                 "XSTR=0\nYSTR=0\nXEND=60\nYEND=40\nXSEL=0\nYSEL=0\nARUN=0\nPCAL=1\nHMAP=1\n"
                 "SVER=2\n");
  StartDialog().OpenProgram(File("lid.nc"));
  EXPECT_EQ(HeightMap().surface(), nullptr);
  EXPECT_TRUE(HeightMap().mesh().triangles.empty());
  EXPECT_NE(Text(kStatusLine).find("height map not shown: "), std::string::npos)
      << Text(kStatusLine);
}

TEST_F(DialogHeightMapTest, RunsSurfaceColoursTheCompensatedPathOnly) {
  WriteFileBytes(File("SETTINGS.SAV"),
                 "XSTR=0\nYSTR=0\nXEND=60\nYEND=40\nXSEL=0\nYSEL=0\nARUN=0\nPCAL=1\nHCOL=1\n"
                 "SVER=2\n");
  COrvaneDlg& dialog = StartDialog();
  dialog.OpenProgram(File("lid.nc"));
  EXPECT_EQ(HeightMap().surface(), nullptr);  // no scan.csv yet: nothing to say either
  EXPECT_EQ(Text(kStatusLine).find("height map"), std::string::npos) << Text(kStatusLine);

  Click(kMapButton);
  WriteFileBytes(File("scan.csv"), TiltedResults());
  Click(kRunButton);
  ASSERT_NE(HeightMap().surface(), nullptr) << Text(kStatusLine);
  const std::size_t records = dialog.segmentData().records.size();
  ASSERT_GT(records, 0u);
  EXPECT_EQ(HeightMap().path().colours.size(), records * 6);
  // The height map is off: the path keeps its true heights.
  EXPECT_EQ(HeightMap().path().records.back().z2, dialog.segmentData().records.back().z2);

  Click(kOriginalButton);
  EXPECT_TRUE(HeightMap().path().colours.empty());
}

}  // namespace
}  // namespace orvane::app::testing
