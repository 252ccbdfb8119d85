// Any bytes as a parameterized string, the first eight giving its two parameters: it is worked
// out without harm, bounded, and with no NUL in it; where the string is of the plain kind that
// moves are, the quick formatter gives the very same bytes, and the length it tells.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/parameter_format.h"
#include "console/terminal/parameterized_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace console::terminal;
  if (size < 8) return 0;
  int parameters[2];
  std::memcpy(parameters, data, sizeof parameters);
  const std::string_view format(reinterpret_cast<const char*>(data) + 8, size - 8);
  StaticVariables statics;
  const std::string made = FormatParameterized(format, parameters, statics);
  if (made.find('\0') != std::string::npos) std::abort();
  // At most a width's worth of text (10000 and a sign or prefix) for each byte of the string.
  if (made.size() > (format.size() + 1) * 10003) std::abort();
  // The quick one reads a C string: only strings without a NUL of their own are the same.
  if (format.find('\0') == std::string_view::npos) {
    if (const std::optional<ParameterFormat> plain = ParameterFormat::Of(format)) {
      if (plain->For(parameters[0], parameters[1]) != made) std::abort();
      if (plain->LengthFor(parameters[0], parameters[1]) != made.size()) std::abort();
    }
  }
  return 0;
}
