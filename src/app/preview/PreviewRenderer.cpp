#include "preview/PreviewRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// What an OpenGL 1.1 header may lack of OpenGL 1.5.
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_STATIC_DRAW 0x88E4
#endif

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

// How far a point of the path over the surface may lie from the joined piece drawn in
// its place, in pixels, at most: the tolerance is halved until it is a power of two of
// model units, so that it changes only every few zoom steps. And how far its colour may.
constexpr double kJoiningPixels = 0.25;
constexpr int kJoiningColourSteps = 2;  // of 255

}  // namespace

// The buffer object functions of OpenGL 1.5, which an OpenGL 1.1 header and library need
// not declare: looked up in the context.
struct PreviewRenderer::BufferFunctions {
  using GenBuffersFn = void(APIENTRY*)(GLsizei, GLuint*);
  using DeleteBuffersFn = void(APIENTRY*)(GLsizei, const GLuint*);
  using BindBufferFn = void(APIENTRY*)(GLenum, GLuint);
  using BufferDataFn = void(APIENTRY*)(GLenum, std::ptrdiff_t, const void*, GLenum);
  using BufferSubDataFn = void(APIENTRY*)(GLenum, std::ptrdiff_t, std::ptrdiff_t, const void*);

  GenBuffersFn genBuffers = nullptr;
  DeleteBuffersFn deleteBuffers = nullptr;
  BindBufferFn bindBuffer = nullptr;
  BufferDataFn bufferData = nullptr;
  BufferSubDataFn bufferSubData = nullptr;
};

namespace {

// "major.minor" at the start of GL_VERSION of a desktop context.
bool VersionAtLeast(const GLubyte* version, int major, int minor) {
  if (version == nullptr) return false;
  const char* text = reinterpret_cast<const char*>(version);
  int have[2] = {0, 0};
  for (int part = 0; part < 2; ++part) {
    if (*text < '0' || *text > '9') return false;
    while (*text >= '0' && *text <= '9') have[part] = have[part] * 10 + (*text++ - '0');
    if (part == 0 && *text++ != '.') return false;
  }
  return have[0] > major || (have[0] == major && have[1] >= minor);
}

template <typename Fn>
Fn Resolve(const GlProcLookup& lookup, const char* name) {
  return reinterpret_cast<Fn>(lookup(name));
}

// Where one frame's arrays come from: offsets into the buffer object bound, or memory.
struct ArraySource {
  const char* memory = nullptr;
  bool inBuffer = false;
  const void* At(std::size_t offset) const {
    if (inBuffer) return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
    return memory + offset;
  }
};

// Records shifted at a time on their way into a buffer: a copy of the whole file would
// double its memory for a moment.
constexpr std::size_t kShiftBatch = std::size_t{1} << 16;

}  // namespace

PreviewRenderer::PreviewRenderer() = default;
PreviewRenderer::~PreviewRenderer() = default;

void PreviewRenderer::InitGL(int width, int height) {
  viewWidth_ = width;
  viewHeight_ = height;
  aspect_ = AspectOf(width, height);
  ApplyFixedState();
}

void PreviewRenderer::CreateGL(const GlProcLookup& lookup) {
  // Names of an earlier context mean nothing in this one; deleting them here could
  // delete another user's buffers.
  recordsBuffer_ = {};
  meshBuffer_ = {};
  meshIndexBuffer_ = {};
  pathBuffer_ = {};
  gl_.reset();
  if (!lookup || !VersionAtLeast(glGetString(GL_VERSION), 1, 5)) return;
  auto functions = std::make_unique<BufferFunctions>();
  functions->genBuffers = Resolve<BufferFunctions::GenBuffersFn>(lookup, "glGenBuffers");
  functions->deleteBuffers = Resolve<BufferFunctions::DeleteBuffersFn>(lookup, "glDeleteBuffers");
  functions->bindBuffer = Resolve<BufferFunctions::BindBufferFn>(lookup, "glBindBuffer");
  functions->bufferData = Resolve<BufferFunctions::BufferDataFn>(lookup, "glBufferData");
  functions->bufferSubData = Resolve<BufferFunctions::BufferSubDataFn>(lookup, "glBufferSubData");
  if (functions->genBuffers == nullptr || functions->deleteBuffers == nullptr ||
      functions->bindBuffer == nullptr || functions->bufferData == nullptr ||
      functions->bufferSubData == nullptr) {
    return;
  }
  gl_ = std::move(functions);
}

void PreviewRenderer::ReleaseGL() {
  if (gl_ != nullptr) {
    UnbindBuffers();
    DeleteBuffers();
  }
  gl_.reset();
}

bool PreviewRenderer::HasBufferObjects() const { return gl_ != nullptr; }

void PreviewRenderer::DeleteBuffers() {
  for (Buffer* buffer : {&recordsBuffer_, &meshBuffer_, &meshIndexBuffer_, &pathBuffer_}) {
    if (buffer->id != 0) gl_->deleteBuffers(1, &buffer->id);
    *buffer = {};
  }
}

void PreviewRenderer::UnbindBuffers() const {
  if (gl_ == nullptr) return;
  gl_->bindBuffer(GL_ARRAY_BUFFER, 0);
  gl_->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool PreviewRenderer::UseBuffers() const {
  return gl_ != nullptr && submission_ == VertexSubmission::kVertexArrays;
}

bool PreviewRenderer::BindFilled(unsigned target, Buffer& buffer,
                                 const std::function<void()>& fill) {
  if (!UseBuffers()) {
    if (gl_ != nullptr) gl_->bindBuffer(target, 0);
    return false;
  }
  if (buffer.id == 0) gl_->genBuffers(1, &buffer.id);
  gl_->bindBuffer(target, buffer.id);
  if (buffer.current) return true;
  fill();
  // A file too large for the renderer's memory is drawn from ours, and tried again the
  // next time. (An error left by earlier drawing is taken here too; it is lost.)
  if (glGetError() == GL_OUT_OF_MEMORY) {
    gl_->bufferData(target, 0, nullptr, GL_STATIC_DRAW);
    gl_->bindBuffer(target, 0);
    return false;
  }
  buffer.current = true;
  return true;
}

void PreviewRenderer::SetSurface(const SurfaceDrawing& surface) {
  surface_ = surface;
  meshBuffer_.current = false;
  meshIndexBuffer_.current = false;
  ++surfaceRevision_;
  ++pathGeneration_;
  joined_ = PathOnSurface();
  joinedKey_.reset();
  suspectVertices_.clear();
  const SurfaceMesh* mesh = surface.mesh;
  if (mesh == nullptr) return;
  for (std::size_t i = 0; i < mesh->marks.size(); ++i) {
    if (!mesh->marks[i].suspect) continue;
    suspectVertices_.insert(suspectVertices_.end(), &mesh->vertices[3 * i],
                            &mesh->vertices[3 * i] + 3);
  }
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
  // Whatever draws in this context next finds no buffer of ours bound.
  UnbindBuffers();

  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_.data());
  glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
  glGetIntegerv(GL_VIEWPORT, viewport_.data());
  glPopMatrix();
}

void PreviewRenderer::DrawSegments(const SegmentData& data, const ViewState& view) {
  // Over the surface the path shows whole: its cuts lie below the surface they follow.
  const bool overSurface = surface_.mesh != nullptr;
  if (overSurface) glDisable(GL_DEPTH_TEST);
  const double tolerance = JoiningTolerance(view);
  if (surface_.path != nullptr) {
    const PathOnSurface& path = *surface_.path;
    DrawColouredPath(tolerance > 0 ? Joined(path.records, path.colours, {}, tolerance) : path);
  } else if (submission_ == VertexSubmission::kImmediate) {
    DrawRecordsImmediate(data.records, view);
  } else if (overSurface && !view.showPoints && view.zShift == 0.0f && tolerance > 0) {
    // Under the height map the toolpath is drawn as the path over it would be: blue,
    // and joined. Dots and the Z shift belong to the probe points, drawn as they are.
    const RecordsKey key{&data, data.records.data(), data.records.size(), data.revision, 0.0f};
    DrawColouredPath(Joined(data.records, {}, key, tolerance));
  } else {
    DrawRecordArrays(data, view);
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

void PreviewRenderer::DrawRecordArrays(const SegmentData& data, const ViewState& view) {
  const std::vector<SegmentRecord>& records = data.records;
  if (records.empty()) return;
  const RecordsKey key{&data, records.data(), records.size(), data.revision, view.zShift};
  if (recordsKey_ != key) {
    recordsBuffer_.current = false;
    recordsKey_ = key;
  }
  // The shift moves only the second point of every record, which no transform can do:
  // the shifted records are what is kept.
  const bool inBuffer = BindFilled(GL_ARRAY_BUFFER, recordsBuffer_, [&] {
    const auto bytes = static_cast<std::ptrdiff_t>(records.size() * sizeof(SegmentRecord));
    if (view.zShift == 0.0f) {
      gl_->bufferData(GL_ARRAY_BUFFER, bytes, records.data(), GL_STATIC_DRAW);
      return;
    }
    gl_->bufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    std::vector<SegmentRecord> batch;
    for (std::size_t first = 0; first < records.size(); first += kShiftBatch) {
      const std::size_t count = std::min(kShiftBatch, records.size() - first);
      batch.assign(records.begin() + static_cast<std::ptrdiff_t>(first),
                   records.begin() + static_cast<std::ptrdiff_t>(first + count));
      for (SegmentRecord& record : batch) record.z2 = record.z2 - view.zShift;
      gl_->bufferSubData(GL_ARRAY_BUFFER,
                         static_cast<std::ptrdiff_t>(first * sizeof(SegmentRecord)),
                         static_cast<std::ptrdiff_t>(count * sizeof(SegmentRecord)), batch.data());
    }
  });
  ArraySource source{reinterpret_cast<const char*>(records.data()), inBuffer};
  if (!inBuffer && view.zShift != 0.0f) {
    if (shiftedKey_ != key) {
      shifted_.assign(records.begin(), records.end());
      for (SegmentRecord& record : shifted_) record.z2 = record.z2 - view.zShift;
      shiftedKey_ = key;
    }
    source.memory = reinterpret_cast<const char*>(shifted_.data());
  }

  // All dots before all lines, as one call per vertex draws them, so that the depth test
  // settles ties the same way.
  glEnableClientState(GL_VERTEX_ARRAY);
  if (view.showPoints) {
    glPointSize(kDotSize);
    glColor3fv(kDotColour);
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
      const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
      glVertexPointer(3, GL_FLOAT, kVertexStride,
                      source.At(first * sizeof(SegmentRecord) + offsetof(SegmentRecord, x2)));
      glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    }
  }
  glColor3ubv(kLineColour);
  for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
    const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
    glVertexPointer(3, GL_FLOAT, 0, source.At(first * sizeof(SegmentRecord)));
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

  // A few thousand lines at most: drawn from memory.
  if (gl_ != nullptr) gl_->bindBuffer(GL_ARRAY_BUFFER, 0);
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

  // The vertices, the normals and the colours one after the other in one buffer.
  const std::size_t vertexBytes = mesh.vertices.size() * sizeof(float);
  const std::size_t normalBytes = mesh.normals.size() * sizeof(float);
  const std::size_t colourBytes = mesh.colours.size();
  ArraySource vertices{reinterpret_cast<const char*>(mesh.vertices.data()), false};
  ArraySource normals{reinterpret_cast<const char*>(mesh.normals.data()), false};
  ArraySource colours{reinterpret_cast<const char*>(mesh.colours.data()), false};
  std::size_t normalsAt = 0;
  std::size_t coloursAt = 0;
  if (BindFilled(GL_ARRAY_BUFFER, meshBuffer_, [&] {
        gl_->bufferData(GL_ARRAY_BUFFER,
                        static_cast<std::ptrdiff_t>(vertexBytes + normalBytes + colourBytes),
                        nullptr, GL_STATIC_DRAW);
        gl_->bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<std::ptrdiff_t>(vertexBytes),
                           mesh.vertices.data());
        gl_->bufferSubData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(vertexBytes),
                           static_cast<std::ptrdiff_t>(normalBytes), mesh.normals.data());
        gl_->bufferSubData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(vertexBytes + normalBytes),
                           static_cast<std::ptrdiff_t>(colourBytes), mesh.colours.data());
      })) {
    vertices = normals = colours = ArraySource{nullptr, true};
    normalsAt = vertexBytes;
    coloursAt = vertexBytes + normalBytes;
  }
  ArraySource triangles{reinterpret_cast<const char*>(mesh.triangles.data()), false};
  if (BindFilled(GL_ELEMENT_ARRAY_BUFFER, meshIndexBuffer_, [&] {
        gl_->bufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<std::ptrdiff_t>(mesh.triangles.size() * sizeof(std::uint32_t)),
                        mesh.triangles.data(), GL_STATIC_DRAW);
      })) {
    triangles = ArraySource{nullptr, true};
  }

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices.At(0));
  glNormalPointer(GL_FLOAT, 0, normals.At(normalsAt));
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.At(coloursAt));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT,
                 triangles.At(0));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (gl_ != nullptr) gl_->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
}

void PreviewRenderer::DrawMarks(const SurfaceMesh& mesh) {
  if (mesh.marks.empty()) return;
  glDisable(GL_DEPTH_TEST);  // on the surface itself: drawn over it
  glEnableClientState(GL_VERTEX_ARRAY);
  // The vertices are the marks' points, in the same order: the surface's buffer when it
  // has one.
  ArraySource vertices{reinterpret_cast<const char*>(mesh.vertices.data()), false};
  if (UseBuffers() && meshBuffer_.current) {
    gl_->bindBuffer(GL_ARRAY_BUFFER, meshBuffer_.id);
    vertices.inBuffer = true;
  }
  glPointSize(kProbeMarkSize);
  glColor4fv(kProbeMarkColour);
  glVertexPointer(3, GL_FLOAT, 0, vertices.At(0));
  glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(mesh.marks.size()));

  if (!suspectVertices_.empty()) {
    if (gl_ != nullptr) gl_->bindBuffer(GL_ARRAY_BUFFER, 0);
    glPointSize(kSuspectMarkSize);
    glColor4fv(kSuspectColour);
    glVertexPointer(3, GL_FLOAT, 0, suspectVertices_.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(suspectVertices_.size() / 3));
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glEnable(GL_DEPTH_TEST);
}

double PreviewRenderer::JoiningTolerance(const ViewState& view) const {
  if (viewHeight_ <= 0) return 0.0;
  // The zoom scales screen X and Y, the turn nothing: no piece of the model shows longer
  // than the larger of the zoom and 1 times the pixels per unit of the volume.
  const OrthoVolume volume = ProjectionFor(view.maxExtent, aspect_);
  const double pixelsPerUnit = static_cast<double>(viewHeight_) / (volume.top - volume.bottom) *
                               std::max(1.0, static_cast<double>(view.zoom));
  const double tolerance = kJoiningPixels / pixelsPerUnit;
  if (!std::isfinite(tolerance) || !(tolerance > 0)) return 0.0;
  const double rounded = std::exp2(std::floor(std::log2(tolerance)));
  return std::isfinite(rounded) && rounded > 0 ? rounded : 0.0;
}

const PathOnSurface& PreviewRenderer::Joined(std::span<const SegmentRecord> records,
                                             std::span<const std::uint8_t> colours,
                                             const RecordsKey& recordsKey, double tolerance) {
  const JoinedKey key{surfaceRevision_, recordsKey, tolerance};
  if (joinedKey_ != key) {
    ThinPath(records, colours, {tolerance, kJoiningColourSteps}, joined_);
    joinedKey_ = key;
    ++pathGeneration_;
  }
  return joined_;
}

void PreviewRenderer::DrawColouredPath(const PathOnSurface& path) {
  const std::vector<SegmentRecord>& records = path.records;
  if (records.empty()) return;
  if (pathInBuffer_ != &path || pathBufferGeneration_ != pathGeneration_) {
    pathBuffer_.current = false;
    pathInBuffer_ = &path;
    pathBufferGeneration_ = pathGeneration_;
  }
  const bool coloured = path.colours.size() == records.size() * 6;
  // The records, then their colours, in one buffer.
  const std::size_t recordBytes = records.size() * sizeof(SegmentRecord);
  ArraySource points{reinterpret_cast<const char*>(records.data()), false};
  ArraySource colours{reinterpret_cast<const char*>(path.colours.data()), false};
  std::size_t coloursAt = 0;
  if (BindFilled(GL_ARRAY_BUFFER, pathBuffer_, [&] {
        const std::size_t colourBytes = coloured ? path.colours.size() : 0;
        gl_->bufferData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(recordBytes + colourBytes),
                        nullptr, GL_STATIC_DRAW);
        gl_->bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<std::ptrdiff_t>(recordBytes),
                           records.data());
        if (coloured) {
          gl_->bufferSubData(GL_ARRAY_BUFFER, static_cast<std::ptrdiff_t>(recordBytes),
                             static_cast<std::ptrdiff_t>(colourBytes), path.colours.data());
        }
      })) {
    points = colours = ArraySource{nullptr, true};
    coloursAt = recordBytes;
  }

  glEnableClientState(GL_VERTEX_ARRAY);
  if (coloured && surface_.mesh != nullptr) {
    // Coloured as the surface beneath it, the path would vanish into it: a dark edge
    // either side keeps it apart.
    glLineWidth(kPathEdgeWidth);
    glColor4fv(kPathEdgeColour);
    for (std::size_t first = 0; first < records.size(); first += kRecordsPerDraw) {
      const std::size_t count = std::min(kRecordsPerDraw, records.size() - first);
      glVertexPointer(3, GL_FLOAT, 0, points.At(first * sizeof(SegmentRecord)));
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
    glVertexPointer(3, GL_FLOAT, 0, points.At(first * sizeof(SegmentRecord)));
    if (coloured) glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.At(coloursAt + first * 6));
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
