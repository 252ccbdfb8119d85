#include "console/terminal/key_decoder.h"

namespace console::terminal {
namespace {

constexpr unsigned char kEscByte = 0x1b;

unsigned char At(std::string_view in, std::size_t i) {
  return static_cast<unsigned char>(in[i]);
}

// A CSI sequence is parameter and intermediate bytes (0x20-0x3F) ended by a final byte.
bool IsCsiMiddle(unsigned char b) {
  return b >= 0x20 && b <= 0x3F;
}
bool IsCsiFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

// The length of the UTF-8 character that a lead byte starts; 1 for a byte that starts none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

KeyDecoder::KeyDecoder(double escape_delay_seconds, const std::vector<KeySequence>& sequences)
    : escape_delay_(escape_delay_seconds) {
  // Only sequences that start with Esc: a printable key must never be taken for a special one.
  for (const KeySequence& s : sequences) {
    if (s.bytes.size() >= 2 && At(s.bytes, 0) == kEscByte && !s.key.empty()) {
      sequences_.push_back(s);
    }
  }
}

void KeyDecoder::Feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  if (pending_.empty()) pending_since_ = now;
  pending_.append(bytes);
  Drain(false, now);
}

void KeyDecoder::Tick(double now) {
  // The same sum as Deadline, so that waking at the deadline always settles.
  if (!pending_.empty() && now >= pending_since_ + escape_delay_) Drain(true, now);
}

std::optional<KeyCode> KeyDecoder::Take(double now) {
  Tick(now);
  if (ready_.empty()) return std::nullopt;
  KeyCode key = std::move(ready_.front());
  ready_.pop_front();
  return key;
}

std::optional<double> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + escape_delay_;
}

void KeyDecoder::Settle() {
  Drain(true, pending_since_);
}

void KeyDecoder::Drain(bool settle, double now) {
  bool took_any = false;
  while (!pending_.empty()) {
    const Decoded d = DecodeFront(pending_, settle);
    if (!d.complete) break;
    ready_.push_back(d.key);
    pending_.erase(0, d.length);
    took_any = true;
  }
  // What is left came with the bytes just fed.
  if (took_any && !pending_.empty()) pending_since_ = now;
}

KeyDecoder::Decoded KeyDecoder::DecodeFront(std::string_view in, bool settle) const {
  const unsigned char lead = At(in, 0);
  if (lead == kEscByte) return DecodeEscape(in, settle);
  if (lead == '\r' || lead == '\n') return {true, key::kEnterKey, 1};
  // A NUL would look like the start of a special key's code.
  if (lead == 0) return {true, key::kUnknown, 1};
  if (lead < 0x80) return {true, key::Char(static_cast<char>(lead)), 1};

  const std::size_t length = Utf8Length(lead);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return settle ? Decoded{true, key::kUnknown, i} : Decoded{};
    if ((At(in, i) & 0xC0) != 0x80) return {true, key::kUnknown, i};
  }
  return {true, key::kUnknown, length};
}

KeyDecoder::Decoded KeyDecoder::DecodeEscape(std::string_view in, bool settle) const {
  std::size_t best_length = 0;
  const KeyCode* best_key = nullptr;
  bool longer_possible = false;
  for (const KeySequence& s : sequences_) {
    if (s.bytes.size() <= in.size()) {
      // Of two equally long matches the later wins, so that a caller can override entries.
      if (in.starts_with(s.bytes) && s.bytes.size() >= best_length) {
        best_length = s.bytes.size();
        best_key = &s.key;
      }
    } else if (std::string_view(s.bytes).starts_with(in)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !settle) return {};
  if (best_key != nullptr) return {true, *best_key, best_length};

  const Decoded unknown_all{true, key::kUnknown, in.size()};
  if (in.size() == 1) return settle ? Decoded{true, key::kEscKey, 1} : Decoded{};

  const unsigned char second = At(in, 1);
  if (second == '[') {
    std::size_t i = 2;
    if (i < in.size() && At(in, i) == '[') {  // Linux console: ESC [ [ and one letter
      if (i + 1 < in.size()) return {true, key::kUnknown, i + 2};
      return settle ? unknown_all : Decoded{};
    }
    while (i < in.size() && IsCsiMiddle(At(in, i))) ++i;
    if (i == in.size()) return settle ? unknown_all : Decoded{};
    if (IsCsiFinal(At(in, i))) return {true, key::kUnknown, i + 1};
    // Broken off by a control or non-ASCII byte, which starts a key of its own.
    return {true, key::kUnknown, i};
  }
  if (second == 'O') {
    if (in.size() == 2) return settle ? unknown_all : Decoded{};
    const unsigned char third = At(in, 2);
    return {true, key::kUnknown, third >= 0x20 && third <= 0x7E ? std::size_t{3} : std::size_t{2}};
  }

  // Esc with another key at once: Alt plus that key, one unknown key for both.
  const Decoded inner = DecodeFront(in.substr(1), settle);
  if (!inner.complete) return {};
  return {true, key::kUnknown, 1 + inner.length};
}

}  // namespace console::terminal
