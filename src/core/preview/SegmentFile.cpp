#include "preview/SegmentFile.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/OutputFile.h"
#include "text/TextLineReader.h"

namespace orvane {
namespace {

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559,
              "segment files hold IEEE-754 single-precision values");

// Records gathered before they go to the file: one write for many spares the file's
// per-call cost, which for 24-byte records outweighs the copying.
constexpr std::size_t kPendingBytes = 64 * 1024;

// Little-endian, whatever the machine: where it is little-endian itself, the value's own
// bytes, copied at once (a byte at a time costs more than the rest of a record's writing).
void PutFloat(unsigned char* out, float value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &value, sizeof value);
  } else {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
  }
}

float GetFloat(const unsigned char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
  return std::bit_cast<float>(bits);
}

std::array<unsigned char, 24> Encode(const std::array<float, 6>& values) {
  std::array<unsigned char, 24> bytes{};
  for (std::size_t i = 0; i < values.size(); ++i) PutFloat(bytes.data() + 4 * i, values[i]);
  return bytes;
}

std::array<float, 6> Decode(const unsigned char* bytes) {
  std::array<float, 6> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetFloat(bytes + 4 * i);
  return values;
}

}  // namespace

SegmentWriter::~SegmentWriter() {
  Close();
  ReleaseFinished(true);
}

void SegmentWriter::WritePending() {
  if (file_ && !pending_.empty()) file_->Write(pending_);
  pending_.clear();
}

void SegmentWriter::Close() {
  WritePending();
  if (!file_) return;
  if (holding_) {
    waiting_.push_back(std::move(file_));
  } else {
    file_->Commit();  // a failure keeps the earlier file; the preview is all it feeds
    file_.reset();
  }
}

void SegmentWriter::BeginSegmentFile(const std::string& path) {
  Close();
  file_ = std::make_unique<OutputFile>();
  // The header is written last, once the bounds are known.
  if (!file_->Open(path, OutputFile::Mode::kBinary) ||
      !file_->SeekTo(static_cast<long>(kSegmentHeaderBytes))) {
    file_.reset();
  }
}

void SegmentWriter::WriteSegment(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (!file_) return;
  auto bytes = Encode({x1, y1, z1, x2, y2, z2});
  pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (pending_.size() >= kPendingBytes) WritePending();
}

void SegmentWriter::FinishSegmentFile(float minX, float minY, float minZ, float maxX, float maxY,
                                      float maxZ) {
  if (!file_) return;
  WritePending();
  if (file_->SeekTo(0)) {
    auto bytes = Encode({minX, minY, minZ, maxX, maxY, maxZ});
    file_->Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  Close();
}

void SegmentWriter::DiscardSegmentFile() {
  pending_.clear();
  file_.reset();
}

void SegmentWriter::HoldFinished() { holding_ = true; }

void SegmentWriter::ReleaseFinished(bool publish) {
  holding_ = false;
  for (std::unique_ptr<OutputFile>& finished : waiting_) {
    if (publish) finished->Commit();
  }
  waiting_.clear();  // what was not published is dropped with its file
}

HeldSegmentFiles::HeldSegmentFiles(SegmentWriter& writer) : writer_(writer) {
  writer_.HoldFinished();
}

HeldSegmentFiles::~HeldSegmentFiles() {
  if (!released_) writer_.ReleaseFinished(true);
}

void HeldSegmentFiles::Discard() {
  writer_.DiscardSegmentFile();
  writer_.ReleaseFinished(false);
  released_ = true;
}

bool LoadSegmentFile(const std::string& path, SegmentData& data) {
  FilePtr file = OpenFileForReading(path);
  if (!file) return false;

  std::vector<unsigned char> bytes;
  std::array<unsigned char, 1 << 16> chunk;
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
  }

  SegmentData loaded;
  if (bytes.size() >= kSegmentHeaderBytes) {
    auto h = Decode(bytes.data());
    loaded.header = {h[0], h[1], h[2], h[3], h[4], h[5]};
    std::size_t count = (bytes.size() - kSegmentHeaderBytes) / kSegmentRecordBytes;
    loaded.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      auto r = Decode(bytes.data() + kSegmentHeaderBytes + i * kSegmentRecordBytes);
      loaded.records.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
    }
  }
  static std::atomic<std::uint64_t> loads{0};
  loaded.revision = ++loads;
  data = std::move(loaded);
  return true;
}

bool SegmentView::LoadSegmentFile(const std::string& path) {
  if (!orvane::LoadSegmentFile(path, data_)) return false;
  if (repaint_) repaint_();
  return true;
}

}  // namespace orvane
