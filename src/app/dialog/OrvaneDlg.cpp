#include "dialog/OrvaneDlg.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <array>
#include <filesystem>
#include <system_error>

#include "dialog/HeightMapControls.h"
#include "dialog/JogKeys.h"
#include "dialog/Resources.h"
#include "dialog/WindowPlacement.h"
#include "logic/JobControls.h"

namespace orvane::app {
namespace {

struct ViewButtonBinding {
  int id;
  ViewButton button;
};
constexpr std::array<ViewButtonBinding, 13> kViewButtons = {{
    {kPanLeftButton, ViewButton::kPanLeft},
    {kPanRightButton, ViewButton::kPanRight},
    {kPanUpButton, ViewButton::kPanUp},
    {kPanDownButton, ViewButton::kPanDown},
    {kPanCentreButton, ViewButton::kPanCentre},
    {kRotateLeftButton, ViewButton::kRotateLeft},
    {kRotateRightButton, ViewButton::kRotateRight},
    {kRotateUpButton, ViewButton::kRotateUp},
    {kRotateDownButton, ViewButton::kRotateDown},
    {kRotateResetButton, ViewButton::kRotateReset},
    {kZoomInButton, ViewButton::kZoomIn},
    {kZoomOutButton, ViewButton::kZoomOut},
    {kZoomResetButton, ViewButton::kZoomReset},
}};

struct ViewModeBinding {
  int id;
  ViewMode mode;
};
constexpr std::array<ViewModeBinding, 3> kViewModes = {{
    {kOriginalButton, ViewMode::kOriginal},
    {kMapDataButton, ViewMode::kMapData},
    {kModifiedButton, ViewMode::kModified},
}};

struct JogButtonBinding {
  int id;
  char axis;
  int direction;
};
constexpr std::array<JogButtonBinding, 6> kJogButtons = {{
    {kJogXMinusButton, 'X', -1},
    {kJogXPlusButton, 'X', 1},
    {kJogYMinusButton, 'Y', -1},
    {kJogYPlusButton, 'Y', 1},
    {kJogZMinusButton, 'Z', -1},
    {kJogZPlusButton, 'Z', 1},
}};

std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

}  // namespace

std::optional<std::string> DroppedFile(const QMimeData& data) {
  if (!data.hasUrls() || data.urls().size() != 1) return std::nullopt;
  const QUrl url = data.urls().front();
  if (!url.isLocalFile()) return std::nullopt;
  const QString path = url.toLocalFile();
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

COrvaneDlg::COrvaneDlg(DialogServices& services, QWidget* parent)
    : DialogWindow(kMainDialog, parent),
      widgets_(*this, services),
      logic_(widgets_),
      panel_(widgets_, logic_) {
  // The layout's own size is the smallest; the preview takes whatever is more.
  setMinimumSize(size());
  setAcceptDrops(true);
  for (const int line : {kStatusLine, kMachineStateLine}) {
    if (auto* status = qobject_cast<QLabel*>(Item(line))) {
      // A thin sunken line, the text centred in its height so that no descender is cut.
      status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      status->setLineWidth(1);
      status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      status->setIndent(3);
      status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
  }
  for (const ToolTip& tip : kToolTips) {
    if (QWidget* button = Item(tip.id)) {
      button->setToolTip(
          QString::fromUtf8(tip.text.data(), static_cast<qsizetype>(tip.text.size())));
    }
  }
  BindHandlers();
}

COrvaneDlg::~COrvaneDlg() {
  // A dialog taken down without being closed still keeps what the fields show.
  logic_.OnDestroy();
}

void COrvaneDlg::BindHandlers() {
  OnClicked(kBrowseButton, [this] { logic_.OnBrowse(); });
  OnClicked(kMapButton, [this] { logic_.OnMap(); });
  OnClicked(kRunButton, [this] { logic_.OnRun(); });
  for (const NumberField& field : kNumberFields) {
    OnKillFocus(field.id, [this] { logic_.OnFieldChanged(); });
  }
  for (int list : {kXPointsList, kYPointsList, kSplitList, kProbeUnitsList}) {
    OnSelChange(list, [this] { logic_.OnFieldChanged(); });
  }
  OnClicked(kAutoRunCheck, [this] { logic_.OnAutoRun(); });
  OnSelChange(kControllerList, [this] {
    logic_.OnControllerChanged();
    panel_.OnControllerChanged();
  });
  if (auto* calibration = qobject_cast<QLineEdit*>(Item(kCalibrationField))) {
    connect(calibration, &QLineEdit::textEdited, this, [this] { logic_.OnCalibrationTyped(); });
  }
  OnClicked(kImportLogButton, [this] { logic_.OnImportLog(); });
  OnClicked(kReprobeButton, [this] { logic_.OnReprobe(); });
  OnClicked(kImportReprobeButton, [this] { logic_.OnImportReprobe(); });
  OnClicked(kImportMapButton, [this] { logic_.OnImportMap(); });
  OnClicked(kExportMapButton, [this] { logic_.OnExportMap(); });
  OnClicked(kModalCheck, [this] { logic_.OnModalReading(); });
  OnClicked(kSingleTouchCheck, [this] { logic_.OnSingleTouch(); });
  for (const ViewButtonBinding& binding : kViewButtons) {
    OnClicked(binding.id, [this, button = binding.button] { logic_.OnViewButton(button); });
  }
  for (const ViewModeBinding& binding : kViewModes) {
    OnClicked(binding.id, [this, mode = binding.mode] { logic_.OnViewMode(mode); });
  }
  BindProbePanel();
  // The desktop has no system menu to extend: the About box is on F1 and in the
  // dialog's context menu.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { OnAbout(); });
}

void COrvaneDlg::BindProbePanel() {
  OnClicked(kRefreshPortsButton, [this] { panel_.OnRefreshPorts(); });
  OnClicked(kConnectButton, [this] { panel_.OnConnect(); });
  OnClicked(kHomeButton, [this] { panel_.OnHome(); });
  OnClicked(kUnlockButton, [this] { panel_.OnUnlock(); });
  OnClicked(kSetZeroButton, [this] { panel_.OnSetZero(); });
  OnClicked(kTouchOffButton, [this] { panel_.OnTouchOff(); });
  OnClicked(kProbeButton, [this] { panel_.OnProbe(); });
  OnClicked(kResumeButton, [this] { panel_.OnResume(); });
  auto* keys =
      new JogKeys(this, [this](char axis, int direction) { panel_.OnJog(axis, direction); });
  for (const JogButtonBinding& binding : kJogButtons) {
    OnClicked(binding.id, [this, binding] { panel_.OnJog(binding.axis, binding.direction); });
    if (QWidget* button = Item(binding.id)) keys->Watch(button);
  }
}

void COrvaneDlg::OnInitDialog() {
  widgets_.CreatePreview(logic_.segmentData(), logic_.previewState(), logic_.job());
  logic_.OnInitDialog(CurrentDirectory());
  panel_.OnInitDialog();
  // The height map's controls show the choices of the settings just read.
  if (HeightMapControls* heightMap = widgets_.heightMap()) heightMap->ShowJob();
  Item(kPathField)->setFocus();
}

void COrvaneDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

void COrvaneDlg::done(int result) {
  logic_.OnDestroy();
  DialogWindow::done(result);
}

void COrvaneDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  connect(menu.addAction(QString::fromUtf8(kAboutMenuText.data(),
                                           static_cast<qsizetype>(kAboutMenuText.size()))),
          &QAction::triggered, this, [this] { OnAbout(); });
  menu.exec(event->globalPos());
}

void COrvaneDlg::resizeEvent(QResizeEvent* event) {
  DialogWindow::resizeEvent(event);
  widgets_.FollowWindowSize();
}

void COrvaneDlg::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    CentreOnScreen(*this);
  }
  DialogWindow::setVisible(visible);
}

void COrvaneDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() != nullptr && DroppedFile(*event->mimeData())) {
    event->acceptProposedAction();
  }
}

void COrvaneDlg::dropEvent(QDropEvent* event) {
  std::optional<std::string> path =
      event->mimeData() != nullptr ? DroppedFile(*event->mimeData()) : std::nullopt;
  if (!path) return;
  event->acceptProposedAction();
  // Scanned once the drop has ended: its questions and progress must not keep the
  // program the file came from waiting.
  QTimer::singleShot(0, this, [this, file = *path] { logic_.OpenProgram(file); });
}

CAboutDlg::CAboutDlg(QWidget* parent) : DialogWindow(kAboutDialog, parent) {}

}  // namespace orvane::app
