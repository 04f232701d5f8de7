#include "preview/PreviewRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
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
// The surface's shading: a light from the eye, so that a face turned to the viewer shows
// its colour map colour exactly and faces turned away darken.
constexpr GLfloat kSurfaceAmbient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
constexpr GLfloat kSurfaceDiffuse[4] = {0.65f, 0.65f, 0.65f, 1.0f};
constexpr GLfloat kNoLight[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat kFromTheEye[4] = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr GLfloat kProbeMarkColour[4] = {0.0f, 0.0f, 0.0f, 0.6f};    // black, see-through
constexpr GLfloat kSuspectColour[4] = {0.894f, 0.0f, 0.169f, 1.0f};  // red, as in the SVG
constexpr GLfloat kProbeMarkSize = 3.0f;                             // pixels
constexpr GLfloat kSuspectMarkSize = 9.0f;
constexpr GLfloat kPathEdgeColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat kPathEdgeWidth = 3.0f;  // pixels: one either side of the path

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

  if (surface_.mesh != nullptr) DrawSurface(*surface_.mesh);
  DrawSegments(data, view);
  if (surface_.mesh != nullptr) DrawMarks(*surface_.mesh);

  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_.data());
  glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
  glGetIntegerv(GL_VIEWPORT, viewport_.data());
  glPopMatrix();
}

void PreviewRenderer::DrawSegments(const SegmentData& data, const ViewState& view) {
  // Over the surface the path shows whole: its cuts lie below the surface they follow.
  const bool overSurface = surface_.mesh != nullptr;
  if (overSurface) glDisable(GL_DEPTH_TEST);
  if (surface_.path != nullptr) {
    DrawColouredPath(*surface_.path);
  } else if (submission_ == VertexSubmission::kVertexArrays) {
    DrawRecordArrays(data.records, view);
  } else {
    DrawRecordsImmediate(data.records, view);
  }
  if (overSurface) {
    glEnable(GL_DEPTH_TEST);
  } else {
    // The reference grid lies in Z = 0, which a surface shown cuts through: where the
    // surface dips below it the grid would cover it like a net.
    DrawGrid(data.header, view.gridStep);
  }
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

void PreviewRenderer::DrawSurface(const SurfaceMesh& mesh) {
  if (mesh.triangles.empty()) return;
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // The zoom scales X and Y only, which would lengthen the normals.
  glEnable(GL_NORMALIZE);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kNoLight);
  // Both faces lit with the upward normals, whichever way a grid runs (a probe area from
  // high to low winds its triangles the other way); seen from below the surface is dark.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glLightfv(GL_LIGHT0, GL_AMBIENT, kSurfaceAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kSurfaceDiffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, kNoLight);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, kFromTheEye);  // in eye space: it turns with the view
  glPopMatrix();
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.vertices.data());
  glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, mesh.colours.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                 mesh.triangles.data());
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);

  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
}

void PreviewRenderer::DrawMarks(const SurfaceMesh& mesh) {
  if (mesh.marks.empty()) return;
  glDisable(GL_DEPTH_TEST);  // on the surface itself: drawn over it
  glEnableClientState(GL_VERTEX_ARRAY);
  // The vertices are the marks' points, in the same order.
  glPointSize(kProbeMarkSize);
  glColor4fv(kProbeMarkColour);
  glVertexPointer(3, GL_FLOAT, 0, mesh.vertices.data());
  glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(mesh.marks.size()));

  markVertices_.clear();
  for (std::size_t i = 0; i < mesh.marks.size(); ++i) {
    if (!mesh.marks[i].suspect) continue;
    markVertices_.insert(markVertices_.end(), &mesh.vertices[3 * i], &mesh.vertices[3 * i] + 3);
  }
  if (!markVertices_.empty()) {
    glPointSize(kSuspectMarkSize);
    glColor4fv(kSuspectColour);
    glVertexPointer(3, GL_FLOAT, 0, markVertices_.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(markVertices_.size() / 3));
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_DEPTH_TEST);
}

void PreviewRenderer::DrawColouredPath(const PathOnSurface& path) {
  const std::vector<SegmentRecord>& records = path.records;
  const bool coloured = path.colours.size() == records.size() * 6;
  glEnableClientState(GL_VERTEX_ARRAY);
  if (coloured && surface_.mesh != nullptr) {
    // Coloured as the surface beneath it, the path would vanish into it: a dark edge
    // either side keeps it apart.
    glLineWidth(kPathEdgeWidth);
    glColor4fv(kPathEdgeColour);
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
      const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
      glVertexPointer(3, GL_FLOAT, 0, &records[first].x1);
      glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * count));
    }
    glLineWidth(kLineWidth);
  }
  if (coloured) {
    glEnableClientState(GL_COLOR_ARRAY);
  } else {
    glColor3ubv(kLineColour);
  }
  for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
    const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
    glVertexPointer(3, GL_FLOAT, 0, &records[first].x1);
    if (coloured) glColorPointer(3, GL_UNSIGNED_BYTE, 0, &path.colours[first * 6]);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * count));
  }
  if (coloured) glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

std::optional<ProbeMark> PreviewRenderer::MarkAt(double x, double y, double radius) const {
  const SurfaceMesh* mesh = surface_.mesh;
  if (mesh == nullptr || viewport_[2] <= 0 || viewport_[3] <= 0) return std::nullopt;
  // Column-major matrices, as OpenGL keeps them.
  auto transform = [](const std::array<double, 16>& m, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row) {
      for (int k = 0; k < 4; ++k) out[row] += m[k * 4 + row] * v[k];
    }
    return out;
  };
  std::optional<ProbeMark> nearest;
  double best = radius * radius;
  for (std::size_t i = 0; i < mesh->marks.size(); ++i) {
    const float* v = &mesh->vertices[3 * i];
    const std::array<double, 4> clip =
        transform(projection_, transform(modelView_, {v[0], v[1], v[2], 1.0}));
    if (clip[3] == 0.0) continue;
    const double windowX = viewport_[0] + (clip[0] / clip[3] + 1) / 2 * viewport_[2];
    const double windowY = viewport_[1] + (clip[1] / clip[3] + 1) / 2 * viewport_[3];
    const double dx = windowX - x;
    const double dy = (viewport_[3] - windowY) - y;
    const double distance = dx * dx + dy * dy;
    if (distance <= best) {
      best = distance;
      nearest = mesh->marks[i];
    }
  }
  return nearest;
}

}  // namespace orvane::app
