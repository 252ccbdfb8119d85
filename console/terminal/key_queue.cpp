#include "console/terminal/key_queue.h"

#include <utility>

namespace console::terminal {

bool KeyQueue::Add(const KeyCode& key) {
  if (!open_ || keys_.size() >= kCapacity) {
    ++dropped_;
    return false;
  }
  keys_.push_back(key);
  return true;
}

std::optional<KeyCode> KeyQueue::Take() {
  if (keys_.empty()) return std::nullopt;
  KeyCode key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::size_t KeyQueue::TakeDropped() {
  return std::exchange(dropped_, 0);
}

}  // namespace console::terminal
