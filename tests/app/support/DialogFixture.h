// A main dialog run in a fresh program folder, with scripted services, driven as an
// operator drives it: typing into fields and leaving them, picking list entries,
// clicking. The current directory is the program folder while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "ScriptedServices.h"
#include "dialog/OrvaneDlg.h"
#include "support/TempDir.h"

class QComboBox;
class QLineEdit;

namespace orvane::app::testing {

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the dialog, runs its start-up and shows it as the active window.
  COrvaneDlg& StartDialog();
  COrvaneDlg& dialog() { return *dialog_; }

  std::string Text(int id) const;
  QLineEdit* Field(int id) const;
  QComboBox* List(int id) const;

  // Gives the field the focus, replaces its text by typing, and keeps the focus there.
  void Type(int id, std::string_view text);
  // Types, then leaves the field with Tab.
  void TypeAndLeave(int id, std::string_view text);
  // Picks entry `index` with the keyboard, as an operator scrolls through the list.
  void PickListEntry(int id, int index);
  // The entry of a point list that shows `count`, picked as PickListEntry does.
  void PickPointCount(int id, int count);
  void Click(int id);

  // A file in the program folder.
  std::string File(std::string_view name) const { return folder_.File(name); }
  const std::string& folder() const { return folder_.path(); }

  ScriptedServices services_;

 private:
  orvane::testing::TempDir folder_;
  std::filesystem::path savedDirectory_;
  std::unique_ptr<COrvaneDlg> dialog_;
};

}  // namespace orvane::app::testing
