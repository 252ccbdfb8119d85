#include "console/terminal/key_decoder.h"

#include <algorithm>
#include <utility>

#include "console/wake_up_path.h"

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

// The first number of a parameter field ("97:65" gives 97); `fallback` for an empty one.
int FieldNumber(std::string_view field, int fallback) {
  if (field.empty() || field[0] < '0' || field[0] > '9') return fallback;
  int value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 1 << 24);
  }
  return value;
}

constexpr int kShift = 1, kAlt = 2, kCtrl = 4;
constexpr int kLockBits = 64 | 128;  // Caps Lock and Num Lock change no key here

// The modifier bits held, from a report's modifier number: one more than the bits of Shift
// (1), Alt (2), Ctrl (4) and the rest.
int HeldModifiers(int modifiers) {
  return (std::max(modifiers, 1) - 1) & ~kLockBits;
}

// The control code that Ctrl with this key gives on a terminal without key reports: letters
// (either case) and @ [ \ ] ^ _ as the ASCII table pairs them.
std::optional<char> ControlCode(int code) {
  const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  const bool symbol =
      code == '@' || code == '[' || code == '\\' || code == ']' || code == '^' || code == '_';
  if (!letter && !symbol) return std::nullopt;
  return static_cast<char>(code & 0x1F);
}

// The key of a key report: its code (a Unicode code point or one of the protocol's own
// numbers for keys without one) and its modifiers.
KeyCode ReportedKey(int code, int modifiers) {
  const int held = HeldModifiers(modifiers);
  constexpr int kKeypadEnter = 57414, kKeypadLeft = 57417, kKeypadRight = 57418, kKeypadUp = 57419,
                kKeypadDown = 57420;
  const bool plain = held == 0;
  if (code == key::kEsc) return plain ? key::kEscKey : key::kUnknown;
  if (code == key::kEnter || code == kKeypadEnter) {
    return held == 0 || held == kShift ? key::kEnterKey : key::kUnknown;
  }
  if (plain) {
    switch (code) {
      case kKeypadLeft:
        return key::kLeft;
      case kKeypadRight:
        return key::kRight;
      case kKeypadUp:
        return key::kUp;
      case kKeypadDown:
        return key::kDown;
      default:
        break;
    }
  }
  const bool printable = code >= 0x20 && code <= 0x7E;
  const bool letter = code >= 'a' && code <= 'z';
  if ((printable || code == '\t' || code == 0x7F || code == '\b') && plain) {
    return key::Char(static_cast<char>(code));
  }
  if (letter && held == kShift) return key::Char(static_cast<char>(code - 32));
  // Ctrl with a letter is its control code, as the plain byte of a terminal without reports;
  // Ctrl-@ is NUL, which as a byte is no key either (it would look like a special key's start).
  if (held == kCtrl || held == (kCtrl | kShift)) {
    const std::optional<char> control = ControlCode(code);
    if (control && *control != '\0') return key::Char(*control);
  }
  return key::kUnknown;
}

// Esc, Esc [, or Esc [ ? and parameter digits: what an answer to a query starts with.
bool IsReplyStart(std::string_view in) {
  if (in.empty() || in.size() > KeyDecoder::kMaxSequenceLength || At(in, 0) != kEscByte) {
    return false;
  }
  if (in.size() >= 2 && in[1] != '[') return false;
  if (in.size() >= 3 && in[2] != '?') return false;
  for (std::size_t i = 3; i < in.size(); ++i) {
    if ((in[i] < '0' || in[i] > '9') && in[i] != ';') return false;
  }
  return true;
}

// How long after its start was given up the rest of an answer is still taken as such.
constexpr double kLateRestSeconds = 2.0;

}  // namespace

KeyDecoder::KeyDecoder(double escape_delay_seconds, const std::vector<KeySequence>& sequences)
    : escape_delay_(escape_delay_seconds) {
  // Only sequences that start with Esc: a printable key must never be taken for a special one.
  for (const KeySequence& s : sequences) {
    if (s.bytes.size() >= 2 && s.bytes.size() <= kMaxSequenceLength && At(s.bytes, 0) == kEscByte &&
        !s.key.empty()) {
      sequences_.push_back(s);
    }
  }
}

void KeyDecoder::Feed(std::string_view bytes, double now) {
  if (pending_.empty()) bytes.remove_prefix(LateReplyRest(bytes, now));
  if (bytes.empty()) return;
  if (pending_.empty()) pending_since_ = now;
  pending_.append(bytes);
  Drain(false, now);
}

COURSE_WAKE_UP_PATH void KeyDecoder::Tick(double now) {
  // The same sum as Deadline, so that waking at the deadline always settles.
  if (!pending_.empty() && now >= pending_since_ + escape_delay_ && !HoldsReplyStart(now)) {
    Drain(true, now);
  }
}

std::optional<KeyCode> KeyDecoder::Take(double now) {
  Tick(now);
  return ready_.Take();
}

std::vector<KeyDecoder::Reply> KeyDecoder::TakeReplies() {
  return std::exchange(replies_, {});
}

std::vector<int> KeyDecoder::TakeSignals() {
  return std::exchange(signals_, {});
}

void KeyDecoder::AwaitReply(double hold_until) {
  reply_due_ = true;
  hold_until_ = hold_until;
}

COURSE_WAKE_UP_PATH std::optional<double> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  const double settle_at = pending_since_ + escape_delay_;
  // The same test as HoldsReplyStart at that moment, so that waking at the deadline settles.
  if (reply_due_ && IsReplyStart(pending_) && hold_until_ > settle_at) return hold_until_;
  return settle_at;
}

bool KeyDecoder::HoldsReplyStart(double now) const {
  return reply_due_ && now < hold_until_ && IsReplyStart(pending_);
}

std::size_t KeyDecoder::LateReplyRest(std::string_view in, double now) {
  if (given_up_.empty()) return 0;
  const std::string start = std::exchange(given_up_, {});
  if (now - given_up_at_ > kLateRestSeconds) return 0;
  std::string whole = start;
  whole.append(in.substr(0, kMaxSequenceLength));
  // Only an answer whose rest has come whole: Esc [ ? parameters and its final c or u.
  std::size_t end = start.size();
  while (end < whole.size() && IsReplyStart(std::string_view(whole).substr(0, end + 1))) ++end;
  if (end < 3 || end == whole.size()) return 0;
  if (whole[end] != 'c' && whole[end] != 'u') return 0;
  const Decoded answer = DecodeCsi(std::string_view(whole).substr(0, end + 1));
  if (!answer.reply) return 0;
  replies_.push_back(*answer.reply);
  if (answer.reply->kind == Reply::Kind::kDeviceAttributes) reply_due_ = false;
  return end + 1 - start.size();
}

void KeyDecoder::Settle() {
  Drain(true, pending_since_);
}

void KeyDecoder::Drain(bool settle, double now) {
  const std::string_view all = pending_;
  std::size_t taken = 0;
  while (taken < all.size()) {
    if (settle && reply_due_ && IsReplyStart(all.substr(taken))) {
      // The start of an answer that has not come whole in time: a lone Esc may be the Esc key
      // and is given as such; more than that is no key anyone types.
      given_up_ = all.substr(taken);
      given_up_at_ = now;
      if (given_up_.size() == 1) ready_.Add(key::kEscKey);
      after_cr_ = false;
      taken = all.size();
      break;
    }
    const Decoded d = DecodeFront(all.substr(taken), settle);
    if (!d.complete) break;
    const bool is_cr = d.length == 1 && all[taken] == '\r';
    const bool is_lf = d.length == 1 && all[taken] == '\n';
    taken += d.length;
    // Return on a terminal in new-line mode: CR LF, one Enter.
    const bool part_of_enter = is_lf && after_cr_ && now - cr_arrived_ <= escape_delay_;
    after_cr_ = is_cr;
    if (is_cr) cr_arrived_ = now;
    if (d.reply) {
      replies_.push_back(*d.reply);
      if (d.reply->kind == Reply::Kind::kDeviceAttributes) reply_due_ = false;
    } else if (d.signal_number) {
      signals_.push_back(*d.signal_number);
    } else if (!part_of_enter) {
      ready_.Add(d.key);
    }
  }
  // One erase per feed, not one per key, keeps the work linear.
  pending_.erase(0, taken);
  // What is left came with the bytes just fed.
  if (taken > 0 && !pending_.empty()) pending_since_ = now;
}

KeyDecoder::Decoded KeyDecoder::DecodeFront(std::string_view in, bool settle) const {
  if (At(in, 0) != kEscByte) return DecodePlain(in, settle);
  Decoded sequence;
  if (DecodeSequence(in, settle, sequence)) return sequence;
  // Esc with another key at once that starts no sequence: no screen reads Alt with a key, so
  // it is the Esc key, and the key after it is decoded on its own.
  return {true, key::kEscKey, 1};
}

bool KeyDecoder::DecodeSequence(std::string_view in, bool settle, Decoded& out) const {
  std::size_t best_length = 0;
  const KeyCode* best_key = nullptr;
  bool longer_possible = false;
  for (const KeySequence& s : sequences_) {
    // Every sequence starts with Esc; the second byte rules most of them out at once.
    if (in.size() >= 2 && s.bytes[1] != in[1]) continue;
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
  const Decoded incomplete{};
  if (longer_possible && !settle) {
    out = incomplete;
    return true;
  }
  if (best_key != nullptr) {
    out = {true, *best_key, best_length};
    return true;
  }
  if (in.size() == 1) {
    out = settle ? Decoded{true, key::kEscKey, 1} : incomplete;
    return true;
  }

  const Decoded unknown_all{true, key::kUnknown, in.size()};
  const unsigned char second = At(in, 1);
  // Esc and then [ or O typed, with nothing after them in time: the two keys they are.
  const Decoded esc_alone{true, key::kEscKey, 1};
  if (settle && in.size() == 2 && (second == '[' || second == 'O')) {
    out = esc_alone;
    return true;
  }
  if (second == '[') {
    std::size_t i = 2;
    if (i < in.size() && At(in, i) == '[') {  // Linux console: ESC [ [ and one letter
      if (i + 1 < in.size()) {
        out = {true, key::kUnknown, i + 2};
      } else {
        out = settle ? unknown_all : incomplete;
      }
      return true;
    }
    const std::size_t limit = std::min(in.size(), kMaxSequenceLength);
    while (i < limit && IsCsiMiddle(At(in, i))) ++i;
    if (i == kMaxSequenceLength) {
      out = {true, key::kUnknown, i};
    } else if (i == in.size()) {
      out = settle ? unknown_all : incomplete;
    } else if (IsCsiFinal(At(in, i))) {
      out = DecodeCsi(in.substr(0, i + 1));
    } else {
      // Broken off by a control or non-ASCII byte, which starts a key of its own.
      out = {true, key::kUnknown, i};
    }
    return true;
  }
  if (second == 'O') {
    if (in.size() == 2) {
      out = settle ? unknown_all : incomplete;
    } else {
      const unsigned char third = At(in, 2);
      out = third >= 0x20 && third <= 0x7E ? Decoded{true, key::kUnknown, 3} : esc_alone;
    }
    return true;
  }
  return false;
}

KeyDecoder::Decoded KeyDecoder::DecodeCsi(std::string_view sequence) const {
  const char final_byte = sequence.back();
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  Decoded out{true, key::kUnknown, sequence.size()};
  if (parameters.starts_with('?')) {
    if (final_byte == 'u') {
      out.reply = Reply{Reply::Kind::kKeyboardFlags, FieldNumber(parameters.substr(1), 0)};
    } else if (final_byte == 'c') {
      out.reply = Reply{Reply::Kind::kDeviceAttributes, 0};
    }
    return out;
  }
  if (final_byte != 'u' || parameters.empty() || parameters[0] < '0' || parameters[0] > '9') {
    return out;
  }
  const std::size_t semicolon = parameters.find(';');
  const int code = FieldNumber(parameters.substr(0, semicolon), 0);
  const int modifiers =
      semicolon == std::string_view::npos ? 1 : FieldNumber(parameters.substr(semicolon + 1), 1);
  // Ctrl, with or without Shift and Alt, makes the same control code the terminal's line
  // discipline looks at, Alt only sending an Esc before it.
  const int held = HeldModifiers(modifiers);
  if ((held & kCtrl) != 0 && (held & ~(kShift | kAlt | kCtrl)) == 0) {
    if (const std::optional<char> control = ControlCode(code)) {
      for (const SignalKey& s : signal_keys_) {
        if (s.code == static_cast<unsigned char>(*control)) {
          out.signal_number = s.signal_number;
          return out;
        }
      }
    }
  }
  out.key = ReportedKey(code, modifiers);
  return out;
}

KeyDecoder::Decoded KeyDecoder::DecodePlain(std::string_view in, bool settle) const {
  const unsigned char lead = At(in, 0);
  if (lead == '\r') return {true, key::kEnterKey, 1};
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

}  // namespace console::terminal
