#include "analysis/page_key_wait.h"

#include "console/colors.h"

namespace analysis {

console::KeyCode WaitPageKey(program::Frame& frame) {
  auto& c = frame.console();
  for (;;) {
    console::KeyCode key = c.PollKey();
    if (key.empty()) continue;
    if (console::key::IsLetter(key, 'H')) {
      frame.idioms().Click();
      continue;
    }
    c.SetColor(console::kNormal);
    return key;
  }
}

}  // namespace analysis
