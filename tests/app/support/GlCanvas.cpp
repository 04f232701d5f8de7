#include "GlCanvas.h"

#include <QOpenGLFunctions>

#include "preview/ViewDisp.h"

namespace orvane::app::testing {

GlCanvas::GlCanvas(int width, int height) : width_(width), height_(height) {
  context_.setFormat(CViewDisp::RequestedFormat());
  if (!context_.create()) {
    error_ = "no OpenGL context";
    return;
  }
  surface_.setFormat(context_.format());
  surface_.create();
  if (!context_.makeCurrent(&surface_)) {
    error_ = "the OpenGL context cannot be made current";
    return;
  }
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  // No alpha, as in the window: the grid's blending must not leave a translucent picture.
  format.setInternalTextureFormat(CViewDisp::kTextureFormat);
  framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
  if (!framebuffer_->isValid() || !framebuffer_->bind()) {
    error_ = "no framebuffer object";
    return;
  }
  renderer_.InitGL(width, height);
  renderer_.CreateGL([this](const char* name) { return context_.getProcAddress(name); });
}

GlCanvas::~GlCanvas() {
  if (context_.makeCurrent(&surface_)) {
    renderer_.ReleaseGL();
    framebuffer_.reset();
    context_.doneCurrent();
  }
}

void GlCanvas::DrawOnly(const SegmentData& data, ViewState& view, VertexSubmission submission) {
  context_.makeCurrent(&surface_);
  framebuffer_->bind();
  renderer_.SetSubmission(submission);
  renderer_.RenderScene(data, view);
}

void GlCanvas::Finish() { context_.functions()->glFinish(); }

QImage GlCanvas::Draw(const SegmentData& data, ViewState& view, VertexSubmission submission,
                      unsigned* glError) {
  QOpenGLFunctions* gl = context_.functions();
  DrawOnly(data, view, submission);
  const GLenum error = gl->glGetError();
  if (glError != nullptr) *glError = error;
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  return framebuffer_->toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace orvane::app::testing
