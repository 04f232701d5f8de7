#include <QApplication>

#include "OrvaneApp.h"
#include "dialog/Resources.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(orvane::app::kApplicationName.data()));
  orvane::app::COrvaneApp app;
  return app.InitInstance(orvane::app::COrvaneApp::ParseOptions(application));
}
