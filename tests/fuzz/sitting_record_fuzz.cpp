// Any bytes as a sitting record. A text the reader takes comes back the same from the writer
// and is taken again; a text it refuses gives a reason.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/sitting_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const auto record = engine::ParseSittingRecord(text, &reason);
  if (!record) {
    if (reason.empty()) std::abort();
    return 0;
  }
  const std::string written = engine::FormatSittingRecord(*record);
  const auto again = engine::ParseSittingRecord(written, &reason);
  if (!again || !(*again == *record)) std::abort();
  if (engine::FormatSittingRecord(*again) != written) std::abort();
  if (!engine::KindOfRecordFileName(engine::SittingRecordFileName(*record))) std::abort();
  return 0;
}
