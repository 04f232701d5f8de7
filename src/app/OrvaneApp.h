// The application object: sets up the desktop, runs the main dialog once, and ends.
#pragma once

#include <QString>
#include <optional>

#include "preview/ViewState.h"

class QApplication;

namespace orvane::app {

class COrvaneApp {
 public:
  // Options from the command line: `orvane [FILE]`, and two for pictures of the dialog.
  struct Options {
    QString file;                  // when set: opened at start as Browse opens a chosen file
    QString screenshotPath;        // when set: save a picture of the dialog there, then close
    std::optional<ViewMode> view;  // a view button to press once the dialog has started
  };

  static Options ParseOptions(const QApplication& application);

  // Runs the program; the result is the process's exit code.
  int InitInstance(const Options& options);
};

}  // namespace orvane::app
