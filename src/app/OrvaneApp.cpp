#include "OrvaneApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <cstdio>

#include "dialog/OrvaneDlg.h"
#include "dialog/QtDialogServices.h"
#include "dialog/Resources.h"

namespace orvane::app {
namespace {

// Time for the window and its preview to be shown and painted before the picture.
constexpr int kScreenshotDelayMs = 500;

}  // namespace

COrvaneApp::Options COrvaneApp::ParseOptions(const QApplication& application) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Surface-compensated G-code"));
  parser.addHelpOption();
  QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                QStringLiteral("Save a picture of the dialog as PNG, then close."),
                                QStringLiteral("file"));
  parser.addOption(screenshot);
  parser.process(application);
  return {parser.value(screenshot)};
}

int COrvaneApp::InitInstance(const Options& options) {
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane/orvane.png")));

  QtDialogServices services;
  COrvaneDlg dialog(services);
  dialog.OnInitDialog();

  int exitCode = 0;
  if (!options.screenshotPath.isEmpty()) {
    QTimer::singleShot(kScreenshotDelayMs, &dialog, [&] {
      if (!dialog.grab().toImage().save(options.screenshotPath, "PNG")) {
        std::fprintf(stderr, "orvane: cannot write %s\n", qPrintable(options.screenshotPath));
        exitCode = 1;
      }
      dialog.done(QDialog::Accepted);
    });
  }
  dialog.exec();
  return exitCode;
}

}  // namespace orvane::app
