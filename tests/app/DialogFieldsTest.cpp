// The main dialog's fields, lists and check box kept in step with the job, through the
// real widgets; start-up and close with the settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "dialog/Resources.h"
#include "logic/JobControls.h"
#include "support/DialogFixture.h"
#include "support/StandInPreview.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::FileExists;
using orvane::testing::ReadFileBytes;
using orvane::testing::WriteFileBytes;

class DialogFieldsTest : public DialogFixture {};

TEST_F(DialogFieldsTest, FirstStartShowsTheStartValuesWithThePathFieldFocused) {
  COrvaneDlg& dialog = StartDialog();
  EXPECT_TRUE(dialog.startupComplete());
  for (int id : {kXMinField, kXMaxField, kYMinField, kYMaxField, kXStartField, kXEndField,
                 kYStartField, kYEndField, kXOffsetField, kYOffsetField}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Text(id), "0.0000");
  }
  EXPECT_EQ(Text(kCalibrationField), "1.0000");
  EXPECT_EQ(Text(kClearanceField), "2.0000");
  EXPECT_EQ(List(kXPointsList)->currentText(), "4");
  EXPECT_EQ(List(kYPointsList)->currentText(), "4");
  EXPECT_TRUE(dialog.IsChecked(kAutoRunCheck));
  EXPECT_EQ(Text(kTotalField), "16");
  EXPECT_EQ(Text(kXSizeField), "0.0000");
  EXPECT_EQ(Text(kYSizeField), "0.0000");
  EXPECT_EQ(Text(kPathField), "");
  EXPECT_EQ(QApplication::focusWidget(), dialog.Item(kPathField));

  EXPECT_EQ(dialog.job().programDir, folder());
  EXPECT_EQ(dialog.job().lastDir, folder());
}

TEST_F(DialogFieldsTest, PointListsOfferEveryCountFromTwoToTwoHundred) {
  COrvaneDlg& dialog = StartDialog();
  for (int id : {kXPointsList, kYPointsList}) {
    SCOPED_TRACE(id);
    QComboBox* list = List(id);
    ASSERT_EQ(list->count(), 199);
    for (int index = 0; index < 199; ++index) {
      EXPECT_EQ(list->itemText(index), QString::number(index + 2));
      EXPECT_EQ(dialog.GetItemData(id, index), index + 2);
    }
    EXPECT_EQ(dialog.GetItemData(id, 199), -1);
    EXPECT_EQ(dialog.GetItemData(id, -1), -1);
  }
}

// A list of 199 entries is picked from by typing the count into it, as in any list.
TEST_F(DialogFieldsTest, TypingACountIntoAPointListPicksIt) {
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kYEndField, "68");
  QComboBox* list = List(kYPointsList);
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(list, "35");
  EXPECT_EQ(list->currentText(), "35");
  EXPECT_EQ(dialog.job().yPoints, 35);
  EXPECT_EQ(Text(kTotalField), "140");
  EXPECT_EQ(Text(kYSizeField), "1.9429");
}

TEST_F(DialogFieldsTest, TypedNumbersAreReadWhenTheFieldLosesTheFocus) {
  struct Case {
    const char* typed;
    double stored;      // in the job once the field was left
    const char* shown;  // in the field afterwards
  };
  const Case cases[] = {
      {"12.5", 12.5, "12.5000"}, {"1e3", 7.25, "7.2500"},  // rejected: the earlier value comes back
      {"+5", 7.25, "7.2500"},    {"3,5", 7.25, "7.2500"},   {"1..2", 7.25, "7.2500"},
      {"abc", 7.25, "7.2500"},   {"1-2", 1.0, "1.0000"},    {"--3", 0.0, "0.0000"},
      {"", 0.0, "0.0000"},       {" ", 0.0, "0.0000"},      {"-", 0.0, "0.0000"},
      {".", 0.0, "0.0000"},      {"-0.5", -0.5, "-0.5000"}, {"12.34567", 12.34567, "12.3457"},
  };
  COrvaneDlg& dialog = StartDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    TypeAndLeave(kXStartField, "7.25");
    TypeAndLeave(kXStartField, c.typed);
    EXPECT_EQ(dialog.job().xStart, c.stored);
    EXPECT_EQ(Text(kXStartField), c.shown);
  }
}

TEST_F(DialogFieldsTest, EveryEditableFieldFeedsItsOwnJobValue) {
  struct Case {
    int id;
    double JobSettings::*value;
  };
  const Case cases[] = {
      {kXStartField, &JobSettings::xStart},
      {kXEndField, &JobSettings::xEnd},
      {kYStartField, &JobSettings::yStart},
      {kYEndField, &JobSettings::yEnd},
      {kXOffsetField, &JobSettings::xOffset},
      {kYOffsetField, &JobSettings::yOffset},
      {kCalibrationField, &JobSettings::probeCalibration},
      {kClearanceField, &JobSettings::probeClearance},
  };
  COrvaneDlg& dialog = StartDialog();
  double typed = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    typed += 1.0;
    TypeAndLeave(c.id, std::to_string(static_cast<int>(typed)));
    EXPECT_EQ(dialog.job().*c.value, typed);
  }
}

TEST_F(DialogFieldsTest, FieldIsReadOnLeavingEvenWhenItsTextDidNotChange) {
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kXStartField, "12.34567");
  EXPECT_EQ(dialog.job().xStart, 12.34567);

  // Only passing through another field: its text stays, yet every field is read again.
  QTest::mouseClick(Field(kYStartField), Qt::LeftButton);
  QTest::keyClick(Field(kYStartField), Qt::Key_Tab);
  EXPECT_EQ(dialog.job().xStart, 12.3457);
}

TEST_F(DialogFieldsTest, SizesDivideTheSignedRangeByThePointCount) {
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kXEndField, "100");
  EXPECT_EQ(Text(kXSizeField), "25.0000");

  TypeAndLeave(kXStartField, "100");
  TypeAndLeave(kXEndField, "0");
  EXPECT_EQ(Text(kXSizeField), "-25.0000");

  TypeAndLeave(kYEndField, "-30");
  EXPECT_EQ(Text(kYSizeField), "-7.5000");
  EXPECT_EQ(dialog.job().yEnd, -30.0);
}

TEST_F(DialogFieldsTest, PickingPointCountsUpdatesJobAndDerivedFields) {
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kXEndField, "100");

  PickPointCount(kXPointsList, 100);
  EXPECT_EQ(dialog.job().xPoints, 100);
  EXPECT_EQ(Text(kTotalField), "400");
  EXPECT_EQ(Text(kXSizeField), "1.0000");

  PickPointCount(kXPointsList, 200);
  PickPointCount(kYPointsList, 200);
  EXPECT_EQ(dialog.job().yPoints, 200);
  EXPECT_EQ(Text(kTotalField), "40000");

  PickPointCount(kXPointsList, 2);
  PickPointCount(kYPointsList, 7);
  EXPECT_EQ(dialog.job().xPoints, 2);
  EXPECT_EQ(dialog.job().yPoints, 7);
  EXPECT_EQ(Text(kTotalField), "14");
  EXPECT_EQ(Text(kXSizeField), "50.0000");
}

TEST_F(DialogFieldsTest, CheckBoxClicksSetAndClearAutoRun) {
  COrvaneDlg& dialog = StartDialog();
  Click(kAutoRunCheck);
  EXPECT_EQ(dialog.job().autoRun.stored(), 0);
  Click(kAutoRunCheck);
  EXPECT_EQ(dialog.job().autoRun.stored(), 1);
}

TEST_F(DialogFieldsTest, SplitListChoosesTheSplitRule) {
  COrvaneDlg& dialog = StartDialog();
  QComboBox* list = List(kSplitList);
  ASSERT_EQ(list->count(), 2);
  constexpr int kFixedEntry = static_cast<int>(SplitRule::kFixed);
  constexpr int kSurfaceEntry = static_cast<int>(SplitRule::kSurface);
  EXPECT_EQ(list->itemText(kFixedEntry), "Fixed (0.015 pieces)");
  EXPECT_EQ(list->itemText(kSurfaceEntry), "Surface (exact)");
  EXPECT_EQ(list->currentIndex(), kSurfaceEntry);  // the start value

  PickListEntry(kSplitList, kSurfaceEntry);
  EXPECT_EQ(dialog.job().splitRule.get(), SplitRule::kSurface);
  PickListEntry(kSplitList, kFixedEntry);
  EXPECT_EQ(dialog.job().splitRule.get(), SplitRule::kFixed);

  // A rule the list does not offer shows no entry and reads as the fixed rule.
  dialog.job().splitRule = SplitRuleSetting::FromStored(7);
  dialog.UpdateControls();
  EXPECT_EQ(list->currentIndex(), -1);
  TypeAndLeave(kXOffsetField, "1");
  EXPECT_EQ(dialog.job().splitRule.get(), SplitRule::kFixed);
  EXPECT_EQ(list->currentIndex(), kFixedEntry);
}

TEST_F(DialogFieldsTest, SettingControlsFromCodeRaisesNoNotification) {
  COrvaneDlg& dialog = StartDialog();
  Type(kXStartField, "5");  // focus stays in the field

  // What a command does: change the job and refresh the controls. Had any of the
  // refreshed controls notified, ReadControls would have run and taken the typed start
  // into the job.
  dialog.job().xEnd = 40.0;
  dialog.job().xPoints = 40;
  dialog.job().autoRun = false;
  dialog.job().splitRule = SplitRule::kSurface;
  dialog.UpdateControls();
  EXPECT_EQ(List(kSplitList)->currentText(), "Surface (exact)");
  EXPECT_EQ(Text(kXEndField), "40.0000");
  EXPECT_EQ(List(kXPointsList)->currentText(), "40");
  EXPECT_FALSE(dialog.IsChecked(kAutoRunCheck));
  EXPECT_EQ(Text(kXSizeField), "1.0000");  // 0 to 40 in 40 points, as the job holds it
  EXPECT_EQ(Text(kTotalField), "160");
  EXPECT_EQ(dialog.job().xStart, 0.0);
  EXPECT_EQ(dialog.job().xPoints, 40);
  EXPECT_FALSE(dialog.job().autoRun.get());
}

TEST_F(DialogFieldsTest, ControlAccessReadsAtMost255Bytes) {
  COrvaneDlg& dialog = StartDialog();
  dialog.SetItemText(kPathField, std::string(300, 'a'));
  EXPECT_EQ(dialog.GetItemText(kPathField), std::string(255, 'a'));

  // Cut at a whole character: 254 ASCII bytes, then a two-byte letter.
  dialog.SetItemText(kPathField, std::string(254, 'a') + "\xC3\xA9" + "b");
  EXPECT_EQ(dialog.GetItemText(kPathField), std::string(254, 'a'));

  dialog.SetCurSel(kXPointsList, 199);
  EXPECT_EQ(dialog.GetCurSel(kXPointsList), -1);
  dialog.SetCurSel(kXPointsList, 3);
  EXPECT_EQ(dialog.GetCurSel(kXPointsList), 3);
}

TEST_F(DialogFieldsTest, SettingsFileFillsTheControlsAtStart) {
  WriteFileBytes(File("SETTINGS.SAV"),
                 "PDIR=/jobs/lids\nXSEL=3\nYSEL=60\nXSTR=10\nYSTR=5\nXEND=40\nYEND=35\n"
                 "XOFF=1.5\nYOFF=-2\nPCLR=2.5\nPCAL=0.75\nARUN=0\nSPLT=1\n");
  COrvaneDlg& dialog = StartDialog();
  EXPECT_EQ(List(kSplitList)->currentText(), "Surface (exact)");
  EXPECT_EQ(dialog.job().splitRule.get(), SplitRule::kSurface);
  EXPECT_EQ(dialog.job().lastDir, "/jobs/lids");
  EXPECT_EQ(List(kXPointsList)->currentText(), "16");
  EXPECT_EQ(Text(kXStartField), "10.0000");
  EXPECT_EQ(Text(kYEndField), "35.0000");
  EXPECT_EQ(Text(kXOffsetField), "1.5000");
  EXPECT_EQ(Text(kYOffsetField), "-2.0000");
  EXPECT_EQ(Text(kClearanceField), "2.5000");
  EXPECT_EQ(Text(kCalibrationField), "0.7500");
  EXPECT_FALSE(dialog.IsChecked(kAutoRunCheck));
  EXPECT_EQ(Text(kXSizeField), "1.8750");

  // YSEL=60 is no entry of the lists: it reads as 4 points.
  EXPECT_EQ(List(kYPointsList)->currentText(), "4");
  EXPECT_EQ(dialog.job().yPoints, 4);
  EXPECT_EQ(Text(kTotalField), "64");
}

// A file holds the exact counts after the twelve lines; one that does not round to the
// list entry beside it gives way to that entry, and the status line says so.
TEST_F(DialogFieldsTest, ExactPointCountsFromTheSettingsFileAndBackIntoIt) {
  WriteFileBytes(File("SETTINGS.SAV"),
                 "XSEL=8\nYSEL=1\nXEND=68\nYEND=35\nXPTS=35\nYPTS=37\nSVER=2\n");
  COrvaneDlg& dialog = StartDialog();
  EXPECT_EQ(List(kXPointsList)->currentText(), "35");
  EXPECT_EQ(List(kYPointsList)->currentText(), "8");
  EXPECT_EQ(Text(kTotalField), "280");
  EXPECT_EQ(Text(kStatusLine),
            "SETTINGS.SAV: YPTS=37 does not round to YSEL=1: 8 points along Y taken, as YSEL=1 "
            "gives");

  PickPointCount(kYPointsList, 7);
  Click(kExitButton);
  const std::string saved = ReadFileBytes(File("SETTINGS.SAV"));
  EXPECT_NE(saved.find("\nXSEL=8\nYSEL=1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nXPTS=35\nYPTS=7\nSUNT=-1\nRETR=0\nSEEK=60.0000\nLTCH=0.2000\nTUCH=0\n"
                       "RAPD=1000.0000\nSVER=2\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(dialog.job().yPoints, 7);
}

// Every save wrote MODL=0 and SPLT=0 before the version line, chosen or not.
TEST_F(DialogFieldsTest, AnOlderSettingsFileStartsWithTheSafeDefaultsAndSaysSo) {
  WriteFileBytes(File("SETTINGS.SAV"), "XSTR=10\nARUN=0\nMODL=0\nSPLT=0\n");
  COrvaneDlg& dialog = StartDialog();
  EXPECT_TRUE(dialog.IsChecked(kModalCheck));
  EXPECT_EQ(List(kSplitList)->currentText(), "Surface (exact)");
  EXPECT_EQ(Text(kXStartField), "10.0000");
  EXPECT_EQ(Text(kStatusLine),
            "SETTINGS.SAV is from an older Orvane: now reading programs as the controller does "
            "and splitting feed moves where the surface changes plane, the safe defaults; the "
            "next save keeps the choice");
}

TEST_F(DialogFieldsTest, AutoRunOtherThanZeroOrOneShowsCheckedAndStaysSet) {
  WriteFileBytes(File("SETTINGS.SAV"), "ARUN=5\n");
  COrvaneDlg& dialog = StartDialog();
  EXPECT_TRUE(dialog.IsChecked(kAutoRunCheck));
  EXPECT_EQ(dialog.job().autoRun.stored(), 5);
}

// How the dialog is closed: each way must save what the fields show at that moment, the
// value still being typed included.
enum class CloseBy { kExit, kEscape, kCloseBox };

class DialogCloseTest : public DialogFixture, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(DialogCloseTest, SavesTheSettingsWithTheValuesShown) {
  COrvaneDlg& dialog = StartDialog();
  TypeAndLeave(kYEndField, "35");
  PickPointCount(kXPointsList, 11);  // kept as the nearest of the old lists', 12: XSEL=2
  Click(kAutoRunCheck);
  PickListEntry(kSplitList, static_cast<int>(SplitRule::kFixed));
  Click(kModalCheck);          // ticked at start: the modal reading is the default
  Type(kXStartField, "12.5");  // not left before closing

  switch (GetParam()) {
    case CloseBy::kExit:
      Click(kExitButton);
      break;
    case CloseBy::kEscape:
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      break;
    case CloseBy::kCloseBox:
      dialog.close();
      break;
  }
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(ReadFileBytes(File("SETTINGS.SAV")),
            "PDIR=" + folder() +
                "\nXSEL=2\nYSEL=0\nXSTR=12.5000\nYSTR=0.0000\nXEND=0.0000\n"
                "YEND=35.0000\nXOFF=0.0000\nYOFF=0.0000\nPCLR=2.0000\nPCAL=1.0000\nARUN=0\n"
                "MODL=0\nCTRL=0\nPDEP=4.0000\nPFED=10.0000\nPUNT=0\nSPLT=0\nHMAP=0\nHEXG=0\n"
                "HCOL=0\nXPTS=11\nYPTS=4\nSUNT=0\nRETR=0\nSEEK=60.0000\nLTCH=0.2000\nTUCH=0\n"
                "RAPD=1000.0000\nSVER=2\n");
}

INSTANTIATE_TEST_SUITE_P(EachWay, DialogCloseTest,
                         ::testing::Values(CloseBy::kExit, CloseBy::kEscape, CloseBy::kCloseBox),
                         [](const ::testing::TestParamInfo<CloseBy>& param) {
                           switch (param.param) {
                             case CloseBy::kExit:
                               return "Exit";
                             case CloseBy::kEscape:
                               return "Escape";
                             case CloseBy::kCloseBox:
                               return "CloseBox";
                           }
                           return "";
                         });

TEST_F(DialogFieldsTest, ProgramFolderIsTheDirectoryStartedFrom) {
  const std::string other = File("other");
  std::filesystem::create_directory(other);
  std::filesystem::current_path(other);
  orvane::testing::WriteFileBytes(other + "/SETTINGS.SAV", "XSTR=3\n");

  COrvaneDlg& dialog = StartDialog();
  EXPECT_EQ(dialog.job().programDir, other);
  EXPECT_EQ(Text(kXStartField), "3.0000");
  Click(kExitButton);
  EXPECT_TRUE(FileExists(other + "/SETTINGS.SAV"));
  EXPECT_FALSE(FileExists(File("SETTINGS.SAV")));
}

// What the number fields take as typed: a rejected text leaves the job's value.
TEST(NumericTextTest, AcceptsWhatReadsAsANumberAndRejectsLettersAndOtherPunctuation) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"12.5", true}, {"", true},      {" ", true},        {"-", true},    {".", true},
      {"1-2", true},  {"--3", true},   {"\t7", true},      {"\xe9", true}, {"1e3", false},
      {"+5", false},  {"3,5", false},  {"1..2", false},    {"abc", false}, {"5#", false},
      {"(1)", false}, {"1.5.", false}, {"12.34567", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsNumericText(c.text), c.accepted);
  }
}

}  // namespace
}  // namespace orvane::app::testing
