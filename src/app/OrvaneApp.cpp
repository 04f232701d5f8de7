#include "OrvaneApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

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
  QCommandLineOption view(QStringLiteral("view"),
                          QStringLiteral("Show a preview at start: original, map or modified."),
                          QStringLiteral("view"));
  parser.addOption(view);
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A G-code program to open at start."),
                               QStringLiteral("[FILE]"));
  parser.process(application);

  Options options;
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "orvane: one program at a time\n");
    std::exit(2);
  }
  if (!files.isEmpty()) options.file = QFileInfo(files.front()).absoluteFilePath();
  options.screenshotPath = parser.value(screenshot);
  if (parser.isSet(view)) {
    const QString name = parser.value(view);
    if (name == QLatin1String("original")) {
      options.view = ViewMode::kOriginal;
    } else if (name == QLatin1String("map")) {
      options.view = ViewMode::kMapData;
    } else if (name == QLatin1String("modified")) {
      options.view = ViewMode::kModified;
    } else {
      std::fprintf(stderr, "orvane: --view takes original, map or modified\n");
      std::exit(2);
    }
  }
  return options;
}

int COrvaneApp::InitInstance(const Options& options) {
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvane/orvane.png")));

  QtDialogServices services;
  COrvaneDlg dialog(services);
  dialog.OnInitDialog();
  if (!options.file.isEmpty()) {
    // Once the window shows, so that the scan's progress and question appear over it.
    const std::string file = QFile::encodeName(options.file).toStdString();
    QTimer::singleShot(0, &dialog, [&dialog, file, view = options.view] {
      dialog.OpenProgramAtStart(file);
      if (view) dialog.OnViewMode(*view);
    });
  } else if (options.view) {
    dialog.OnViewMode(*options.view);
  }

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
