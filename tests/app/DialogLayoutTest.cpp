// The main dialog's layout: dialog units converted as the Windows dialog manager converts
// them, every control at its place, tab order, read-only fields, no default button.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <vector>

#include "dialog/DialogUnits.h"
#include "dialog/PreviewWindow.h"
#include "dialog/Resources.h"
#include "support/DialogFixture.h"

namespace orvane::app::testing {
namespace {

QRect ToQRect(const DialogRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

TEST(DialogUnitsTest, BaseUnitsRoundTheAverageLetterWidth) {
  struct Case {
    int sampleWidth;
    int height;
    int x;
  };
  // 52 letters of 6.0, 6.49 and 6.5 pixels on average; the last rounds up.
  const Case cases[] = {{312, 13, 6}, {337, 13, 6}, {338, 13, 7}, {317, 13, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sampleWidth);
    BaseUnits units = BaseUnitsFromMetrics(c.sampleWidth, c.height);
    EXPECT_EQ(units.x, c.x);
    EXPECT_EQ(units.y, c.height);
  }
}

TEST(DialogUnitsTest, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 13, 8), 8);      // 8.125
  EXPECT_EQ(MulDiv(220, 13, 8), 358);  // 357.5
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(DialogUnitsTest, EightPointBaseUnitsGiveTheOriginalDialogSize) {
  const BaseUnits units{6, 13};
  DialogRect client = MapControlRect({0, 0, 700, 232}, units);
  EXPECT_EQ(client.width, 1050);
  EXPECT_EQ(client.height, 377);

  // The preview is placed by its corners, so its height is not that of a 205-unit control.
  DialogRect preview = MapDialogRect(330, 15, 640, 220, units);
  EXPECT_EQ(preview.x, 495);
  EXPECT_EQ(preview.y, 24);
  EXPECT_EQ(preview.width, 465);
  EXPECT_EQ(preview.height, 334);
  EXPECT_EQ(MapControlRect({330, 15, 310, 205}, units).height, 333);
}

class DialogLayoutTest : public DialogFixture {
 protected:
  // Every widget of the dialog that the template made, with its rectangle in pixels.
  struct Placed {
    const ControlTemplate* control;
    QWidget* widget;
  };
  std::vector<Placed> PlacedControls() {
    std::vector<Placed> placed;
    const QList<QWidget*> children = dialog().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const ControlTemplate& control : kMainDialog.controls) {
      QWidget* widget = nullptr;
      if (control.id != kStaticId) {
        widget = dialog().Item(control.id);
      } else {
        const QString text =
            QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
        for (QWidget* child : children) {
          auto* label = qobject_cast<QLabel*>(child);
          auto* group = qobject_cast<QGroupBox*>(child);
          if ((label != nullptr && label->text() == text) ||
              (group != nullptr && group->title() == text)) {
            widget = child;
          }
        }
      }
      EXPECT_NE(widget, nullptr) << "no control for \"" << control.text << "\"";
      if (widget != nullptr) placed.push_back({&control, widget});
    }
    return placed;
  }
};

TEST_F(DialogLayoutTest, DialogFontGivesTheOriginalBaseUnits) {
  COrvaneDlg& dialog = StartDialog();
  const QString family = QFontInfo(dialog.font()).family();
  if (family != "DejaVu Sans Condensed") {
    GTEST_SKIP() << "DejaVu Sans Condensed is not installed (fonts-dejavu-extra); got "
                 << family.toStdString();
  }
  EXPECT_EQ(dialog.baseUnits().x, 6);
  EXPECT_EQ(dialog.baseUnits().y, 13);
  EXPECT_EQ(dialog.size(), QSize(1050, 684));
}

TEST_F(DialogLayoutTest, EveryControlSitsAtItsTemplatePlace) {
  COrvaneDlg& dialog = StartDialog();
  EXPECT_EQ(dialog.windowTitle(), "Orvane");
  EXPECT_EQ(dialog.size(), ToQRect(MapControlRect({0, 0, 700, 421}, dialog.baseUnits())).size());

  for (const Placed& placed : PlacedControls()) {
    SCOPED_TRACE(std::string(placed.control->text) + " " + std::to_string(placed.control->id));
    DialogRect units = placed.control->rect;
    if (placed.control->kind == ControlKind::kDropDownList ||
        placed.control->kind == ControlKind::kComboBox) {
      units.height = 14;  // closed
    }
    QRect expected = ToQRect(MapControlRect(units, dialog.baseUnits()));
    if (placed.control->kind == ControlKind::kLabel) {  // wide enough for its text
      expected.setWidth(std::max(
          expected.width(),
          placed.widget->fontMetrics().horizontalAdvance(QString::fromUtf8(
              placed.control->text.data(), static_cast<qsizetype>(placed.control->text.size())))));
    }
    EXPECT_EQ(placed.widget->geometry(), expected);
    EXPECT_TRUE(placed.widget->isVisible());
  }
  ASSERT_NE(dialog.preview(), nullptr);
  EXPECT_EQ(dialog.preview()->Widget()->geometry(), dialog.MapDialogRect(330, 15, 640, 220));
}

std::string RectText(const QRect& r) {
  return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + " to " +
         std::to_string(r.right()) + "," + std::to_string(r.bottom()) + ")";
}

TEST_F(DialogLayoutTest, NoTwoControlsOverlapAndAllLieInsideTheDialog) {
  COrvaneDlg& dialog = StartDialog();
  std::vector<Placed> placed = PlacedControls();
  std::vector<std::pair<std::string, QRect>> boxes;
  for (const Placed& p : placed) {
    if (p.control->kind == ControlKind::kGroupBox) continue;  // groups frame controls
    boxes.emplace_back(std::string(p.control->text) + "#" + std::to_string(p.control->id),
                       p.widget->geometry());
  }
  boxes.emplace_back("preview", dialog.preview()->Widget()->geometry());
  // Placed in code beside the template's controls, not by the template.
  const auto* heightMap =
      dialog.findChild<QWidget*>(QStringLiteral("heightMapControls"), Qt::FindDirectChildrenOnly);
  ASSERT_NE(heightMap, nullptr);
  boxes.emplace_back("height map controls", heightMap->geometry());

  const QRect client = dialog.rect();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(client.contains(boxes[i].second)) << boxes[i].first;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
          << boxes[i].first << " " << RectText(boxes[i].second) << " overlaps " << boxes[j].first
          << " " << RectText(boxes[j].second);
    }
  }
}

TEST_F(DialogLayoutTest, LabelTextsFitTheirPlaces) {
  StartDialog();
  for (const Placed& placed : PlacedControls()) {
    auto* label = qobject_cast<QLabel*>(placed.widget);
    auto* box = qobject_cast<QCheckBox*>(placed.widget);
    if (label == nullptr && box == nullptr) continue;
    SCOPED_TRACE(std::string(placed.control->text));
    const QString text = label != nullptr ? label->text() : box->text();
    const int textWidth = placed.widget->fontMetrics().horizontalAdvance(text);
    if (label != nullptr) {
      EXPECT_LE(textWidth, placed.widget->width());
    } else {
      EXPECT_LE(box->sizeHint().width(), box->width());
    }
  }
}

TEST_F(DialogLayoutTest, TabOrderRunsByIdThenExitThenTheViewButtonsThenTheOutputGroup) {
  COrvaneDlg& dialog = StartDialog();
  std::vector<int> expected;
  for (int id = kPathField; id <= kRunButton; ++id) expected.push_back(id);
  expected.push_back(kExitButton);
  for (int id = kPanLeftButton; id <= kModifiedButton; ++id) expected.push_back(id);
  expected.push_back(kSplitList);

  std::map<QWidget*, int> idOf;
  for (int id : expected) idOf[dialog.Item(id)] = id;

  std::vector<int> seen;
  QWidget* widget = dialog.Item(kPathField);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    seen.push_back(idOf.count(widget) != 0 ? idOf[widget] : 0);
    widget = widget->nextInFocusChain();
    while (idOf.count(widget) == 0 && widget != dialog.Item(kPathField)) {
      widget = widget->nextInFocusChain();  // labels, groups, the preview: not tab stops
    }
  }
  EXPECT_EQ(seen, expected);

  // And the keyboard follows it: Tab from "Run" goes to "Exit".
  dialog.Item(kRunButton)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(dialog.Item(kRunButton), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), dialog.Item(kExitButton));
}

TEST_F(DialogLayoutTest, DerivedAndExtentFieldsAreReadOnlyTabStops) {
  COrvaneDlg& dialog = StartDialog();
  for (int id = kPathField; id <= kYSizeField; ++id) {
    auto* field = qobject_cast<QLineEdit*>(dialog.Item(id));
    if (field == nullptr) continue;
    SCOPED_TRACE(id);
    const bool readOnly = (id >= kXMinField && id <= kYMaxField) || id >= kTotalField;
    EXPECT_EQ(field->isReadOnly(), readOnly);
    EXPECT_NE(field->focusPolicy() & Qt::TabFocus, 0);
  }
}

TEST_F(DialogLayoutTest, NoButtonIsTheDefaultSoEnterRunsNothing) {
  COrvaneDlg& dialog = StartDialog();
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  Type(kXStartField, "3");
  QTest::keyClick(Field(kXStartField), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(services_.messages.empty());
  EXPECT_TRUE(services_.questions.empty());
}

TEST_F(DialogLayoutTest, ResizingGrowsThePreviewAndKeepsTheControlsInPlace) {
  COrvaneDlg& dialog = StartDialog();
  const QSize smallest = dialog.size();
  EXPECT_EQ(dialog.minimumSize(), smallest);  // the layout's own size
  std::vector<QRect> before;
  for (const Placed& placed : PlacedControls()) before.push_back(placed.widget->geometry());
  const QRect previewBefore = dialog.preview()->Widget()->geometry();

  constexpr int kWider = 300;
  constexpr int kTaller = 200;
  dialog.resize(dialog.width() + kWider, dialog.height() + kTaller);
  QApplication::processEvents();

  std::vector<Placed> placed = PlacedControls();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const ControlTemplate& control = *placed[i].control;
    SCOPED_TRACE(std::string(control.text) + " " + std::to_string(control.id));
    QRect expected = before[i];
    if (control.id >= kPanLeftButton && control.id <= kModifiedButton) {
      expected.translate(kWider, 0);  // beside the preview's right edge
    } else if (control.kind == ControlKind::kGroupBox && control.text == "View") {
      expected.adjust(0, 0, kWider, kTaller);
    } else if (control.id == kStatusLine) {
      expected.adjust(0, kTaller, kWider, kTaller);  // at the foot, as wide as the window
    } else if (control.rect.y >= kProbePanelTop) {
      expected.translate(0, kTaller);  // the Probe panel, above the status line
    }
    EXPECT_EQ(placed[i].widget->geometry(), expected);
  }
  EXPECT_EQ(dialog.preview()->Widget()->geometry(), previewBefore.adjusted(0, 0, kWider, kTaller));

  // Back to the smallest size: everything where the layout puts it.
  dialog.resize(smallest);
  QApplication::processEvents();
  EXPECT_EQ(dialog.preview()->Widget()->geometry(), previewBefore);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].control->id == kModifiedButton) {
      EXPECT_EQ(dialog.Item(kModifiedButton)->geometry(), before[i]);
    }
  }
}

TEST_F(DialogLayoutTest, EveryViewButtonSaysWhatItDoes) {
  COrvaneDlg& dialog = StartDialog();
  std::set<QString> tips;
  for (int id = kPanLeftButton; id <= kModifiedButton; ++id) {
    SCOPED_TRACE(id);
    const QString tip = dialog.Item(id)->toolTip();
    EXPECT_FALSE(tip.isEmpty());
    tips.insert(tip);
  }
  EXPECT_EQ(tips.size(), 16u);
  EXPECT_EQ(dialog.Item(kRotateResetButton)->toolTip(), "Reset rotation");
  EXPECT_EQ(dialog.Item(kPanUpButton)->toolTip(), "Pan up");
}

TEST_F(DialogLayoutTest, AnOpenPointListIsAsHighAsTheLayoutSaysAndScrolls) {
  COrvaneDlg& dialog = StartDialog();
  QComboBox* list = List(kXPointsList);
  list->showPopup();
  QWidget* popup = list->view()->window();
  ASSERT_NE(popup, &dialog);
  EXPECT_TRUE(popup->isVisible());
  // 72 units open, of which the field itself takes the 14 of a closed list.
  const int listPixels = MulDiv(72 - 14, dialog.baseUnits().y, 8);
  EXPECT_EQ(popup->height(), listPixels);
  EXPECT_EQ(popup->geometry().top(), list->mapToGlobal(QPoint(0, list->height())).y());
  EXPECT_TRUE(list->view()->verticalScrollBar()->isVisible());
  EXPECT_GT(list->view()->verticalScrollBar()->maximum(), 0);
  list->hidePopup();
}

TEST_F(DialogLayoutTest, WindowHasNoMinimiseOrMaximiseBox) {
  COrvaneDlg& dialog = StartDialog();
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

}  // namespace
}  // namespace orvane::app::testing
