#include "console/terminal/key_queue.h"

#include <utility>

#include "console/wake_up_path.h"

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

COURSE_WAKE_UP_PATH std::size_t KeyQueue::TakeDropped() {
  return std::exchange(dropped_, 0);
}

}  // namespace console::terminal
