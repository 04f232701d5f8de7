#include "dialog/HeightMapControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "dialog/DialogWindow.h"
#include "dialog/PreviewWindow.h"
#include "preview/HeightColours.h"
#include "preview/HeightExaggeration.h"
#include "text/Number.h"

namespace orvane::app {
namespace {

// Dialog units: the free strip below the view group, right of the output group and of
// the suspect points' group.
constexpr int kLeft = 427;
constexpr int kTop = 229;
constexpr int kRight = 694;
constexpr int kBottom = 279;
constexpr int kLegendBarWidth = 160;  // pixels
constexpr int kLegendBarHeight = 12;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString HeightText(double height, std::string_view unit) {
  std::string text;
  AppendFixed(text, height, kShownDecimals);
  text += ' ';
  text += unit;
  return Text(text);
}

}  // namespace

HeightMapControls::HeightMapControls(DialogWindow& dialog, PreviewWindow& preview,
                                     const SegmentData& segments, JobSettings& job)
    : QWidget(&dialog),
      dialog_(dialog),
      preview_(preview),
      previewWidget_(preview.Widget()),
      data_(segments),
      job_(job) {
  setObjectName(QStringLiteral("heightMapControls"));  // for the dialog's layout tests
  shown_ = new QCheckBox(QStringLiteral("Height map"), this);
  shown_->setToolTip(QStringLiteral(
      "Show the probed surface, coloured by height, its suspect points in red (key H)"));
  exaggerationList_ = new QComboBox(this);
  for (int k = 0; k < kExaggerationChoices; ++k) {
    exaggerationList_->addItem(Text(ExaggerationLabel(static_cast<Exaggeration>(k))));
  }
  exaggerationList_->setToolTip(QStringLiteral(
      "Vertical exaggeration of the surface and of the height the compensation adds to the "
      "path; the program's own Z keeps its size. Auto makes the surface's height range a "
      "tenth of the probe area's size (key E)"));
  coloured_ = new QCheckBox(QStringLiteral("Colour path"), this);
  coloured_->setToolTip(QStringLiteral(
      "In the Modified view, colour the compensated path by the height added at each point "
      "(key C)"));
  lowest_ = new QLabel(this);
  bar_ = new QLabel(this);
  highest_ = new QLabel(this);
  lowest_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bar_->setToolTip(QStringLiteral("Heights of the probed surface, lowest to highest"));

  QPixmap gradient(kLegendBarWidth, kLegendBarHeight);
  QPainter painter(&gradient);
  for (int x = 0; x < kLegendBarWidth; ++x) {
    const Rgb colour = HeightColour(static_cast<double>(x) / (kLegendBarWidth - 1));
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.drawLine(x, 0, x, kLegendBarHeight - 1);
  }
  painter.end();
  bar_->setPixmap(gradient);

  // Two rows: the switches, then the legend.
  const QRect area = dialog.MapDialogRect(kLeft, kTop, kRight, kBottom);
  const int row = area.height() / 2;
  const int width = area.width();
  shown_->setGeometry(4, 0, width / 4, row);
  exaggerationList_->setGeometry(width / 4 + 4, 2, width / 4, row - 4);
  coloured_->setGeometry(width / 2 + 12, 0, width / 4, row);
  lowest_->setGeometry(0, row, (width - kLegendBarWidth) / 2 - 6, row);
  bar_->setGeometry((width - kLegendBarWidth) / 2, row + (row - kLegendBarHeight) / 2,
                    kLegendBarWidth, kLegendBarHeight);
  highest_->setGeometry((width + kLegendBarWidth) / 2 + 6, row, (width - kLegendBarWidth) / 2 - 6,
                        row);
  setGeometry(area);

  connect(shown_, &QCheckBox::toggled, this, [this] { OnChoice(); });
  connect(coloured_, &QCheckBox::toggled, this, [this] { OnChoice(); });
  connect(exaggerationList_, &QComboBox::currentIndexChanged, this, [this] { OnChoice(); });
  previewWidget_->installEventFilter(this);
  ShowLegend();
}

void HeightMapControls::ShowJob() {
  const QSignalBlocker a(shown_), b(coloured_), c(exaggerationList_);
  shown_->setChecked(job_.heightMapShown.get());
  coloured_->setChecked(job_.pathByHeight.get());
  exaggerationList_->setCurrentIndex(static_cast<int>(job_.heightExaggeration.get()));
  Refresh();
}

void HeightMapControls::OnChoice() {
  job_.heightMapShown = shown_->isChecked();
  job_.pathByHeight = coloured_->isChecked();
  job_.heightExaggeration = ExaggerationSetting::FromStored(exaggerationList_->currentIndex());
  Refresh();
}

void HeightMapControls::SetSurface(std::unique_ptr<SurfacePreview> surface) {
  surface_ = std::move(surface);
  ShowLegend();
  Refresh();
}

void HeightMapControls::ShowingMode(ViewMode mode) {
  mode_ = mode;
  Refresh();
}

void HeightMapControls::ShowLegend() {
  if (surface_ == nullptr) {
    lowest_->setText(QStringLiteral("No probe results"));
    highest_->clear();
    return;
  }
  lowest_->setText(HeightText(surface_->range().lowest, surface_->unitName()));
  highest_->setText(HeightText(surface_->range().highest, surface_->unitName()));
}

void HeightMapControls::Refresh() {
  const Exaggeration choice = job_.heightExaggeration.get();
  factor_ = 1.0;
  if (surface_ != nullptr) {
    const HeightRange& range = surface_->range();
    factor_ = ExaggerationFactor(choice, range.highest - range.lowest, surface_->AreaSize());
  }
  exaggerationList_->setItemText(
      static_cast<int>(Exaggeration::kAutomatic),
      Text(ExaggerationLabel(Exaggeration::kAutomatic, surface_ != nullptr ? factor_ : 0.0)));

  SurfaceDrawing drawing;
  const bool shown = surface_ != nullptr && job_.heightMapShown.get();
  if (shown) {
    mesh_ = surface_->Mesh(factor_);
    drawing.mesh = &mesh_;
  } else {
    mesh_ = SurfaceMesh();
  }
  // The stretch lifts the path only with the surface it rides on.
  const double pathFactor = shown ? factor_ : 1.0;
  const bool coloured = job_.pathByHeight.get();
  if (surface_ != nullptr && mode_ == ViewMode::kModified && (coloured || pathFactor != 1.0)) {
    LiftPathOntoSurface(data_.records, surface_->heights(), pathFactor, surface_->range(), coloured,
                        path_);
    drawing.path = &path_;
  } else {
    path_ = PathOnSurface();
  }
  preview_.SetSurface(drawing);
}

void HeightMapControls::FollowWindowSize() {
  const int dx = std::max(0, dialog_.width() - dialog_.minimumWidth());
  const int dy = std::max(0, dialog_.height() - dialog_.minimumHeight());
  setGeometry(dialog_.MapDialogRect(kLeft, kTop, kRight, kBottom).translated(dx, dy));
}

bool HeightMapControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched != previewWidget_ || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_H:
      shown_->toggle();
      return true;
    case Qt::Key_C:
      coloured_->toggle();
      return true;
    case Qt::Key_E:
      exaggerationList_->setCurrentIndex(
          static_cast<int>(NextExaggeration(job_.heightExaggeration.get())));
      return true;
    default:
      return false;
  }
}

}  // namespace orvane::app
