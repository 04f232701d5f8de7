#include "preview/ViewDisp.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <cmath>

namespace orvane::app {
namespace {

constexpr int kColourBits = 8;  // per channel: 24 colour bits, no alpha asked for
constexpr int kDepthBits = 32;  // the platform may give fewer

int DevicePixels(int logical, qreal ratio) {
  return static_cast<int>(std::lround(static_cast<double>(logical) * ratio));
}

}  // namespace

CViewDisp::CViewDisp(QWidget* parent, const SegmentData& segments, ViewState& view)
    : QOpenGLWidget(parent), data_(segments), view_(view) {
  setFormat(RequestedFormat());
  setTextureFormat(kTextureFormat);
  setCursor(Qt::ArrowCursor);
}

QSurfaceFormat CViewDisp::RequestedFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(kColourBits);
  format.setGreenBufferSize(kColourBits);
  format.setBlueBufferSize(kColourBits);
  format.setDepthBufferSize(kDepthBits);
  return format;
}

QString CViewDisp::WhyNoContext() {
  QOpenGLContext context;
  context.setFormat(RequestedFormat());
  if (!context.create()) return QStringLiteral("no OpenGL context can be made on this display");
  if (context.isOpenGLES()) return QStringLiteral("this display offers only OpenGL ES");
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) {
    return QStringLiteral("the OpenGL context cannot be used on this display");
  }
  context.doneCurrent();
  return {};
}

bool CViewDisp::InitGL() {
  // The widget makes its own context only once it is shown; find out now whether one can
  // be made, so that start-up can stop while nothing was loaded yet.
  return WhyNoContext().isEmpty();
}

void CViewDisp::initializeGL() {
  const qreal ratio = devicePixelRatioF();
  renderer_.InitGL(DevicePixels(width(), ratio), DevicePixels(height(), ratio));
}

void CViewDisp::resizeGL(int width, int height) {
  const qreal ratio = devicePixelRatioF();
  renderer_.InitGL(DevicePixels(width, ratio), DevicePixels(height, ratio));
}

void CViewDisp::paintGL() { renderer_.RenderScene(data_, view_); }

NoPreview::NoPreview(QWidget* parent, const QString& reason) : QLabel(parent) {
  setText(QStringLiteral("No preview: ") + reason + QStringLiteral("."));
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

}  // namespace orvane::app
