// The desktop's own message boxes, questions and file dialog, and the About box, answered
// by a timer as an operator would answer them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "dialog/QtDialogServices.h"
#include "dialog/Resources.h"
#include "support/DialogFixture.h"
#include "support/TempDir.h"

namespace orvane::app::testing {
namespace {

using orvane::testing::TempDir;
using orvane::testing::WriteFileBytes;

// The give-up time is counted in ticks of this length, not read from a clock: each tick without a
// match adds 10, so the tick that takes the sum past 5000, the 501st, ends the wait.
constexpr int kPollMs = 10;
constexpr int kGiveUpMs = 5000;

// Runs `act` on the first window of type T that waits for the operator (a modal dialog
// or a pop-up menu), from inside its own event loop.
template <typename T>
void WhenShown(std::function<void(T*)> act) {
  // WhenShown only arms the timer and returns, so it must be called before the call that blocks on
  // the window. Whatever `act` captures by reference has to live until the window is answered. The
  // timer has no parent; both ending branches delete it.
  auto* timer = new QTimer;
  // The count is shared because the connected lambda outlives this function and cannot change a
  // value it captured by copy.
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
    // A pop-up menu is looked for first because one can be open while a modal dialog is active as
    // well, and the menu then has the input.
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    if (auto* window = qobject_cast<T*>(shown); window != nullptr && window->isVisible()) {
      // Stopping comes before `act`, which may itself run an event loop: a timer still ticking
      // there would call `act` a second time. The deletion is deferred because this code runs
      // inside the timer's own signal.
      timer->stop();
      timer->deleteLater();
      act(window);
    } else if ((*waited += kPollMs) > kGiveUpMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no window of the expected kind appeared; shown: "
                    << (shown != nullptr ? shown->metaObject()->className() : "none");
      // Let the test go on rather than wait for ever.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      // Closing the modal window ends its event loop, so the blocked call in the test returns and
      // the test finishes as failed.
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
  });
  timer->start(kPollMs);
}

// Copies of what a box showed, taken while it is open so that the test can check them after the
// call has returned. The buttons are a set because their order differs between platforms.
// `busyCursor` starts as true, so a box that was never recorded cannot pass a check that the
// cursor was normal.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::set<QString> buttons;
  bool busyCursor = true;
};

void RecordBox(QMessageBox* box, SeenBox& seen) {
  seen.title = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  // Mnemonic marks depend on the platform theme.
  for (QAbstractButton* button : box->buttons()) {
    // text() returns a copy, so the button itself keeps its mark: "&Yes" is stored as "Yes".
    seen.buttons.insert(button->text().remove(QLatin1Char('&')));
  }
  // Null means that no override is in force, which counts as not busy.
  const QCursor* cursor = QApplication::overrideCursor();
  seen.busyCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(QtDialogServicesTest, MessageHasTheApplicationsNameAndOnlyAnOkButton) {
  QtDialogServices services;
  SeenBox seen;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    RecordBox(box, seen);
    box->button(QMessageBox::Ok)->click();
  });
  QApplication::setOverrideCursor(Qt::WaitCursor);  // as while a command works
  services.ShowMessage(nullptr, "CSV File Error.");

  EXPECT_EQ(seen.title, "Orvane");
  EXPECT_EQ(seen.text, "CSV File Error.");
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, std::set<QString>{"OK"});
  EXPECT_FALSE(seen.busyCursor) << "the operator must not see the busy cursor while asked";
  // The wait cursor must be back after the box. Taking off the one override this test set must
  // then leave none, which shows that the call left no extra entry on Qt's cursor stack.
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtDialogServicesTest, WarningHasTheApplicationsNameAWarningIconAndAnOkButton) {
  QtDialogServices services;
  SeenBox seen;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    RecordBox(box, seen);
    box->button(QMessageBox::Ok)->click();
  });
  services.ShowWarning(nullptr, "3 moves copied without compensation (first at line 7)");

  EXPECT_EQ(seen.title, "Orvane");
  EXPECT_EQ(seen.text, "3 moves copied without compensation (first at line 7)");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
  EXPECT_EQ(seen.buttons, std::set<QString>{"OK"});
}

TEST(QtDialogServicesTest, OnlyYesAcceptsAQuestion) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> answer;
    bool expected;
  };
  // Enter expects true, so Yes has to be the default button, and Escape has to count as No.
  const Case cases[] = {
      {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
      {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
  };
  QtDialogServices services;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeenBox seen;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      RecordBox(box, seen);
      c.answer(box);
    });
    const bool answer = services.AskYesNo(nullptr, QuestionText(Question::kRunAnyway));
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(seen.title, "Orvane");
    EXPECT_EQ(seen.text, "Min/Max values are differnt from Start/End positions. Run anyway?");
    EXPECT_EQ(seen.buttons, (std::set<QString>{"Yes", "No"}));
  }
}

class OpenFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Twelve files, nine of which match the G-code filter. "f.tapx" checks that an extension must
    // match whole, "NOEXT" that a name without one is hidden, and the mixed case that case does
    // not matter.
    for (const char* name : {"a.TAP", "b.tap", "c.NC", "d.nc", "e.Tap", "g.ngc", "h.GCODE", "i.cnc",
                             "notes.txt", "f.tapx", "NOEXT", "j.dxf"}) {
      WriteFileBytes(folder_.File(name), "G0 X0\n");
    }
  }

  // The names the dialog lists in the folder under the filter chosen.
  std::set<QString> Listed(QFileDialog& dialog) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    // EXPECT with an explicit return, because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_NE(model, nullptr);
    if (model == nullptr) return {};
    const QModelIndex root = model->index(QString::fromStdString(folder_.path()));
    // QFileSystemModel reads folders in the background, so the row count can still be zero just
    // after the dialog is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) > 0; }));
    QTest::qWait(50);  // let the filter settle after the last rows arrived
    std::set<QString> names;
    for (int row = 0; row < model->rowCount(root); ++row) {
      names.insert(model->index(row, 0, root).data().toString());
    }
    return names;
  }

  TempDir folder_;
};

// Only *.TAP and *.NC used to be offered, which hid most CAM output (.ngc, .gcode ...).
TEST_F(OpenFileDialogTest, GCodeFilterOffersTheExtensionsMachinistsUseInEitherCase) {
  QFileDialog dialog;
  ConfigureOpenFileDialog(dialog, QString::fromStdString(folder_.path()));
  EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder_.path()));
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);

  // This is the object name in Qt's own widget dialog; a native file dialog has no such child to
  // find.
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemText(0), "GCode Files (*.tap, *.nc, *.ngc, *.gcode, *.cnc, *.txt)");
  EXPECT_EQ(types->itemText(1), "All files");

  dialog.show();
  EXPECT_EQ(Listed(dialog), (std::set<QString>{"a.TAP", "b.tap", "c.NC", "d.nc", "e.Tap", "g.ngc",
                                               "h.GCODE", "i.cnc", "notes.txt"}));

  dialog.selectNameFilter(GCodeFileFilters().at(1));
  EXPECT_EQ(Listed(dialog).size(), 12u);
}

TEST_F(OpenFileDialogTest, ChosenPathComesBackAsItIsSpelled) {
  QtDialogServices services;
  const QString chosen = QString::fromStdString(folder_.File("e.Tap"));
  QString startedIn;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    startedIn = dialog->directory().absolutePath();
    dialog->selectFile(chosen);
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_EQ(services.GetOpenFileName(nullptr, folder_.path()), folder_.File("e.Tap"));
  EXPECT_EQ(startedIn, QString::fromStdString(folder_.path()));

  // Each WhenShown answers one window, so the second dialog needs its own. Cancelling must give
  // nullopt, not an empty path.
  WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(services.GetOpenFileName(nullptr, folder_.path()), std::nullopt);
}

class AboutBoxTest : public DialogFixture {
 protected:
  // Checks the About box that appears, then closes it with its OK button.
  void ExpectAboutBox() {
    // The findings go into members because this lambda runs after ExpectAboutBox has returned,
    // while the box is open.
    WhenShown<QDialog>([this](QDialog* about) {
      aboutTitle_ = about->windowTitle();
      for (QLabel* label : about->findChildren<QLabel*>()) aboutTexts_.insert(label->text());
      auto* ok = about->findChild<QPushButton*>();
      ASSERT_NE(ok, nullptr);
      okIsDefault_ = ok->isDefault();
      QTest::keyClick(about, Qt::Key_Return);  // the default button closes it
    });
  }

  void CheckAboutBoxWasShown() {
    EXPECT_EQ(aboutTitle_, "About Orvane");
    EXPECT_EQ(aboutTexts_.count("Orvane, Version 1.0"), 1u);
    EXPECT_TRUE(okIsDefault_);
    // No modal window left means that Enter really closed the box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  QString aboutTitle_;
  std::set<QString> aboutTexts_;
  bool okIsDefault_ = false;
};

TEST_F(AboutBoxTest, ContextMenuOffersTheAboutBox) {
  COrvaneDlg& dialog = StartDialog();
  // An edit made before the box opens, checked at the end to show that the About box leaves the
  // job's values alone.
  TypeAndLeave(kXStartField, "3");
  QString offered;
  WhenShown<QMenu>([&](QMenu* menu) {
    ASSERT_EQ(menu->actions().size(), 1);
    offered = menu->actions().front()->text();
    // Armed before the entry is triggered, since trigger() may not return until the About box has
    // been closed.
    ExpectAboutBox();
    QAction* about = menu->actions().front();
    menu->close();  // as choosing an entry closes the menu first
    about->trigger();
  });
  const QPoint inside(5, dialog.height() - 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, inside, dialog.mapToGlobal(inside));
  QApplication::sendEvent(&dialog, &event);
  // The box may open only after the menu has gone, so the test waits until its title has been
  // recorded.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !aboutTitle_.isEmpty(); }));

  EXPECT_EQ(offered, "&About Orvane...");
  CheckAboutBoxWasShown();
  EXPECT_EQ(dialog.job().xStart, 3.0);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutBoxTest, F1ShowsTheAboutBox) {
  StartDialog();
  ExpectAboutBox();
  // The key goes to whichever widget has the focus, as a real key press would. Nothing waits
  // afterwards, so the box must have opened and closed before keyClick returns.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  CheckAboutBoxWasShown();
}

}  // namespace
}  // namespace orvane::app::testing
