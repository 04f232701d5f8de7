#include "dialog/ProbeProgress.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "dialog/QtText.h"
#include "preview/HeightColours.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

constexpr int kMapWidth = 360;  // pixels: room for the map's cells
constexpr int kMapHeight = 240;
constexpr int kMargin = 4;
const QColor kNotYet(208, 208, 208);  // a point not measured yet

}  // namespace

ProbeMapView::ProbeMapView(int columns, int rows, QWidget* parent)
    : QWidget(parent), columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {
  setMinimumSize(kMapWidth, kMapHeight);
}

void ProbeMapView::SetPoint(int column, int row, double z) {
  heights_[{column, row}] = z;
  if (heights_.size() == 1) {
    lowest_ = highest_ = z;
  } else {
    lowest_ = std::min(lowest_, z);
    highest_ = std::max(highest_, z);
  }
  update();
}

void ProbeMapView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // Square cells, as large as the widget lets them be, the grid centred.
  const double cell = std::min(static_cast<double>(width() - 2 * kMargin) / columns_,
                               static_cast<double>(height() - 2 * kMargin) / rows_);
  const double left = (width() - cell * columns_) / 2;
  const double top = (height() - cell * rows_) / 2;
  painter.setPen(QPen(palette().color(QPalette::Window), 1));
  for (int column = 0; column < columns_; ++column) {
    for (int row = 0; row < rows_; ++row) {
      const QRectF place(left + column * cell, top + (rows_ - 1 - row) * cell, cell, cell);
      const auto found = heights_.find({column, row});
      QColor colour = kNotYet;
      if (found != heights_.end()) {
        const Rgb rgb = HeightColour(HeightFraction(found->second, lowest_, highest_));
        colour = QColor(rgb.red, rgb.green, rgb.blue);
      }
      painter.fillRect(place, colour);
      painter.drawRect(place);
    }
  }
}

ProbeProgress::ProbeProgress(QWidget* owner, const QString& activity, int columns, int rows,
                             std::function<void()> onCancel)
    : QDialog(owner), onCancel_(std::move(onCancel)) {
  setWindowTitle(owner != nullptr ? owner->windowTitle() : QString());
  // Modal over the main dialog: nothing there can start another command meanwhile.
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(activity, this);
  heading->setTextFormat(Qt::PlainText);
  layout->addWidget(heading);
  map_ = new ProbeMapView(columns, rows, this);
  layout->addWidget(map_, 1);
  range_ = new QLabel(this);
  range_->setTextFormat(Qt::PlainText);
  layout->addWidget(range_);
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setMinimumWidth(kMapWidth);
  layout->addWidget(text_);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setAutoDefault(false);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
}

void ProbeProgress::SetPoint(int column, int row, double z) {
  map_->SetPoint(column, row, z);
  std::string range = "Z " + FormatFixed(map_->lowest(), kShownDecimals) + " (dark) to " +
                      FormatFixed(map_->highest(), kShownDecimals) + " (light); ";
  AppendInteger(range, map_->pointsShown());
  range += " points measured";
  range_->setText(ToQString(range));
}

void ProbeProgress::SetText(const QString& text) { text_->setText(text); }

void ProbeProgress::reject() { Cancel(); }

void ProbeProgress::Cancel() {
  if (!cancel_->isEnabled()) return;
  cancel_->setEnabled(false);
  if (onCancel_) onCancel_();
}

}  // namespace orvane::app
