#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/key.h"

namespace console::terminal {

// The keys typed and not yet read, oldest first. It holds at most kCapacity keys, as the PC
// keyboard's buffer held 15: a key that finds the queue full is dropped, and so is every key
// while the queue is closed. Dropped keys are counted, so that the terminal can ring its bell
// for them as that keyboard beeped.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the key was dropped.
  bool Add(const KeyCode& key);
  std::optional<KeyCode> Take();

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  std::deque<KeyCode>::const_iterator begin() const { return keys_.begin(); }
  std::deque<KeyCode>::const_iterator end() const { return keys_.end(); }

  // While closed, keys are dropped; those already queued stay.
  void set_open(bool open) { open_ = open; }
  // The keys dropped since the last call.
  std::size_t TakeDropped();

 private:
  std::deque<KeyCode> keys_;
  std::size_t dropped_ = 0;
  bool open_ = true;
};

}  // namespace console::terminal
