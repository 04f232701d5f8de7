#include "DialogFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace orvane::app::testing {

void DialogFixture::SetUp() {
  savedDirectory_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
}

void DialogFixture::TearDown() {
  dialog_.reset();  // saves its settings into the program folder, if it started
  std::filesystem::current_path(savedDirectory_);
}

COrvaneDlg& DialogFixture::StartDialog() {
  dialog_ = std::make_unique<COrvaneDlg>(services_);
  dialog_->OnInitDialog();
  dialog_->show();
  dialog_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
  return *dialog_;
}

std::string DialogFixture::Text(int id) const { return dialog_->GetItemText(id); }

QLineEdit* DialogFixture::Field(int id) const {
  auto* field = qobject_cast<QLineEdit*>(dialog_->Item(id));
  EXPECT_NE(field, nullptr) << "no field " << id;
  return field;
}

QComboBox* DialogFixture::List(int id) const {
  auto* list = qobject_cast<QComboBox*>(dialog_->Item(id));
  EXPECT_NE(list, nullptr) << "no list " << id;
  return list;
}

void DialogFixture::Type(int id, std::string_view text) {
  QLineEdit* field = Field(id);
  QTest::mouseClick(field, Qt::LeftButton);
  ASSERT_TRUE(field->hasFocus()) << "field " << id << " did not take the focus";
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void DialogFixture::TypeAndLeave(int id, std::string_view text) {
  Type(id, text);
  QTest::keyClick(Field(id), Qt::Key_Tab);
  EXPECT_FALSE(Field(id)->hasFocus());
}

void DialogFixture::PickListEntry(int id, int index) {
  QComboBox* list = List(id);
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

void DialogFixture::PickPointCount(int id, int count) {
  const int index = List(id)->findText(QString::number(count));
  ASSERT_GE(index, 0) << "no entry " << count << " in list " << id;
  PickListEntry(id, index);
}

void DialogFixture::Click(int id) {
  auto* button = qobject_cast<QAbstractButton*>(dialog_->Item(id));
  ASSERT_NE(button, nullptr) << "no button " << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace orvane::app::testing
