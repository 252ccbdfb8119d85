#include "console/terminal/compiled_terminfo.h"

#include <cstring>

namespace console::terminal {
namespace {

// The standard capabilities' counts; a compiled entry never has more of them.
constexpr int kMostFlags = 44;
constexpr int kMostNumbers = 39;
constexpr int kMostStrings = 414;

// The magic numbers of the format of 16-bit numbers and of that of 32-bit ones.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;

// Reads little-endian numbers from `bytes`, never past their end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool Has(std::size_t count) const { return count <= bytes_.size() - at_; }
  std::size_t at() const { return at_; }

  int Unsigned16() {
    const int value = Byte(0) | Byte(1) << 8;
    at_ += 2;
    return value;
  }
  // Both formats' "absent" (all ones) and "cancelled" (all ones but the lowest bit) are -1, as
  // the terminfo library gives them; a 16-bit number is otherwise taken as it stands.
  int Number16() {
    const int value = Unsigned16();
    return value >= 0xfffe ? -1 : value;
  }
  int Number32() {
    const std::uint32_t value = static_cast<std::uint32_t>(Byte(0)) | Byte(1) << 8 | Byte(2) << 16 |
                                static_cast<std::uint32_t>(Byte(3)) << 24;
    at_ += 4;
    return value >= 0xfffffffe ? -1 : static_cast<int>(value);
  }
  std::string_view Take(std::size_t count) {
    const std::string_view taken = bytes_.substr(at_, count);
    at_ += count;
    return taken;
  }

 private:
  int Byte(std::size_t n) const { return static_cast<unsigned char>(bytes_[at_ + n]); }

  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<CompiledTerminfo> CompiledTerminfo::Of(std::string_view bytes) {
  if (bytes.size() > kLargest) return std::nullopt;
  Reader reader(bytes);
  if (!reader.Has(12)) return std::nullopt;
  const int magic = reader.Unsigned16();
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  const std::size_t number_size = magic == kMagic32 ? 4 : 2;
  const int names_size = reader.Unsigned16();
  const int flag_count = reader.Unsigned16();
  const int number_count = reader.Unsigned16();
  const int string_count = reader.Unsigned16();
  const int table_size = reader.Unsigned16();
  if (names_size < 1 || flag_count > kMostFlags || number_count > kMostNumbers ||
      string_count > kMostStrings || table_size > 0x7fff) {
    return std::nullopt;
  }

  CompiledTerminfo entry;
  if (!reader.Has(static_cast<std::size_t>(names_size))) return std::nullopt;
  const std::string_view names = reader.Take(static_cast<std::size_t>(names_size));
  if (names.back() != '\0') return std::nullopt;
  entry.names_.assign(names.data(), std::strlen(names.data()));

  if (!reader.Has(static_cast<std::size_t>(flag_count))) return std::nullopt;
  const std::string_view flags = reader.Take(static_cast<std::size_t>(flag_count));
  entry.flags_.assign(flags.begin(), flags.end());
  // The numbers start on an even byte.
  if (reader.at() % 2 != 0) {
    if (!reader.Has(1)) return std::nullopt;
    reader.Take(1);
  }

  if (!reader.Has(static_cast<std::size_t>(number_count) * number_size)) return std::nullopt;
  entry.numbers_.reserve(static_cast<std::size_t>(number_count));
  for (int n = 0; n < number_count; ++n) {
    entry.numbers_.push_back(number_size == 4 ? reader.Number32() : reader.Number16());
  }

  if (!reader.Has(static_cast<std::size_t>(string_count) * 2)) return std::nullopt;
  entry.string_offsets_.reserve(static_cast<std::size_t>(string_count));
  for (int n = 0; n < string_count; ++n) {
    const int offset = reader.Unsigned16();
    entry.string_offsets_.push_back(offset >= 0xfffe ? -1 : offset);
  }

  if (!reader.Has(static_cast<std::size_t>(table_size))) return std::nullopt;
  entry.table_ = std::string(reader.Take(static_cast<std::size_t>(table_size)));
  for (const int offset : entry.string_offsets_) {
    if (offset < 0) continue;
    if (offset >= table_size) return std::nullopt;
    if (entry.table_.find('\0', static_cast<std::size_t>(offset)) == std::string::npos) {
      return std::nullopt;
    }
  }
  return entry;
}

bool CompiledTerminfo::Flag(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < flags_.size() && flags_[index] > 0;
}

int CompiledTerminfo::Number(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= numbers_.size()) return -1;
  return numbers_[index];
}

const char* CompiledTerminfo::String(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= string_offsets_.size()) return nullptr;
  const int offset = string_offsets_[index];
  return offset < 0 ? nullptr : table_.c_str() + offset;
}

}  // namespace console::terminal
