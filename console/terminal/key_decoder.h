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
// - A known sequence gives its key; an unknown CSI or SS3 sequence is swallowed whole and gives
//   one unknown special key.
// - A lone Esc is only an Esc once nothing has followed it for the escape delay. Esc followed at
//   once by a key that starts no sequence is Esc and then that key: no screen reads Alt, and a
//   quick Esc Y is the quit prompt's Y, not a lost Alt+Y.
// - A key report of the progressive keyboard protocol (CSI code ; modifiers u) gives its key:
//   Esc, Enter, letters with or without Shift, Ctrl with a letter or one of @ [ \ ] ^ _ as its
//   control code; with Alt, or any key it does not know, one unknown special key. A report of
//   a Ctrl key whose control code is one of the terminal's signal characters (SetSignalKeys)
//   is no key but that signal, as the terminal's own line discipline would have raised it.
// - A terminal's answers to the keyboard-flags and device-attributes queries are no keys: they
//   are kept as replies. While an answer is due (AwaitReply), the start of one (Esc, Esc [,
//   Esc [ ? and digits) is held until the answer is complete or the bound given has passed; a
//   start held that long is given up (a lone Esc as the Esc key, the rest as nothing), and the
//   rest of an answer that comes whole within 2 s after it is still no key.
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

  // A control code that the terminal's line discipline turns into a signal (ISIG).
  struct SignalKey {
    unsigned char code = 0;
    int signal_number = 0;
  };
  void SetSignalKeys(std::vector<SignalKey> keys) { signal_keys_ = std::move(keys); }
  // The signals of the Ctrl keys reported since the last call, oldest first.
  std::vector<int> TakeSignals();

  // The terminal has been asked something and its answer is due until the device attributes
  // come; the start of an answer is held at most until `hold_until`.
  void AwaitReply(double hold_until);
  // Whether what is held is kept past the escape delay as the start of an answer.
  bool HoldsReplyStart(double now) const;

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
    std::optional<Reply> reply;        // instead of a key
    std::optional<int> signal_number;  // instead of a key
  };

  Decoded DecodeFront(std::string_view in, bool settle) const;
  // Decodes what starts with Esc when it is a sequence (known, CSI, SS3, or the Esc key itself);
  // false when the Esc is followed by a key of its own.
  bool DecodeSequence(std::string_view in, bool settle, Decoded& out) const;
  Decoded DecodePlain(std::string_view in, bool settle) const;
  // A whole CSI sequence, final byte included, that no table knows.
  Decoded DecodeCsi(std::string_view sequence) const;
  void Drain(bool settle, double now);
  // The rest of an answer whose start was given up, at the front of `in`: its length, or 0.
  std::size_t LateReplyRest(std::string_view in, double now);

  double escape_delay_;
  std::vector<KeySequence> sequences_;
  std::string pending_;
  double pending_since_ = 0;
  // Whether the last key taken from the bytes was a CR, and when its bytes arrived.
  bool after_cr_ = false;
  double cr_arrived_ = 0;
  KeyQueue ready_;
  std::vector<Reply> replies_;
  std::vector<SignalKey> signal_keys_;
  std::vector<int> signals_;
  bool reply_due_ = false;
  double hold_until_ = 0;
  // The start of an answer given up at the escape delay, while one was due; what follows it at
  // once is looked at as its rest.
  std::string given_up_;
  double given_up_at_ = 0;
};

}  // namespace console::terminal
