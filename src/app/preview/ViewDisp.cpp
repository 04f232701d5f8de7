#include "preview/ViewDisp.h"

#include <QHelpEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QToolTip>
#include <cmath>
#include <string>

#include "text/Number.h"

namespace orvane::app {
namespace {

constexpr int kColourBits = 8;      // per channel: 24 colour bits, no alpha asked for
constexpr int kDepthBits = 32;      // the platform may give fewer
constexpr double kMarkReach = 6.0;  // pixels from a probe point that still name it
constexpr int kShownDecimals = 4;

// Rounds to the nearest pixel: 101 logical pixels at a ratio of 1.25 are 126.25, so 126.
int DevicePixels(int logical, qreal ratio) {
  return static_cast<int>(std::lround(static_cast<double>(logical) * ratio));
}

}  // namespace

CViewDisp::CViewDisp(QWidget* parent, const SegmentData& segments, ViewState& view)
    : QOpenGLWidget(parent), data_(segments), view_(view) {
  // Both formats must be set before the widget creates its context and framebuffer; later calls
  // would come too late.
  setFormat(RequestedFormat());
  setTextureFormat(kTextureFormat);
  setCursor(Qt::ArrowCursor);
}

CViewDisp::~CViewDisp() {
  // The widget's own destructor destroys the context, when this object is gone: the
  // objects go now, and the context's last signal must not call back.
  ReleaseGL();
  if (context() != nullptr) {
    disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CViewDisp::ReleaseGL);
  }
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
  // Creation can succeed with a different kind of context than requested, so the result is checked
  // too.
  if (context.isOpenGLES()) return QStringLiteral("this display offers only OpenGL ES");
  QOffscreenSurface surface;
  // The surface takes the format the context really got, which may differ from the request, so
  // that the two match.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) {
    return QStringLiteral("the OpenGL context cannot be used on this display");
  }
  // Released while the surface still exists: as the later local, it is destroyed before the
  // context.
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
  QOpenGLContext* current = context();
  renderer_.CreateGL([current](const char* name) { return current->getProcAddress(name); });
  connect(current, &QOpenGLContext::aboutToBeDestroyed, this, &CViewDisp::ReleaseGL,
          Qt::UniqueConnection);
}

void CViewDisp::ReleaseGL() {
  if (context() == nullptr) return;
  makeCurrent();
  renderer_.ReleaseGL();
  doneCurrent();
}

void CViewDisp::resizeGL(int width, int height) {
  const qreal ratio = devicePixelRatioF();
  renderer_.InitGL(DevicePixels(width, ratio), DevicePixels(height, ratio));
}

void CViewDisp::paintGL() { renderer_.RenderScene(data_, view_); }

void CViewDisp::SetSurface(const SurfaceDrawing& surface) {
  renderer_.SetSurface(surface);
  update();
}

bool CViewDisp::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QOpenGLWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const qreal ratio = devicePixelRatioF();
  // The pointer and the reach are both scaled, as MarkAt measures in device pixels: at a ratio of
  // 1.5, (100, 40) becomes (150, 60) and the reach 9.
  const std::optional<ProbeMark> mark =
      renderer_.MarkAt(help->pos().x() * ratio, help->pos().y() * ratio, kMarkReach * ratio);
  if (!mark) {
    QToolTip::hideText();
    // Left unaccepted, the event can still go to the parent widget for a tooltip of its own.
    event->ignore();
    return true;
  }
  std::string text = "Column ";
  AppendInteger(text, mark->column + 1);
  text += ", row ";
  AppendInteger(text, mark->row + 1);
  text += mark->suspect ? " (suspect)\nX " : "\nX ";
  AppendFixed(text, mark->point.x, kShownDecimals);
  text += "  Y ";
  AppendFixed(text, mark->point.y, kShownDecimals);
  text += "  Z ";
  AppendFixed(text, mark->point.z, kShownDecimals);
  QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
  return true;
}

NoPreview::NoPreview(QWidget* parent, const QString& reason) : QLabel(parent) {
  // The full stop is added here, so a reason comes without one.
  setText(QStringLiteral("No preview: ") + reason + QStringLiteral("."));
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

}  // namespace orvane::app
