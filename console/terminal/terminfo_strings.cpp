#include "console/terminal/terminfo_strings.h"

#include <curses.h>
#include <term.h>

#include <utility>

namespace console::terminal {
namespace {

// A string capability, or null when the entry has none.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// tputs hands its output (padding worked out) to a function of one character.
std::string* g_collected = nullptr;
int Collect(int c) {
  g_collected->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

std::string TerminfoLeaveSequence() {
  std::string sequence;
  g_collected = &sequence;
  for (const char* name : {"sgr0", "op", "cnorm", "rmcup"}) {
    if (const char* value = Capability(name)) tputs(value, 1, Collect);
  }
  g_collected = nullptr;
  return sequence;
}

std::vector<KeySequence> TerminfoKeySequences() {
  using key::Special;
  std::vector<std::pair<const char*, KeyCode>> names = {
      {"kcuu1", Special(key::kScanUp)},
      {"kcud1", Special(key::kScanDown)},
      {"kcub1", Special(key::kScanLeft)},
      {"kcuf1", Special(key::kScanRight)},
      {"khome", Special(key::kScanHome)},
      {"kend", Special(key::kScanEnd)},
      {"kpp", Special(key::kScanPageUp)},
      {"knp", Special(key::kScanPageDown)},
      {"kich1", Special(key::kScanInsert)},
      {"kdch1", Special(key::kScanDelete)},
      {"kent", key::kEnterKey},
  };
  static const char* const kFunctionKeys[] = {"kf1", "kf2", "kf3", "kf4",  "kf5",  "kf6",
                                              "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"};
  for (int f = 0; f < 12; ++f) {
    const int scan = f < 10 ? key::kScanF1 + f : key::kScanF11 + (f - 10);
    names.emplace_back(kFunctionKeys[f], Special(static_cast<std::uint8_t>(scan)));
  }
  std::vector<KeySequence> sequences;
  for (const auto& [name, code] : names) {
    if (const char* value = Capability(name)) sequences.push_back({value, code});
  }
  return sequences;
}

}  // namespace console::terminal
