#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console::terminal {

// One terminal's entry in the compiled terminfo format (term(5)): the standard booleans,
// numbers and strings, by their place in the standard order. The extended (user-defined)
// section that may follow is not read: none of the capabilities used is an extended one.
class CompiledTerminfo {
 public:
  // The largest entry the format holds (that of 32-bit numbers; the older one holds 4096).
  static constexpr std::size_t kLargest = 32768;

  // The entry in `bytes`, or nothing where they are not one: a header of neither magic number,
  // counts past the standard ones or past the end, a string's offset outside the string table
  // or a string without its NUL, names without theirs. Every byte read is checked first.
  static std::optional<CompiledTerminfo> Of(std::string_view bytes);

  // An unset (or cancelled) flag is false, such a number -1 and such a string null.
  bool Flag(int index) const;
  int Number(int index) const;
  const char* String(int index) const;

  // The entry's names, '|' between them.
  const std::string& names() const { return names_; }

 private:
  CompiledTerminfo() = default;
  std::string names_;
  std::vector<std::int8_t> flags_;
  std::vector<int> numbers_;
  std::vector<int> string_offsets_;  // -1 where none
  std::string table_;
};

}  // namespace console::terminal
