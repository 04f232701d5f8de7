// Segment files carry straight pieces from the commands to the preview: a header with
// the bounds to frame, then the pieces, every value a little-endian single-precision
// number. The file has no magic number or count: n = (length - 24) / 24.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/OutputFile.h"

namespace orvane {

struct SegmentHeader {
  float minX = 0, minY = 0, minZ = 0;
  float maxX = 0, maxY = 0, maxZ = 0;
};

struct SegmentRecord {
  float x1 = 0, y1 = 0, z1 = 0;  // first point
  float x2 = 0, y2 = 0, z2 = 0;  // second point: the one the probe view marks with a dot
};

inline constexpr std::size_t kSegmentHeaderBytes = 24;
inline constexpr std::size_t kSegmentRecordBytes = 24;

// File names in the program directory.
inline constexpr std::string_view kOriginalSegmentFile = "DRAWOG.TMP";  // toolpath as loaded
inline constexpr std::string_view kProbeSegmentFile = "DRAWMD.TMP";     // probe points
inline constexpr std::string_view kModifiedSegmentFile = "DRAWNG.TMP";  // compensated toolpath

// The one segment file being written. Every producer calls BeginSegmentFile, then
// WriteSegment for each piece, then FinishSegmentFile with the bounds. The pieces go to
// an output file (see OutputFile) that replaces the target only when it is finished, so
// that a file being written never shows half in the preview, a command that stops
// half-way can leave the earlier file alone, and a killed process leaves nothing behind.
// When the file could not be created the writes and the finish do nothing; write errors
// are not reported (the file only feeds the preview).
class SegmentWriter {
 public:
  SegmentWriter() = default;
  ~SegmentWriter();
  SegmentWriter(const SegmentWriter&) = delete;
  SegmentWriter& operator=(const SegmentWriter&) = delete;

  // Finishes a file still held as it stands (without a header), then starts `path`.
  void BeginSegmentFile(const std::string& path);
  void WriteSegment(float x1, float y1, float z1, float x2, float y2, float z2);
  void FinishSegmentFile(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
  // Drops the file being written; its target keeps what it held.
  void DiscardSegmentFile();

  bool IsOpen() const { return file_ != nullptr; }

  // While held, finished files wait unpublished instead of replacing their targets,
  // until ReleaseFinished puts them in place (publish) or drops them.
  void HoldFinished();
  void ReleaseFinished(bool publish);

 private:
  // Closes the file being written and puts it in place (or in the waiting list).
  void Close();
  // Writes the records gathered in pending_ to the file.
  void WritePending();

  std::unique_ptr<OutputFile> file_;  // null when no file is being written
  std::string pending_;               // records not yet written to file_
  bool holding_ = false;
  std::vector<std::unique_ptr<OutputFile>> waiting_;
};

// For a command that may be cancelled: the segment files it finishes replace the earlier
// ones only when it ends, and not at all when it calls Discard. Every ending but a
// Discard keeps what the files would have been without the hold.
class HeldSegmentFiles {
 public:
  explicit HeldSegmentFiles(SegmentWriter& writer);
  ~HeldSegmentFiles();  // puts the finished files in place
  HeldSegmentFiles(const HeldSegmentFiles&) = delete;
  HeldSegmentFiles& operator=(const HeldSegmentFiles&) = delete;

  // Drops the file being written and every finished one: the earlier files stay.
  void Discard();

 private:
  SegmentWriter& writer_;
  bool released_ = false;
};

// What the preview shows: the header and records of the file last loaded.
struct SegmentData {
  SegmentHeader header;
  std::vector<SegmentRecord> records;
  // Set by every load to a number no other load in the process had, so that a drawing
  // that keeps the records (the preview's buffer objects) knows to take them again; a
  // caller that changes the records in place, keeping their number, counts it up.
  std::uint64_t revision = 0;
};

// Reads the whole file into `data`. False, with `data` unchanged, when the file cannot
// be opened. A file shorter than the header loads no records and a zero header; bytes
// after the last whole record are ignored.
bool LoadSegmentFile(const std::string& path, SegmentData& data);

// The preview's data with the repaint that a successful load asks for.
class SegmentView {
 public:
  SegmentWriter& writer() { return writer_; }
  const SegmentData& data() const { return data_; }

  // Loads `path`; on success replaces the data and calls the repaint callback.
  bool LoadSegmentFile(const std::string& path);
  void SetRepaintCallback(std::function<void()> repaint) { repaint_ = std::move(repaint); }

 private:
  SegmentWriter writer_;
  SegmentData data_;
  std::function<void()> repaint_;
};

}  // namespace orvane
