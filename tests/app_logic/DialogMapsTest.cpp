// The dialog's maps of other tools and its one map for every program of a job, through
// the fake view: "Import Map..." asks the units a file does not state and takes the map's
// grid into the fields, "Export Map..." writes the format chosen, Browse keeps the job's
// map for a program whose cuts it holds, and "Z Zero At X,Y:" shifts it for one Run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeDialogView.h"
#include "logic/DialogLogic.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::TempDir;
using orvane::testing::WriteFileBytes;

// A Universal Gcode Sender mesh, 3 x 3 points over X 0 to 40, Y 0 to 30, rising along X
// by 0.01 a unit, no units stated.
constexpr std::string_view kMesh =
    "0.0 0.0 0.1\n0.0 15.0 0.1\n0.0 30.0 0.1\n20.0 0.0 0.3\n20.0 15.0 0.3\n20.0 30.0 0.3\n"
    "40.0 0.0 0.5\n40.0 15.0 0.5\n40.0 30.0 0.5\n";

// A program whose cuts lie inside the mesh's area and one whose cuts reach beyond it, both
// in millimetres, and the first in inches.
constexpr std::string_view kInside =
    "G21\nG0 X5 Y5 Z2\nG1 Z-0.5 F200\nG1 X35\nG1 Y25\nG1 X5\nG1 Y5\nG0 Z2\n";
constexpr std::string_view kBeyond = "G21\nG0 X5 Y5 Z2\nG1 Z-0.5 F200\nG1 X55\nG0 Z2\n";
constexpr std::string_view kInsideInches =
    "G20\nG0 X0.2 Y0.2 Z0.1\nG1 Z-0.02 F8\nG1 X1.4\nG1 Y1\nG0 Z0.1\n";

struct Session {
  Session() {
    WriteFileBytes(File("SETTINGS.SAV"), "XOFF=2\nPCAL=1\nARUN=0\nSVER=2\n");
    WriteFileBytes(File("mesh.xyz"), kMesh);
    WriteFileBytes(File("inside.nc"), kInside);
    WriteFileBytes(File("beyond.nc"), kBeyond);
    WriteFileBytes(File("inches.nc"), kInsideInches);
    logic.OnInitDialog(folder.path());
  }
  std::string File(std::string_view name) const { return folder.File(name); }
  // The mesh imported, the operator typing its units.
  void ImportMesh() {
    view.mapToChoose = File("mesh.xyz");
    view.textsToType = {"mm"};
    logic.OnImportMap();
  }
  void Browse(std::string_view name) {
    view.programToChoose = File(name);
    logic.OnBrowse();
  }
  bool Asked(std::string_view question) const {
    for (const std::string& event : view.seen) {
      if (event.rfind("question: " + std::string(question), 0) == 0) return true;
    }
    return false;
  }

  TempDir folder;
  FakeDialogView view;
  DialogLogic logic{view};
};

TEST(DialogMapsTest, ImportAsksTheUnitsAndTakesTheMapsGridIntoTheJob) {
  Session session;
  FakeDialogView& view = session.view;
  view.mapToChoose = session.File("mesh.xyz");

  // Cancelled at the units: nothing changes.
  session.logic.OnImportMap();
  EXPECT_FALSE(FileExists(session.File("scan.csv")));
  EXPECT_EQ(view.Text(kStatusLine), "Map import cancelled: nothing was changed.");
  EXPECT_EQ(view.Text(kXEndField), "0.0000");

  view.seen.clear();
  view.textsToType = {"cm", "mm"};
  session.logic.OnImportMap();
  const std::string why = "the file (Universal Gcode Sender mesh) does not state its units.\n\n";
  EXPECT_EQ(view.seen,
            (std::vector<std::string>{
                "file dialog: map in " + session.folder.path(),
                "busy",
                "text asked: " + why + "Units of the map's numbers, mm or inch:",
                "text asked: " + why + "\"cm\" is neither. Units of the map's numbers, mm or inch:",
                "not busy",
            }));
  EXPECT_TRUE(FileExists(session.File("scan.csv")));
  EXPECT_EQ(view.Text(kXStartField), "0.0000");
  EXPECT_EQ(view.Text(kXEndField), "40.0000");
  EXPECT_EQ(view.Text(kYEndField), "30.0000");
  EXPECT_EQ(view.GetItemText(kXPointsList, kMaxItemText), "3");
  EXPECT_EQ(view.GetItemText(kYPointsList, kMaxItemText), "3");
  // The probe's own offset and calibration stay the job's: the map is read without them.
  EXPECT_EQ(view.Text(kXOffsetField), "2.0000");
  EXPECT_EQ(view.Text(kCalibrationField), "1.0000");
  const std::string status = view.Text(kStatusLine);
  EXPECT_EQ(status.rfind("Imported mesh.xyz (Universal Gcode Sender mesh, 3 x 3 points, mm) into " +
                             session.File("scan.csv"),
                         0),
            0u)
      << status;
  EXPECT_NE(view.toolTips[kStatusLine].find("heights taken as the surface"), std::string::npos);
  EXPECT_EQ(view.surfacesShown.back(), true);  // the height map shows the new map

  // Run reads it without the job's offset and calibration, and says which map it read.
  session.Browse("inside.nc");
  session.logic.OnRun();
  const std::string ran = view.Text(kStatusLine);
  EXPECT_EQ(ran.rfind("Wrote inside_RUN.nc: ", 0), 0u) << ran;
  EXPECT_NE(ran.find("; probe map imported from " + session.File("mesh.xyz") +
                     " (Universal Gcode Sender mesh) at "),
            std::string::npos)
      << ran;
  // Its probe points stand at their heights: no calibration was added to take off.
  session.logic.OnViewMode(ViewMode::kMapData);
  EXPECT_EQ(session.logic.previewState().zShift, 0.0f);
}

TEST(DialogMapsTest, ExportWritesTheFormatChosen) {
  Session session;
  session.ImportMesh();
  FakeDialogView& view = session.view;
  view.mapToSave = MapFileChoice{session.File("bed.txt"), MapFormat::kMach};
  session.logic.OnExportMap();
  EXPECT_EQ(ReadFileBytes(session.File("bed.txt")),
            "0.0000,0.0000,0.1000\r\n20.0000,0.0000,0.3000\r\n40.0000,0.0000,0.5000\r\n"
            "0.0000,15.0000,0.1000\r\n20.0000,15.0000,0.3000\r\n40.0000,15.0000,0.5000\r\n"
            "0.0000,30.0000,0.1000\r\n20.0000,30.0000,0.3000\r\n40.0000,30.0000,0.5000\r\n");
  EXPECT_EQ(view.Text(kStatusLine),
            "Exported the probe map (3 x 3 points) as Mach3/4 probe log to " +
                session.File("bed.txt") + ".");
  EXPECT_NE(view.toolTips[kStatusLine].find("numbers in mm"), std::string::npos);

  // Cancelled, nothing is written.
  view.mapToSave.reset();
  std::filesystem::remove(session.File("bed.txt"));
  session.logic.OnExportMap();
  EXPECT_FALSE(FileExists(session.File("bed.txt")));
}

// Browsing another program of the job keeps the map when it holds the program's cuts (in
// the program's units converted, as Run converts them); a program reaching beyond it is
// offered its extent as the area, as always.
TEST(DialogMapsTest, BrowseKeepsTheMapForAProgramWhoseCutsItHolds) {
  struct Case {
    const char* program;
    bool asked;
  };
  const Case cases[] = {{"inside.nc", false}, {"inches.nc", false}, {"beyond.nc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Session session;
    session.ImportMesh();
    session.view.seen.clear();
    session.Browse(c.program);
    EXPECT_EQ(session.Asked("Use Min/Max values for probe Start/End positions?"), c.asked);
    const std::string status = session.view.Text(kStatusLine);
    EXPECT_EQ(status.find("; probe map kept for this program: probe map imported from " +
                          session.File("mesh.xyz")) != std::string::npos,
              !c.asked)
        << status;
    EXPECT_EQ(session.view.Text(kXEndField), "40.0000");  // the area is the map's still
  }
}

TEST(DialogMapsTest, ZeroAtShiftsOneRunAndIsClearedByBrowse) {
  Session session;
  session.ImportMesh();
  session.Browse("inside.nc");
  FakeDialogView& view = session.view;

  view.texts[kZeroAtField] = "20;15";
  view.seen.clear();
  session.logic.OnRun();
  ASSERT_FALSE(view.seen.empty());
  EXPECT_EQ(
      view.seen[1].rfind("message: File Creation Failed.\nZ Zero At: \"20;15\" is not X,Y", 0), 0u)
      << view.seen[1];
  EXPECT_FALSE(FileExists(session.File("inside_RUN.nc")));

  view.texts[kZeroAtField] = " 20, 15";
  session.logic.OnRun();
  EXPECT_NE(view.Text(kStatusLine)
                .find("; new Z zero at X 20.0000 Y 15.0000: the probe map's "
                      "height there, 0.3000,"),
            std::string::npos)
      << view.Text(kStatusLine);
  // The cut at X 35 Y 5 lies 0.45 high on the map, 0.15 above its new zero: -0.5 + 0.15.
  const std::string output = ReadFileBytes(session.File("inside_RUN.nc"));
  EXPECT_NE(output.find("X35.000000 Y5.000000 Z-0.350000"), std::string::npos) << output;

  session.Browse("beyond.nc");
  EXPECT_EQ(view.Text(kZeroAtField), "");
}

}  // namespace
}  // namespace orvane::app::testing
