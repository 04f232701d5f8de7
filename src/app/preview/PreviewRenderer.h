// The preview's drawing in plain OpenGL 1.x: the loaded segment file as blue lines,
// yellow dots at the second points in the probe-point view, and a grey grid in the plane
// Z = 0 over the header's area, seen through an orthographic projection. With a surface
// handed over, also the probed surface as a lit mesh coloured by height, its probe
// points and suspect points, and the path as lifted onto it (coloured, when it is), in
// place of the grid. It draws into whatever context and framebuffer are current, so
// the window and the tests share it.
//
// The records and the surface are kept in buffer objects of the context (OpenGL 1.5),
// sent again only when they change, so that a repaint of a million records costs the
// drawing alone; a context without buffer objects draws from memory instead. What is
// drawn over the surface (the lifted path, or the records under the height map) has its
// runs of pieces joined where the view cannot tell them from one (PathThinning): a
// million pieces cost a software renderer several times the frame they fit in. The
// picture without the surface and without a path is drawn from every record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "preview/PathByHeight.h"
#include "preview/PathThinning.h"
#include "preview/SegmentFile.h"
#include "preview/SurfaceMesh.h"
#include "preview/ViewState.h"

namespace orvane::app {

// How the records reach OpenGL. All give the same picture. Vertex arrays are kept in
// buffer objects where the context has them (from memory where it has none); client-side
// arrays send them from memory at every repaint, as such a context does; one call per
// vertex is kept to compare.
enum class VertexSubmission { kVertexArrays, kClientArrays, kImmediate };

// What is drawn with the segments when the height map is on; the pointers are the
// caller's, and they and what they point to must stay unchanged until the next
// SetSurface.
struct SurfaceDrawing {
  const SurfaceMesh* mesh = nullptr;  // null: no surface
  // Drawn in place of the loaded records when set: the path lifted onto the surface.
  const PathOnSurface* path = nullptr;
};

// An OpenGL entry point of the current context by name, or null when it has none.
using GlProc = void (*)();
using GlProcLookup = std::function<GlProc(const char* name)>;

class PreviewRenderer {
 public:
  PreviewRenderer();
  ~PreviewRenderer();  // the context's objects must have been released (ReleaseGL)
  PreviewRenderer(const PreviewRenderer&) = delete;
  PreviewRenderer& operator=(const PreviewRenderer&) = delete;

  // The fixed state and the viewport, for a view of `width` x `height` pixels. The
  // context must be current.
  void InitGL(int width, int height);

  // Takes the current context's buffer object functions, found with `lookup`, for the
  // drawing to come; without this call, or in a context of OpenGL before 1.5, the
  // renderer draws from memory. Once for each new context, with it current.
  void CreateGL(const GlProcLookup& lookup);
  // Deletes the buffer objects made in the current context and forgets its functions:
  // before the context is destroyed, with it current. Drawing after it goes from memory
  // until the next CreateGL.
  void ReleaseGL();
  // True while the records and the surface are drawn from buffer objects.
  bool HasBufferObjects() const;

  // Frames `view` from the header (its extents and grid step are kept there for the pan
  // buttons) and draws the whole picture. Presenting the frame is the caller's. The
  // records are sent again when `data` is another object, or its records or their
  // revision changed, or the Z shift did.
  void RenderScene(const SegmentData& data, ViewState& view);

  void SetSubmission(VertexSubmission submission) { submission_ = submission; }
  void SetSurface(const SurfaceDrawing& surface);

  // The probe mark of the surface last drawn nearest to the window pixel (x, y) (top row
  // 0), within `radius` pixels; nullopt when none is.
  std::optional<ProbeMark> MarkAt(double x, double y, double radius) const;

  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }

 private:
  struct BufferFunctions;
  // One buffer object of the context and whether it holds what is to be drawn.
  struct Buffer {
    unsigned id = 0;  // 0: none made
    bool current = false;
  };
  // What the records buffer was filled from.
  struct RecordsKey {
    const SegmentData* data = nullptr;
    const SegmentRecord* records = nullptr;
    std::size_t count = 0;
    std::uint64_t revision = 0;
    float zShift = 0.0f;
    bool operator==(const RecordsKey&) const = default;
  };

  void ApplyFixedState() const;
  bool UseBuffers() const;
  // With buffers in use, binds `buffer` to `target`, first filling it with `fill` (which
  // finds it bound) unless it is current, and returns true; else binds none there and
  // returns false: the arrays are then drawn from memory.
  bool BindFilled(unsigned target, Buffer& buffer, const std::function<void()>& fill);
  void UnbindBuffers() const;
  void DeleteBuffers();

  void DrawSegments(const SegmentData& data, const ViewState& view);
  void DrawRecordArrays(const SegmentData& data, const ViewState& view);
  void DrawRecordsImmediate(const std::vector<SegmentRecord>& records, const ViewState& view) const;
  void DrawGrid(const SegmentHeader& header, float step);
  void DrawSurface(const SurfaceMesh& mesh);
  void DrawMarks(const SurfaceMesh& mesh);
  void DrawColouredPath(const PathOnSurface& path);
  // How far from a point a piece may run for the view at `view`'s zoom not to show it;
  // 0 where nothing is to be joined.
  double JoiningTolerance(const ViewState& view) const;
  // `records` and `colours` joined as far as `tolerance` lets them (kept until the
  // records or the surface change, or the tolerance does).
  const PathOnSurface& Joined(std::span<const SegmentRecord> records,
                              std::span<const std::uint8_t> colours, const RecordsKey& recordsKey,
                              double tolerance);

  int viewWidth_ = 0;
  int viewHeight_ = 0;
  float aspect_ = 1.0f;
  VertexSubmission submission_ = VertexSubmission::kVertexArrays;
  std::unique_ptr<BufferFunctions> gl_;  // null: no buffer objects in this context
  Buffer recordsBuffer_;                 // the loaded records, with the Z shift
  RecordsKey recordsKey_;
  std::vector<SegmentRecord> shifted_;  // records with the Z shift, drawn from memory
  RecordsKey shiftedKey_;
  Buffer meshBuffer_;       // the surface's vertices, normals and colours
  Buffer meshIndexBuffer_;  // its triangles
  Buffer pathBuffer_;       // the path's records, then its colours
  // What the path buffer was filled from: the path drawn and its generation.
  const PathOnSurface* pathInBuffer_ = nullptr;
  std::uint64_t pathBufferGeneration_ = 0;
  std::uint64_t pathGeneration_ = 0;   // counts the changes of the paths that are drawn
  std::uint64_t surfaceRevision_ = 0;  // counts the surfaces handed over
  // The pieces drawn over the surface, joined, and what they were made from.
  struct JoinedKey {
    std::uint64_t surface = 0;
    RecordsKey records;
    double tolerance = 0.0;
    bool operator==(const JoinedKey&) const = default;
  };
  PathOnSurface joined_;
  std::optional<JoinedKey> joinedKey_;
  std::vector<float> gridVertices_;  // one batch of grid lines, reused
  SurfaceDrawing surface_;
  std::vector<float> suspectVertices_;  // the suspect marks' points, made in SetSurface
  // The transforms of the last frame, for finding what lies under the pointer.
  std::array<double, 16> modelView_{};
  std::array<double, 16> projection_{};
  std::array<int, 4> viewport_{};
};

}  // namespace orvane::app
