#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/terminal/key_sequences.h"

namespace console::terminal {

// Turns the bytes read from a terminal into key codes. Pure: the caller passes the time (in
// seconds, from any steady source) at which bytes arrived and at which it asks for a key.
//
// - A known sequence gives its key; an unknown CSI or SS3 sequence is swallowed whole and, like
//   Esc followed at once by another key (Alt plus the key), gives one unknown special key.
// - A lone Esc is only an Esc once nothing has followed it for the escape delay.
// - CR and LF are both Enter; a UTF-8 character is one unknown special key.
class KeyDecoder {
 public:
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

  // Keys decoded but not yet taken, oldest first; Push adds one behind them.
  const std::deque<KeyCode>& queued() const { return ready_; }
  void Push(const KeyCode& key) { ready_.push_back(key); }

 private:
  struct Decoded {
    bool complete = false;
    KeyCode key;
    std::size_t length = 0;
  };

  Decoded DecodeFront(std::string_view in, bool settle) const;
  Decoded DecodeEscape(std::string_view in, bool settle) const;
  void Drain(bool settle, double now);

  double escape_delay_;
  std::vector<KeySequence> sequences_;
  std::string pending_;
  double pending_since_ = 0;
  std::deque<KeyCode> ready_;
};

}  // namespace console::terminal
