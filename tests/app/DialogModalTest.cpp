// The check box "Read modal G-code" in the real dialog: Browse offers it when the strict
// reading would leave moves uncompensated, and a refused program is reported by line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <string>
#include <vector>

#include "dialog/Resources.h"
#include "support/DialogFixture.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::WriteFileBytes;

// Moves without a motion word after the first feed: the strict reading sees X 10 only.
constexpr std::string_view kModalProgram =
    "G21\n"
    "G0 X10 Y5 Z2\n"
    "G1 Z-0.5 F200\n"
    "X40\n"
    "Y35\n"
    "G0 Z2\n";

class DialogModalTest : public DialogFixture {
 protected:
  bool Ticked() { return qobject_cast<QCheckBox*>(dialog().Item(kModalCheck))->isChecked(); }
};

TEST_F(DialogModalTest, BrowseOffersTheModalReadingAndTicksTheBoxOnYes) {
  const std::string offer =
      "This program has 2 moves that the strict reading leaves uncompensated (first at line "
      "4). Read it as modal G-code?";
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    services_.fileToChoose = File(yes ? "yes.nc" : "no.nc");
    WriteFileBytes(*services_.fileToChoose, kModalProgram);
    services_.answers[offer] = yes;
    COrvaneDlg& dialog = StartDialog();
    if (Ticked()) Click(kModalCheck);  // the strict reading, chosen (and saved on close)
    ASSERT_FALSE(Ticked());

    Click(kBrowseButton);

    ASSERT_FALSE(services_.questions.empty());
    EXPECT_EQ(services_.questions.front(), offer);
    EXPECT_EQ(Ticked(), yes);
    EXPECT_EQ(dialog.job().reading.get(), yes ? Reading::kModal : Reading::kStrict);
    // Scanned again the modal way: the extent reaches X 40 and Y 35.
    EXPECT_EQ(Text(kXMaxField), yes ? "40.0000" : "10.0000");
    EXPECT_EQ(Text(kYMaxField), yes ? "35.0000" : "5.0000");
    services_.questions.clear();
  }
}

TEST_F(DialogModalTest, TheBoxSetsTheReadingAndARefusalNamesItsLine) {
  services_.fileToChoose = File("shift.nc");
  WriteFileBytes(*services_.fileToChoose, "G0 X0 Y0 Z5\nG10 L2 P1 X0\n");
  COrvaneDlg& dialog = StartDialog();
  EXPECT_TRUE(Ticked());  // the modal reading is the default
  EXPECT_EQ(dialog.job().reading.get(), Reading::kModal);

  Click(kBrowseButton);

  EXPECT_EQ(services_.messages,
            std::vector<std::string>{"LINE 2: G10 L2 sets a work offset: the probe map would "
                                     "no longer line up with the work"});
  Click(kModalCheck);
  EXPECT_EQ(dialog.job().reading.get(), Reading::kStrict);
}

}  // namespace
}  // namespace orvane::app::testing
