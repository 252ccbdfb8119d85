// Any bytes as a compiled terminfo entry: either refused, or every capability of every kind can
// be asked for (in the standard order and past it) and each string read to its NUL within what
// was given. Run under the address sanitizer, a read out of bounds ends the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/terminal/compiled_terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using console::terminal::CompiledTerminfo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto entry = CompiledTerminfo::Of(bytes);
  if (!entry) return 0;
  if (size > CompiledTerminfo::kLargest) std::abort();
  std::size_t total = entry->names().size();
  for (int index = -1; index < 500; ++index) {
    total += static_cast<unsigned>(entry->Number(index)) & 1;
    total += entry->Flag(index) ? 1 : 0;
    if (const char* value = entry->String(index)) total += std::strlen(value);
  }
  // The strings may share their text, but none reaches past the entry.
  if (entry->names().size() > size) std::abort();
  // Keeps the reads from being optimised away.
  if (total == static_cast<std::size_t>(-1)) std::abort();
  return 0;
}
