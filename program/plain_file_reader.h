#pragma once

#include <cstddef>
#include <string>

namespace program {

// Reads the whole of a plain file that holds at most `max_bytes`, opened as
// OpenPlainFileForReading opens it (so never a named pipe or a device, and never a wait).
// Returns 0 with the bytes in `bytes`, or the errno value of what failed: EINVAL or EISDIR for
// what is not a plain file, EFBIG for a file longer than `max_bytes`.
int ReadPlainFile(const std::string& path, std::size_t max_bytes, std::string& bytes);

}  // namespace program
