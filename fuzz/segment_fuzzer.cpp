// Arbitrary bytes as a segment file: the loader takes every whole record and nothing more.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "preview/SegmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  static const std::string kPath = fuzz::ScratchFile("DRAWOG.TMP");
  fuzz::WriteScratchFile(kPath, data, size);
  SegmentData loaded;
  if (!LoadSegmentFile(kPath, loaded)) std::abort();
  std::size_t expected =
      size < kSegmentHeaderBytes ? 0 : (size - kSegmentHeaderBytes) / kSegmentRecordBytes;
  if (loaded.records.size() != expected) std::abort();
  return 0;
}
