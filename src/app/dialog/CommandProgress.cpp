#include "dialog/CommandProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

#include "commands/StatusText.h"
#include "dialog/QtText.h"

namespace orvane::app {
namespace {

// The window is served this often while a command works: smooth enough for the eye and
// for a click, rare enough to cost the command nothing it would notice.
constexpr qint64 kServeEveryMs = 25;
constexpr int kSteps = 1000;  // resolution of the bar

}  // namespace

CommandProgress::CommandProgress(QWidget* owner, QString activity,
                                 std::chrono::milliseconds showAfter)
    : owner_(owner), activity_(std::move(activity)), showAfter_(showAfter) {
  clock_.start();
}

CommandProgress::~CommandProgress() { Close(); }

QString CommandProgress::LinesText(const ReadProgress& progress) {
  QString text = QStringLiteral("Line ") + ToQString(FormatCount(progress.linesRead));
  if (progress.bytesRead > 0 && progress.totalBytes >= progress.bytesRead) {
    const double estimate = static_cast<double>(progress.linesRead) *
                            static_cast<double>(progress.totalBytes) /
                            static_cast<double>(progress.bytesRead);
    text += QStringLiteral(" of about ") +
            ToQString(FormatCount(static_cast<std::uint64_t>(estimate + 0.5)));
  }
  return text;
}

bool CommandProgress::Report(const ReadProgress& progress) {
  if (cancelled_) return false;
  const qint64 now = clock_.elapsed();
  if (now - lastServedMs_ < kServeEveryMs) return true;
  lastServedMs_ = now;

  if (!dialog_ && now >= showAfter_.count()) {
    dialog_ = std::make_unique<QProgressDialog>(owner_);
    dialog_->setWindowTitle(owner_ != nullptr ? owner_->windowTitle() : QString());
    dialog_->setCancelButtonText(QStringLiteral("Cancel"));
    dialog_->setRange(0, kSteps);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // Modal over the main dialog: nothing there can start another command meanwhile.
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumWidth(320);
    dialog_->show();
  }
  if (dialog_) {
    dialog_->setLabelText(activity_ + QStringLiteral("\n") + LinesText(progress));
    const double done = progress.totalBytes > 0 ? static_cast<double>(progress.bytesRead) /
                                                      static_cast<double>(progress.totalBytes)
                                                : 0.0;
    dialog_->setValue(std::clamp(static_cast<int>(done * kSteps), 0, kSteps));
    QCoreApplication::processEvents();
    cancelled_ = dialog_->wasCanceled();
  } else {
    // Paints and timers only: until the modal dialog shows, a click could start another
    // command in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return !cancelled_;
}

void CommandProgress::Close() {
  if (dialog_) {
    dialog_->close();
    dialog_.reset();
  }
  // The command may read on once the operator has answered: it shows again only after
  // another moment of work.
  clock_.restart();
  lastServedMs_ = 0;
}

}  // namespace orvane::app
