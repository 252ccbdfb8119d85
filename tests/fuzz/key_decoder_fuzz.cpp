// Any bytes as terminal input for the key decoder, fed in reads of every size. Every key is a
// well-formed key code, the queue never holds more than its size, nothing stays held once the
// escape delay has passed, and how the bytes are split into reads changes none of the keys.
// While an answer to a query is due and signal keys are set, the same holds, nothing is held
// past the answer's bound, and every signal is one of the signal keys'.

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/key_sequences.h"

namespace {

using console::KeyCode;
using console::terminal::KeyDecoder;
using console::terminal::KeyQueue;

void CheckKey(const KeyCode& key) {
  const bool ordinary = key.size() == 1 && key[0] != '\0';
  const bool special = key.size() == 2 && key[0] == '\0';
  if (!ordinary && !special) std::abort();
}

// Feeds the bytes in reads of `read` bytes, all at one moment, taking every key after each
// read. What a read leaves held becomes at most two keys with the next read (Esc O before a
// control byte is Esc and O), so reads of two bytes less than the queue's size can never
// overflow it.
std::vector<KeyCode> Decode(std::string_view bytes, std::size_t read) {
  KeyDecoder decoder(0.1, console::terminal::StandardKeySequences());
  std::vector<KeyCode> keys;
  for (std::size_t at = 0; at < bytes.size(); at += read) {
    decoder.Feed(bytes.substr(at, read), 0);
    if (decoder.queued().size() > KeyQueue::kCapacity) std::abort();
    while (std::optional<KeyCode> k = decoder.Take(0)) keys.push_back(*k);
  }
  decoder.Settle();
  if (decoder.Deadline()) std::abort();
  while (std::optional<KeyCode> k = decoder.Take(0)) keys.push_back(*k);
  if (decoder.queue().TakeDropped() != 0) std::abort();
  return keys;
}

// Reads of the input's own sizes at moments of its own choosing, with looks in between, as a
// terminal gives them: only the invariants are checked, the keys may differ.
void DecodeAsItComes(std::string_view bytes, bool answer_due) {
  KeyDecoder decoder(0.01, console::terminal::StandardKeySequences());
  constexpr double kHold = 0.05;
  if (answer_due) {
    decoder.AwaitReply(kHold);
    decoder.SetSignalKeys({{3, SIGINT}, {0x1c, SIGQUIT}, {0x1a, SIGTSTP}});
  }
  const auto check_signals = [&] {
    for (const int s : decoder.TakeSignals()) {
      if (s != SIGINT && s != SIGQUIT && s != SIGTSTP) std::abort();
    }
  };
  double now = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto control = static_cast<unsigned char>(bytes[at]);
    const std::size_t read = 1 + control % 64;
    now += (control >> 6) * 0.006;
    decoder.Tick(now);
    while (std::optional<KeyCode> k = decoder.Take(now)) CheckKey(*k);
    decoder.Feed(bytes.substr(at, read), now);
    if (decoder.queued().size() > KeyQueue::kCapacity) std::abort();
    check_signals();
    if (const std::optional<double> deadline = decoder.Deadline()) {
      // Held no longer than the escape delay or, for the start of an answer, its bound.
      if (*deadline > std::max(now + 0.01, kHold) + 1e-9) std::abort();
    }
    at += read;
  }
  if (const std::optional<double> deadline = decoder.Deadline()) {
    if (*deadline < now) std::abort();
    decoder.Tick(*deadline);
    if (decoder.Deadline()) std::abort();
  }
  for (const KeyCode& k : decoder.queued()) CheckKey(k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<KeyCode> one_by_one = Decode(bytes, 1);
  for (const KeyCode& k : one_by_one) CheckKey(k);
  if (Decode(bytes, KeyQueue::kCapacity - 2) != one_by_one) std::abort();
  DecodeAsItComes(bytes, false);
  DecodeAsItComes(bytes, true);
  return 0;
}
