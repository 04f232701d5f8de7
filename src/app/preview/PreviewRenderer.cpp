#include "preview/PreviewRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace orvane::app {
namespace {

// A record is two vertices of three floats, so the loaded records can be handed to
// OpenGL as they lie in memory.
static_assert(sizeof(SegmentRecord) == 6 * sizeof(float) &&
                  std::is_standard_layout_v<SegmentRecord>,
              "records are drawn straight from memory");

constexpr GLfloat kBackground[4] = {0.1f, 0.1f, 0.1f, 1.0f};
constexpr GLubyte kLineColour[3] = {66, 136, 215};            // blue
constexpr GLfloat kDotColour[3] = {1.0f, 1.0f, 0.0f};         // yellow
constexpr GLfloat kGridColour[4] = {0.5f, 0.5f, 0.5f, 0.5f};  // grey, half blended
constexpr GLfloat kDotSize = 2.0f;                            // pixels
constexpr GLfloat kLineWidth = 1.0f;                          // pixels

// Draw calls take a signed count; files larger than this are drawn in several calls.
constexpr std::size_t kRecordsPerDraw = std::size_t{1} << 20;
constexpr std::size_t kGridLinesPerDraw = 4096;

constexpr GLsizei kVertexStride = sizeof(SegmentRecord);  // from one second point to the next

}  // namespace

void PreviewRenderer::InitGL(int width, int height) {
  viewWidth_ = width;
  viewHeight_ = height;
  aspect_ = AspectOf(width, height);
  ApplyFixedState();
}

void PreviewRenderer::ApplyFixedState() const {
  glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, viewWidth_, viewHeight_);
}

void PreviewRenderer::RenderScene(const SegmentData& data, ViewState& view) {
  // The context may have been used for other drawing since the last frame.
  ApplyFixedState();

  FrameHeader(view, data.header);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const OrthoVolume volume = ProjectionFor(view.maxExtent, aspect_);
  glOrtho(volume.left, volume.right, volume.bottom, volume.top, volume.zNear, volume.zFar);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glScalef(view.zoom, view.zoom, 1.0f);
  glPushMatrix();

  // Turn about the centre of the header's area at Z = 0; pan and zoom act on screen.
  const float cx = FrameCentre(data.header.minX, data.header.maxX);
  const float cy = FrameCentre(data.header.minY, data.header.maxY);
  glTranslatef(view.panX - cx, view.panY - cy, -kEyeDistance);
  glTranslatef(cx, cy, 0.0f);
  glRotatef(view.rotateY, 0.0f, 1.0f, 0.0f);
  glRotatef(view.rotateX, 1.0f, 0.0f, 0.0f);
  glTranslatef(-cx, -cy, 0.0f);

  DrawSegments(data, view);

  glPopMatrix();
}

void PreviewRenderer::DrawSegments(const SegmentData& data, const ViewState& view) {
  if (submission_ == VertexSubmission::kVertexArrays) {
    DrawRecordArrays(data.records, view);
  } else {
    DrawRecordsImmediate(data.records, view);
  }
  DrawGrid(data.header, view.gridStep);
  glFlush();
}

void PreviewRenderer::DrawRecordArrays(const std::vector<SegmentRecord>& records,
                                       const ViewState& view) {
  const SegmentRecord* drawn = records.data();
  if (view.zShift != 0.0f && !records.empty()) {
    // The shift moves only the second point of every record, which no transform can do.
    shifted_.assign(records.begin(), records.end());
    for (SegmentRecord& record : shifted_) record.z2 = record.z2 - view.zShift;
    drawn = shifted_.data();
  } else {
    shifted_.clear();
  }

  // All dots before all lines, as one call per vertex draws them, so that the depth test
  // settles ties the same way.
  glEnableClientState(GL_VERTEX_ARRAY);
  if (view.showPoints) {
    glPointSize(kDotSize);
    glColor3fv(kDotColour);
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
      const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
      glVertexPointer(3, GL_FLOAT, kVertexStride, &drawn[first].x2);
      glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    }
  }
  glColor3ubv(kLineColour);
  for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
    const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
    glVertexPointer(3, GL_FLOAT, 0, &drawn[first].x1);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * count));
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void PreviewRenderer::DrawRecordsImmediate(const std::vector<SegmentRecord>& records,
                                           const ViewState& view) const {
  if (view.showPoints) {
    glPointSize(kDotSize);
    glBegin(GL_POINTS);
    glColor3fv(kDotColour);
    for (const SegmentRecord& r : records) glVertex3f(r.x2, r.y2, r.z2 - view.zShift);
    glEnd();
  }
  glBegin(GL_LINES);
  for (const SegmentRecord& r : records) {
    glColor3ubv(kLineColour);
    glVertex3f(r.x1, r.y1, r.z1);
    glVertex3f(r.x2, r.y2, r.z2 - view.zShift);
  }
  glEnd();
}

void PreviewRenderer::DrawGrid(const SegmentHeader& header, float step) {
  glLineWidth(kLineWidth);
  glColor4fv(kGridColour);

  if (submission_ == VertexSubmission::kImmediate) {
    glBegin(GL_LINES);
    ForEachGridLine(header.minX, header.maxX, step, [&](float x) {
      glVertex3f(x, header.minY, 0.0f);
      glVertex3f(x, header.maxY, 0.0f);
    });
    ForEachGridLine(header.minY, header.maxY, step, [&](float y) {
      glVertex3f(header.minX, y, 0.0f);
      glVertex3f(header.maxX, y, 0.0f);
    });
    glEnd();
    return;
  }

  glEnableClientState(GL_VERTEX_ARRAY);
  gridVertices_.clear();
  auto flush = [&] {
    if (gridVertices_.empty()) return;
    glVertexPointer(3, GL_FLOAT, 0, gridVertices_.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(gridVertices_.size() / 3));
    gridVertices_.clear();
  };
  auto addLine = [&](float x1, float y1, float x2, float y2) {
    gridVertices_.insert(gridVertices_.end(), {x1, y1, 0.0f, x2, y2, 0.0f});
    if (gridVertices_.size() >= kGridLinesPerDraw * 6) flush();
  };
  ForEachGridLine(header.minX, header.maxX, step,
                  [&](float x) { addLine(x, header.minY, x, header.maxY); });
  ForEachGridLine(header.minY, header.maxY, step,
                  [&](float y) { addLine(header.minX, y, header.maxX, y); });
  flush();
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace orvane::app
