#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key.h"
#include "console/terminal/key_queue.h"
#include "console/terminal/key_sequences.h"

namespace console::terminal {

// Turns the bytes read from a terminal into key codes. Pure: the caller passes the time (in
// seconds, from any steady source) at which bytes arrived and at which it asks for a key.
//
// - A known sequence gives its key; an unknown CSI or SS3 sequence is swallowed whole and, like
//   Esc followed at once by another key (Alt plus the key), gives one unknown special key.
// - A lone Esc is only an Esc once nothing has followed it for the escape delay.
// - A key report of the progressive keyboard protocol (CSI code ; modifiers u) gives its key:
//   Esc, Enter, letters with or without Shift, Ctrl with a letter as its control code; with
//   Alt, or any key it does not know, one unknown special key. A terminal's answers to the
//   keyboard-flags and device-attributes queries are no keys: they are kept as replies.
// - CR is Enter, and an LF that comes with it (as a terminal in new-line mode sends Return) is
//   part of that Enter; an LF of its own is the key Ctrl-J, code 10. A UTF-8 character is one
//   unknown special key.
//
// The work is linear in the bytes fed: each byte is looked at a bounded number of times, since
// only an incomplete key (at most kMaxSequenceLength bytes) is held over from one feed to the
// next. Decoded keys go to a bounded queue (see KeyQueue).
class KeyDecoder {
 public:
  // A CSI sequence that has not ended by this length is no key: it is cut there, as one unknown
  // key, and what follows is decoded afresh.
  static constexpr std::size_t kMaxSequenceLength = 128;

  // Where two sequences have the same bytes, the later one counts.
  KeyDecoder(double escape_delay_seconds, const std::vector<KeySequence>& sequences);

  void Feed(std::string_view bytes, double now);
  // Settles an incomplete sequence older than the escape delay as it stands. Call it (and Take)
  // only after reading all the input there is, so that a sequence is never cut because the
  // program looked late.
  void Tick(double now);
  // The oldest complete key, after a Tick.
  std::optional<KeyCode> Take(double now);
  // When the incomplete sequence now held must be settled, if one is.
  std::optional<double> Deadline() const;
  // Settles whatever is held, as if the escape delay had passed.
  void Settle();

  // What a terminal says of itself, in answer to a query.
  struct Reply {
    enum class Kind { kKeyboardFlags, kDeviceAttributes };
    Kind kind = Kind::kDeviceAttributes;
    int flags = 0;  // kKeyboardFlags
  };
  // The replies decoded since the last call, oldest first.
  std::vector<Reply> TakeReplies();

  // Keys decoded but not yet taken, oldest first; Push adds one behind them.
  const KeyQueue& queued() const { return ready_; }
  KeyQueue& queue() { return ready_; }
  void Push(const KeyCode& key) { ready_.Add(key); }

 private:
  struct Decoded {
    Decoded() = default;
    Decoded(bool is_complete, KeyCode decoded, std::size_t bytes)
        : complete(is_complete), key(std::move(decoded)), length(bytes) {}
    bool complete = false;
    KeyCode key;
    std::size_t length = 0;
    std::optional<Reply> reply;  // instead of a key
  };

  Decoded DecodeFront(std::string_view in, bool settle) const;
  // Decodes what starts with Esc when it is a sequence (known, CSI, SS3, or the Esc key itself);
  // false when the Esc is followed by a key of its own.
  bool DecodeSequence(std::string_view in, bool settle, Decoded& out) const;
  Decoded DecodePlain(std::string_view in, bool settle) const;
  // A whole CSI sequence, final byte included, that no table knows.
  static Decoded DecodeCsi(std::string_view sequence);
  void Drain(bool settle, double now);

  double escape_delay_;
  std::vector<KeySequence> sequences_;
  std::string pending_;
  double pending_since_ = 0;
  // Whether the last key taken from the bytes was a CR, and when its bytes arrived.
  bool after_cr_ = false;
  double cr_arrived_ = 0;
  KeyQueue ready_;
  std::vector<Reply> replies_;
};

}  // namespace console::terminal
