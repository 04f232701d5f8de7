// The progress of a long Browse scan or Run: after a moment it shows a dialog with how
// many lines are done of about how many the file holds (judged by the bytes read) and a
// Cancel button. Served from the reader's progress callback, on the one thread: each
// report lets the window repaint and take the Cancel click.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <memory>

#include "text/TextLineReader.h"

class QProgressDialog;
class QWidget;

namespace orvane::app {

class CommandProgress {
 public:
  // Nothing shows until the command has worked for `showAfter`.
  CommandProgress(QWidget* owner, QString activity, std::chrono::milliseconds showAfter);
  ~CommandProgress();
  CommandProgress(const CommandProgress&) = delete;
  CommandProgress& operator=(const CommandProgress&) = delete;

  // False once the operator pressed Cancel.
  bool Report(const ReadProgress& progress);

  // Takes the dialog away before a message or question of the command; should the
  // command read on afterwards, the dialog shows again after `showAfter`.
  void Close();

  QProgressDialog* dialog() const { return dialog_.get(); }

  // "Line 12,345 of about 45,000": the lines in the whole file estimated from the bytes.
  static QString LinesText(const ReadProgress& progress);

 private:
  QWidget* owner_;
  QString activity_;
  std::chrono::milliseconds showAfter_;
  QElapsedTimer clock_;
  qint64 lastServedMs_ = 0;
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancelled_ = false;
};

}  // namespace orvane::app
