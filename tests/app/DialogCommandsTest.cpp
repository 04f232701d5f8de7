// Browse, Map and Run pressed in the real dialog, with the file dialog and the answers to
// its questions scripted: the fields, the job, the messages and the files they leave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dialog/Resources.h"
#include "gcode/ProgramMarks.h"
#include "preview/SegmentFile.h"
#include "support/DialogFixture.h"
#include "support/TempDir.h"
#include "text/Number.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::ReadRawBytes;
using orvane::testing::WriteFileBytes;

// A pocket outline with an arc: X 10 to 40, Y 5 to 35.
constexpr std::string_view kProgram =
    "G21\n"
    "G0 X10 Y5 Z2\n"
    "G1 Z-0.5 F200\n"
    "G1 X40\n"
    "G2 X40 Y35 I0 J15\n"
    "G1 X10\n"
    "G1 Y5\n"
    "G0 Z2\n";

std::string ExpectedMapProgram() {
  return ReadFileBytes(ORVANE_TEST_DATA_DIR "/probe/probe_program_4x4.tap");
}

// The probe results for the worked example's 4 x 4 grid, in the probing program's order,
// from a surface tilted along X and sagging in the middle rows: 0.998 to 1.03.
// `chip`: how far the point of the second column and row stands above the rest.
std::string ScanResults(double chip = 0.0) {
  const double xs[] = {8.5, 18.5, 28.5, 38.5};
  const double ys[] = {7.0, 17.0, 27.0, 37.0};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    for (int step = 0; step < 4; ++step) {
      const int j = i % 2 == 0 ? step : 3 - step;
      const double z = 1.0 + 0.01 * i - 0.001 * j * (3 - j) + (i == 1 && j == 1 ? chip : 0.0);
      AppendFixed(text, xs[i], 4);
      text += ',';
      AppendFixed(text, ys[j], 4);
      text += ',';
      AppendFixed(text, z, 4);
      text += '\n';
    }
  }
  return text;
}

// The first line of each message: its fixed text, without what failed.
std::vector<std::string> FirstLines(const std::vector<std::string>& messages) {
  std::vector<std::string> lines;
  for (const std::string& message : messages)
    lines.push_back(message.substr(0, message.find('\n')));
  return lines;
}

class DialogCommandsTest : public DialogFixture {
 protected:
  std::string WriteProgram(const std::string& relativePath) {
    const std::string path = File(relativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileBytes(path, kProgram);
    return path;
  }

  // The worked example's settings, typed in: area (10, 5) to (40, 35), offsets (1.5, -2).
  void TypeExampleJob() {
    TypeAndLeave(kXStartField, "10");
    TypeAndLeave(kYStartField, "5");
    TypeAndLeave(kXEndField, "40");
    TypeAndLeave(kYEndField, "35");
    TypeAndLeave(kXOffsetField, "1.5");
    TypeAndLeave(kYOffsetField, "-2");
    TypeAndLeave(kClearanceField, "2");
    TypeAndLeave(kCalibrationField, "1");
  }
};

TEST_F(DialogCommandsTest, BrowseKeepsThePathAsChosenScansItAndOffersTheExtent) {
  const std::string program = WriteProgram("Jobs/Lid Pocket.Tap");
  services_.fileToChoose = program;
  services_.Answer(Question::kAdoptExtent, true);
  COrvaneDlg& dialog = StartDialog();
  // The extent the question is about is in its fields while it is open.
  std::vector<std::string> extentWhenAsked;
  services_.whileAsking = [&](std::string_view) {
    extentWhenAsked = {Text(kXMinField), Text(kXMaxField), Text(kYMinField), Text(kYMaxField)};
  };

  Click(kBrowseButton);

  EXPECT_EQ(services_.fileDialogDirs, std::vector<std::string>{folder()});
  EXPECT_EQ(Text(kPathField), program);
  EXPECT_EQ(dialog.job().lastDir, File("Jobs"));
  EXPECT_EQ(services_.questions,
            std::vector<std::string>{"Use Min/Max values for probe Start/End positions?"});
  EXPECT_EQ(Text(kXMinField), "10.0000");
  EXPECT_EQ(Text(kXMaxField), "40.0000");
  EXPECT_EQ(Text(kYMinField), "5.0000");
  EXPECT_EQ(Text(kYMaxField), "35.0000");
  EXPECT_EQ(dialog.job().xEnd, 40.0);
  EXPECT_EQ(Text(kXStartField), "10.0000");
  EXPECT_EQ(Text(kYEndField), "35.0000");
  EXPECT_EQ(extentWhenAsked, (std::vector<std::string>{"10.0000", "40.0000", "5.0000", "35.0000"}));
  // The derived fields follow the adopted area at once.
  EXPECT_EQ(Text(kXSizeField), "7.5000");

  SegmentData drawn;
  ASSERT_TRUE(LoadSegmentFile(File("DRAWOG.TMP"), drawn));
  EXPECT_EQ(drawn.header.maxX, 40.0f);
  EXPECT_FALSE(drawn.records.empty());
  EXPECT_TRUE(services_.messages.empty());

  // The next Browse starts in the folder of this file.
  services_.fileToChoose.reset();
  Click(kBrowseButton);
  EXPECT_EQ(services_.fileDialogDirs.back(), File("Jobs"));
}

TEST_F(DialogCommandsTest, BrowseDeclinedKeepsTheProbeAreaButShowsTheExtent) {
  services_.fileToChoose = WriteProgram("lid.tap");
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kXEndField, "25");

  Click(kBrowseButton);

  EXPECT_EQ(services_.questions.size(), 1u);
  EXPECT_EQ(dialog.job().xEnd, 25.0);
  EXPECT_EQ(Text(kXEndField), "25.0000");
  EXPECT_EQ(Text(kXMaxField), "40.0000");
}

TEST_F(DialogCommandsTest, BrowseCancelledChangesNothing) {
  COrvaneDlg& dialog = StartDialog();
  Click(kBrowseButton);
  EXPECT_EQ(services_.fileDialogDirs.size(), 1u);
  EXPECT_EQ(Text(kPathField), "");
  EXPECT_EQ(dialog.job().lastDir, folder());
  EXPECT_FALSE(FileExists(File("DRAWOG.TMP")));
}

TEST_F(DialogCommandsTest, BrowseOfAFileThatCannotBeOpenedOnlyTakesItsPathAndFolder) {
  services_.fileToChoose = File("gone/LID.tap");
  COrvaneDlg& dialog = StartDialog();
  Click(kBrowseButton);
  EXPECT_EQ(Text(kPathField), File("gone/LID.tap"));
  EXPECT_EQ(dialog.job().lastDir, File("gone"));
  EXPECT_TRUE(services_.questions.empty());
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(Text(kXMaxField), "0.0000");
  EXPECT_FALSE(FileExists(File("DRAWOG.TMP")));
}

TEST_F(DialogCommandsTest, MapWritesTheWorkedExampleIntoTheProgramFolder) {
  StartDialog();
  TypeExampleJob();
  Click(kAutoRunCheck);  // off: straight into the program folder
  Type(kPathField, "/elsewhere/jobs/lid.tap");
  services_.Answer(Question::kMapAnyway, true);

  Click(kMapButton);

  // The path was typed, not browsed: what the cuts reach is not known.
  EXPECT_EQ(services_.questions,
            std::vector<std::string>{
                "Min/Max values are differnt from Start/End positions. Map anyway?\nthe program "
                "was not scanned, so its cuts may lie beyond the probe area X 10.0000 to 40.0000, "
                "Y 5.0000 to 35.0000"});
  EXPECT_EQ(services_.busyWhenAsked, std::vector<bool>{true});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(ReadFileBytes(File("lid_MAP.tap")), ExpectedMapProgram());
}

TEST_F(DialogCommandsTest, MapWithAutoRunMakesTheSubFolderOrSaysWhyNot) {
  StartDialog();
  TypeExampleJob();
  Type(kPathField, "/jobs/lid.tap");
  services_.Answer(Question::kMapAnyway, true);

  Click(kMapButton);  // no AutoRun folder yet: made
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(ReadFileBytes(File("AutoRun/lid_MAP.tap")), ExpectedMapProgram());

  std::filesystem::remove_all(File("AutoRun"));
  WriteFileBytes(File("AutoRun"), "a file\n");
  Click(kMapButton);
  EXPECT_EQ(services_.messages, std::vector<std::string>{"Map File Creation Failed.\n" +
                                                         File("AutoRun") + ": Not a directory"});
}

TEST_F(DialogCommandsTest, MapDeclinedOrRefusedWritesNothing) {
  StartDialog();
  TypeExampleJob();
  Click(kAutoRunCheck);
  Type(kPathField, "/jobs/lid.tap");

  Click(kMapButton);  // "Map anyway?" answered No
  EXPECT_EQ(services_.questions.size(), 1u);
  EXPECT_EQ(FirstLines(services_.messages), std::vector<std::string>{"Map File Creation Failed."});

  TypeAndLeave(kXEndField, "10");  // start not below end: refused without a question
  Click(kMapButton);
  EXPECT_EQ(services_.questions.size(), 1u);
  ASSERT_EQ(services_.messages.size(), 2u);
  EXPECT_EQ(services_.messages[1],
            "Map File Creation Failed.\nthe start X 10.0000 is not below the end X 10.0000");
  EXPECT_FALSE(FileExists(File("lid_MAP.tap")));
}

TEST_F(DialogCommandsTest, MapReadsThePathFieldAsItStandsNow) {
  StartDialog();
  Click(kMapButton);  // empty path: nothing at all
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_TRUE(services_.questions.empty());

  Type(kPathField, "lid.tap");  // no folder before the name
  Click(kMapButton);
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{
                "Input File Name Invalid.\nlid.tap: no \"/\" before the last \".\""});
}

TEST_F(DialogCommandsTest, MapReadsALongPathWhole) {
  // Past the 255 bytes of a field's usual read: a cut path would name another file.
  const std::string folder = "jobs/" + std::string(240, 'f');
  const std::string program = WriteProgram(folder + "/lid.tap");
  ASSERT_GT(program.size(), 255u);
  StartDialog();
  TypeExampleJob();
  Click(kAutoRunCheck);  // into the program folder itself
  Type(kPathField, program);
  services_.Answer(Question::kMapAnyway, true);
  Click(kMapButton);
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(ReadFileBytes(File("lid_MAP.tap")), ExpectedMapProgram());
}

TEST_F(DialogCommandsTest, RunFillsTheGridAndWritesTheCompensatedProgram) {
  const std::string program = WriteProgram("lid.tap");
  services_.fileToChoose = program;
  services_.Answer(Question::kAdoptExtent, true);
  COrvaneDlg& dialog = StartDialog();
  Click(kAutoRunCheck);
  Click(kRunButton);
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{"Can't Open SCAN.CSV.\n" + File("scan.csv") +
                                     ": No such file or directory"});

  Click(kBrowseButton);
  TypeExampleJob();
  WriteFileBytes(File("scan.csv"), ScanResults());
  Click(kRunButton);

  EXPECT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(services_.warnings.empty());    // every move was compensated
  EXPECT_EQ(services_.questions.size(), 1u);  // only Browse's: the area is the extent
  ASSERT_NE(dialog.probed(), nullptr);        // the results Run read, kept for the height map
  EXPECT_NEAR(dialog.probed()->zMin, -0.002, 1e-12);  // calibration 1 taken off
  EXPECT_NEAR(dialog.probed()->zMax, 0.03, 1e-12);
  EXPECT_EQ(dialog.probed()->grid.at(3, 0).x, 40.0);
  const std::string compensated = ReadFileBytes(File("lid_RUN.tap"));
  // The cut at Z -0.5 reaches the corner probed 0.03 high.
  EXPECT_NE(compensated.find("\nG1 X40.000000 Y5.000000 Z-0.470000"), std::string::npos)
      << compensated;

  SegmentData probePoints;
  ASSERT_TRUE(LoadSegmentFile(File("DRAWMD.TMP"), probePoints));
  EXPECT_EQ(probePoints.records.size(), 16u);
  EXPECT_TRUE(FileExists(File("DRAWNG.TMP")));
}

// A chip under the probe: Run asks before it writes anything, and writes only on Yes.
TEST_F(DialogCommandsTest, RunAsksAboutDoubtfulResultsAndWritesOnlyOnYes) {
  services_.fileToChoose = WriteProgram("lid.tap");
  services_.Answer(Question::kAdoptExtent, true);
  StartDialog();
  Click(kAutoRunCheck);
  Click(kBrowseButton);
  TypeExampleJob();
  WriteFileBytes(File("scan.csv"), ScanResults(0.8));

  Click(kRunButton);                          // answered No
  ASSERT_EQ(services_.questions.size(), 2u);  // Browse's, then the results'
  const std::string& asked = services_.questions[1];
  EXPECT_TRUE(asked.starts_with("scan.csv does not look like this job's surface:\n1 suspect point"))
      << asked;
  EXPECT_NE(asked.find("column 2 row 2"), std::string::npos) << asked;
  EXPECT_TRUE(asked.ends_with("\nRun with these probe results anyway?")) << asked;
  EXPECT_EQ(FirstLines(services_.messages), std::vector<std::string>{"CSV File Error."});
  EXPECT_FALSE(FileExists(File("lid_RUN.tap")));
  EXPECT_FALSE(FileExists(File("DRAWMD.TMP")));

  services_.answers["scan.csv does not look like this job's surface:"] = true;
  Click(kRunButton);
  EXPECT_EQ(services_.questions.size(), 3u);
  EXPECT_EQ(services_.messages.size(), 1u);
  EXPECT_TRUE(FileExists(File("lid_RUN.tap")));
}

TEST_F(DialogCommandsTest, RunWithADifferentPointCountReportsTheResultsFile) {
  StartDialog();
  WriteFileBytes(File("scan.csv"), ScanResults());
  PickPointCount(kXPointsList, 7);
  Click(kRunButton);
  EXPECT_EQ(services_.messages,
            std::vector<std::string>{
                "CSV File Error.\nline 1: the point X 8.5000 Y 7.0000 (with the probe offset) "
                "lies more than half a grid spacing from X 0.0000 Y 0.0000, the grid point "
                "probed at that line; and " +
                File("scan.csv") + ": 16 result lines, but 7 x 4 points need 28"});
}

// A Run that copied moves without compensation used to look like a success.
TEST_F(DialogCommandsTest, RunThatCopiedMovesWarns) {
  const std::string program = File("lid.tap");
  WriteFileBytes(program, std::string(kProgram) + "G1 Z-0.5\nX10 Y5\nG0 Z2\nX40\n");
  services_.fileToChoose = program;
  services_.Answer(Question::kAdoptExtent, true);
  StartDialog();
  Click(kModalCheck);  // the strict reading, which copies such moves
  Click(kAutoRunCheck);
  Click(kBrowseButton);
  TypeExampleJob();
  WriteFileBytes(File("scan.csv"), ScanResults());
  Click(kRunButton);

  EXPECT_TRUE(services_.messages.empty());
  EXPECT_EQ(services_.warnings,
            std::vector<std::string>{"2 moves copied without compensation (first at line 10)"});
  EXPECT_TRUE(FileExists(File("lid_RUN.tap")));
}

// Where no OpenGL context can be made the preview's area says so, and the rest of the
// dialog is the same: the stored settings shown, Browse, Map and Run writing the same
// files as with a preview, Exit saving the values shown.
TEST_F(DialogCommandsTest, WithoutAPreviewTheSettingsShowAndTheCommandsWriteTheSameFiles) {
  const std::string stored =
      "XSEL=0\nYSEL=0\nXSTR=10.0000\nYSTR=5.0000\nXEND=40.0000\n"
      "YEND=35.0000\nXOFF=1.5000\nYOFF=-2.0000\nPCLR=2.5000\n"
      "PCAL=0.2500\nARUN=0\nMODL=1\nCTRL=0\nPDEP=4.0000\nPFED=10.0000\n"
      "PUNT=0\nSPLT=1\nHMAP=0\nHEXG=0\nHCOL=0\nXPTS=4\nYPTS=4\nSUNT=0\nRETR=0\n"
      "SEEK=60.0000\nLTCH=0.2000\nTUCH=0\nRAPD=1000.0000\nSVER=2\n";
  auto runJob = [&](const std::string& name, bool previewCanDraw) {
    const std::string jobFolder = File(name);
    std::filesystem::create_directory(jobFolder);
    std::filesystem::current_path(jobFolder);
    WriteFileBytes(jobFolder + "/lid.tap", kProgram);
    WriteFileBytes(jobFolder + "/scan.csv", ScanResults());
    WriteFileBytes(jobFolder + "/SETTINGS.SAV", "PDIR=" + jobFolder + "\n" + stored);
    services_ = ScriptedServices();
    services_.previewCanDraw = previewCanDraw;
    services_.fileToChoose = jobFolder + "/lid.tap";
    COrvaneDlg& dialog = StartDialog();
    EXPECT_TRUE(dialog.startupComplete());
    EXPECT_EQ(Text(kXStartField), "10.0000");
    EXPECT_EQ(Text(kYEndField), "35.0000");
    EXPECT_EQ(Text(kXOffsetField), "1.5000");
    EXPECT_EQ(Text(kClearanceField), "2.5000");
    EXPECT_EQ(Text(kCalibrationField), "0.2500");
    EXPECT_EQ(Text(kTotalField), "16");
    EXPECT_EQ(List(kSplitList)->currentText(), "Surface (exact)");
    EXPECT_TRUE(dialog.IsChecked(kModalCheck));
    EXPECT_FALSE(dialog.IsChecked(kAutoRunCheck));
    Click(kBrowseButton);
    Click(kMapButton);
    WriteFileBytes(jobFolder + "/scan.csv", ScanResults());  // the results come after Map
    Click(kRunButton);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
    EXPECT_TRUE(services_.questions.empty());  // the stored area is the program's extent
    Click(kExitButton);
    std::map<std::string, std::string> files;
    for (const char* file :
         {"lid_MAP.tap", "lid_RUN.tap", "DRAWOG.TMP", "DRAWMD.TMP", "DRAWNG.TMP", "SETTINGS.SAV"}) {
      files[file] = ReadFileBytes(jobFolder + "/" + file);
    }
    EXPECT_EQ(files["SETTINGS.SAV"], "PDIR=" + jobFolder + "\n" + stored);
    files.erase("SETTINGS.SAV");
    // The compensated program's first line names the scan.csv of its own folder.
    std::string& run = files["lid_RUN.tap"];
    EXPECT_EQ(run.rfind(std::string(kModalOutputMarker) + jobFolder + "/scan.csv)\n", 0), 0u);
    run.erase(0, run.find('\n'));
    return files;
  };
  const auto withPreview = runJob("with-preview", true);
  const auto without = runJob("without-preview", false);
  EXPECT_TRUE(without == withPreview);
}

// Map and Run under a comma-decimal locale, as a desktop session in Germany runs them,
// must write exactly what they write under the C locale.
class DialogLocaleTest : public DialogCommandsTest {
 protected:
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    DialogCommandsTest::TearDown();
  }

  // Browse, Map and Run in a fresh sub-folder; the files they wrote, by name.
  std::vector<std::pair<std::string, std::string>> RunWholeJob(const std::string& name) {
    const std::string jobFolder = File(name);
    std::filesystem::create_directory(jobFolder);
    std::filesystem::current_path(jobFolder);
    WriteFileBytes(jobFolder + "/lid.tap", kProgram);
    WriteFileBytes(jobFolder + "/scan.csv", ScanResults());

    services_ = ScriptedServices();
    services_.fileToChoose = jobFolder + "/lid.tap";
    services_.Answer(Question::kAdoptExtent, true);
    COrvaneDlg& dialog = StartDialog();
    Click(kAutoRunCheck);
    Click(kBrowseButton);
    TypeExampleJob();
    TypeAndLeave(kCalibrationField, "0.25");
    Click(kMapButton);
    WriteFileBytes(jobFolder + "/scan.csv", ScanResults());  // the results come after Map
    Click(kRunButton);
    EXPECT_TRUE(services_.messages.empty());
    dialog.close();

    std::vector<std::pair<std::string, std::string>> files;
    for (const char* file :
         {"lid_MAP.tap", "lid_RUN.tap", "DRAWOG.TMP", "DRAWMD.TMP", "DRAWNG.TMP", "SETTINGS.SAV"}) {
      files.emplace_back(file, ReadFileBytes(jobFolder + "/" + file));
    }
    // The settings start with the folder of the program, which differs from run to run.
    std::string& settings = files.back().second;
    EXPECT_EQ(settings.rfind("PDIR=" + jobFolder + "\n", 0), 0u) << settings;
    settings.erase(0, settings.find('\n'));
    return files;
  }
};

TEST_F(DialogLocaleTest, MapAndRunWriteTheSameBytesUnderACommaDecimalLocale) {
  std::setlocale(LC_ALL, "C");
  const auto plain = RunWholeJob("c-locale");

  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/install-deps.sh makes it)";
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "de_DE.UTF-8 does not write a decimal comma here";

  const auto german = RunWholeJob("de-locale");
  ASSERT_EQ(german.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(plain[i].first);
    EXPECT_FALSE(plain[i].second.empty());
    // The compensated program's first line names the scan.csv of its own folder.
    std::string germanBytes = german[i].second;
    if (const std::size_t at = germanBytes.find("/de-locale/"); at != std::string::npos) {
      germanBytes.replace(at, 11, "/c-locale/");
    }
    EXPECT_EQ(germanBytes, plain[i].second);
  }
  // The probing program also matches the worked example, so neither run wrote commas.
  EXPECT_EQ(german[0].second.substr(0, 16), "G53Z0\nL21\nG0X8.5");
}

// A log without the "$#" report: the operator types the offset, or cancels.
TEST_F(DialogCommandsTest, ImportAsksForTheWorkOffsetWhenTheLogHasNone) {
  StartDialog();
  TypeExampleJob();
  WriteFileBytes(File("lid.nc"), "G21\nG0 X10 Y5\n");
  Type(kPathField, File("lid.nc"));
  PickListEntry(kControllerList, 2);
  std::string log = ReadRawBytes(ORVANE_TEST_DATA_DIR "/probe/grbl_console_4x4.log");
  const std::string g54 = "[G54:-200.000,-150.000,-40.000]\r\n";
  ASSERT_NE(log.find(g54), std::string::npos);
  log.erase(log.find(g54), g54.size());
  WriteFileBytes(File("console.log"), log);
  services_.logToChoose = File("console.log");

  Click(kImportLogButton);  // cancelled
  ASSERT_EQ(services_.questions.size(), 1U);
  EXPECT_EQ(services_.questions[0].substr(0, 37), "The log reports no work offset: send ");
  ASSERT_EQ(services_.messages.size(), 1U);
  EXPECT_EQ(services_.messages[0].substr(0, 25), "Probe Log Import Failed.\n");
  EXPECT_FALSE(FileExists(File("scan.csv")));

  services_.textsToType = {"-200,-150", "-200,-150,-40"};
  Click(kImportLogButton);
  ASSERT_EQ(services_.questions.size(), 3U);
  EXPECT_NE(services_.questions[2].find("\"-200,-150\" is not three numbers."), std::string::npos)
      << services_.questions[2];
  EXPECT_EQ(services_.messages.size(), 1U);
  EXPECT_EQ(ReadFileBytes(File("scan.csv")).substr(0, 21), "8.5000,7.0000,0.0120\n");
  EXPECT_NE(Text(kStatusLine).find("Work offset: -200.000,-150.000,-40.000, as given."),
            std::string::npos)
      << Text(kStatusLine);
}

}  // namespace
}  // namespace orvane::app::testing

namespace orvane::app::testing {
namespace {

// A G38.2 controller chosen while the calibration holds the probe cycle's start value: the
// field takes 0 and the status line says why; a calibration the operator typed stays.
TEST_F(DialogCommandsTest, G38ControllerTakesCalibrationZeroUnlessTyped) {
  StartDialog();
  ASSERT_EQ(Text(kCalibrationField), "1.0000");
  PickListEntry(kControllerList, 1);
  EXPECT_EQ(Text(kCalibrationField), "0.0000");
  EXPECT_EQ(dialog().job().probeCalibration, 0.0);
  EXPECT_EQ(Text(kStatusLine).rfind("Probe Calibration set to 0 for LinuxCNC (G38.2)", 0), 0U)
      << Text(kStatusLine);

  PickListEntry(kControllerList, 0);
  TypeAndLeave(kCalibrationField, "1");
  PickListEntry(kControllerList, 2);
  EXPECT_EQ(Text(kCalibrationField), "1.0000");
}

// The controller, units, depth and feed reach the job and Map; Import reads a console log
// into scan.csv, in the units the program states.
TEST_F(DialogCommandsTest, ControllerChoiceMapsWithG38AndImportWritesTheScan) {
  StartDialog();
  TypeExampleJob();
  Click(kAutoRunCheck);
  WriteFileBytes(File("lid.nc"), "G21\nG0 X10 Y5\n");
  Type(kPathField, File("lid.nc"));
  PickListEntry(kControllerList, 2);
  PickListEntry(kProbeUnitsList, 1);
  TypeAndLeave(kProbeDepthField, "3.5");
  TypeAndLeave(kProbeFeedField, "20");
  EXPECT_EQ(dialog().job().controller.get(), ProbeController::kGrbl);
  EXPECT_EQ(dialog().job().probeUnits.get(), LengthUnits::kInches);
  EXPECT_EQ(Text(kProbeFeedField), "20.0000");
  EXPECT_FALSE(dialog().Item(kControllerList)->toolTip().isEmpty());
  services_.Answer(Question::kMapAnyway, true);
  Click(kMapButton);
  ASSERT_TRUE(services_.messages.empty()) << services_.messages.front();
  const std::string program = ReadFileBytes(File("lid_MAP.nc"));
  EXPECT_NE(program.find("G21 G90 G94 G40 G17\n"), std::string::npos) << program;
  EXPECT_NE(program.find("G38.2 Z-0.5000 F20.0000\n"), std::string::npos) << program;

  services_.logToChoose = File("console.log");
  WriteFileBytes(File("console.log"), "[PRB:1.000,2.000,-3.000:1]\nok\n");
  Click(kImportLogButton);
  ASSERT_EQ(services_.messages.size(), 1U);
  EXPECT_EQ(services_.messages[0].substr(0, 25), "Probe Log Import Failed.\n");
  EXPECT_FALSE(FileExists(File("scan.csv")));
}

// Probe Again writes the program for the suspect point and two good ones; Import Results
// refuses results whose good points moved, then takes the right ones into scan.csv.
TEST_F(DialogCommandsTest, ProbeAgainThenImportItsResults) {
  StartDialog();
  TypeExampleJob();
  Click(kAutoRunCheck);
  PickListEntry(kControllerList, 1);  // LinuxCNC
  WriteFileBytes(File("lid.nc"), "G21\nG0 X10 Y5\n");
  Type(kPathField, File("lid.nc"));
  // A chip under the probe at the sixth result (column 2, row 3), 1.0080 there: 0.8 too
  // high. Every other line stays as it was.
  std::vector<std::string> lines;
  const std::string clean = ScanResults();
  for (std::size_t at = 0; at < clean.size(); at = clean.find('\n', at) + 1) {
    lines.push_back(clean.substr(at, clean.find('\n', at) - at));
  }
  ASSERT_EQ(lines[5], "18.5000,27.0000,1.0080");
  auto joined = [&lines] {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };
  lines[5] = "18.5000,27.0000,1.8080";
  const std::string withChip = joined();
  WriteFileBytes(File("scan.csv"), withChip);

  Click(kReprobeButton);
  ASSERT_TRUE(services_.messages.empty()) << services_.messages.front();
  EXPECT_EQ(Text(kStatusLine).rfind("3 points to probe again (1 suspect, 2 that passed", 0), 0U)
      << Text(kStatusLine);
  // The moves across before its probes: to the walk's first point, the chip, the walk's
  // last (each probed with a seek and a slow touch).
  std::vector<std::string> probed;
  std::string over;
  std::string line;
  for (char c : ReadFileBytes(File("lid_REPROBE.nc"))) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.starts_with("G0 X")) over = line;
    if (line.starts_with("G38.2") && (probed.empty() || probed.back() != over)) {
      probed.push_back(over);
    }
    line.clear();
  }
  EXPECT_EQ(probed, (std::vector<std::string>{"G0 X8.5000 Y7.0000", "G0 X18.5000 Y27.0000",
                                              "G0 X38.5000 Y7.0000"}));

  services_.logToChoose = File("scan-reprobe.csv");
  WriteFileBytes(File("scan-reprobe.csv"), "8.5,7,1.5\n18.5,27,1.008\n38.5,7,1.53\n");
  Click(kImportReprobeButton);
  ASSERT_EQ(services_.messages.size(), 1U);
  EXPECT_EQ(FirstLines(services_.messages), std::vector<std::string>{"Probe Log Import Failed."});
  EXPECT_EQ(ReadFileBytes(File("scan.csv")), withChip);

  services_.messages.clear();
  WriteFileBytes(File("scan-reprobe.csv"), "8.5,7,1.0\n18.5,27,1.008\n38.5,7,1.03\n");
  Click(kImportReprobeButton);
  EXPECT_TRUE(services_.messages.empty()) << services_.messages.front();
  EXPECT_NE(Text(kStatusLine).find("1 suspect point probed again and replaced"), std::string::npos)
      << Text(kStatusLine);
  EXPECT_EQ(ReadFileBytes(File("scan.csv.orig")), withChip);
  lines[5] = "18.5000,27.0000,1.0080";
  EXPECT_EQ(ReadFileBytes(File("scan.csv")), joined());
}

}  // namespace
}  // namespace orvane::app::testing
