#include "program/frame.h"

#include <utility>

namespace program {

void Frame::HandOver(const std::string& name) {
  // Taken first: a quit prompt inside the action hands over without running it again.
  if (std::function<void()> action = std::exchange(hand_over_action_, nullptr)) action();
  for (;;) {
    trap_.Guard([&] {
      console_.PrepareForHandOver();
      launcher_.Start(name);
    });
  }
}

}  // namespace program
