#include "console/terminal/terminfo_strings.h"

#include <curses.h>
#include <term.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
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

// A string as it is to be sent, its padding worked out.
std::string Padded(const char* value) {
  std::string sequence;
  if (value == nullptr) return sequence;
  g_collected = &sequence;
  tputs(value, 1, Collect);
  g_collected = nullptr;
  return sequence;
}

std::string Fixed(const char* name) {
  return Padded(Capability(name));
}

// Working out a parameterized string costs more than all the rest of a clock tick's update, and
// a waiting program asks for the same few moves and colours again and again, so each result is
// kept. The arguments are screen positions, distances and colour numbers; past a few hundred
// different ones (a program that has drawn all over the screen) the rest are worked out each
// time, so the store stays small.
class FormattedStrings {
 public:
  explicit FormattedStrings(const char* format) : format_(format) {}

  std::string For(int a, int b) {
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                              static_cast<std::uint32_t>(b);
    if (const auto kept = made_.find(key); kept != made_.end()) return kept->second;
    std::string made = Padded(tiparm(format_.c_str(), a, b));
    if (made_.size() < kMostKept) made_.emplace(key, made);
    return made;
  }

 private:
  static constexpr std::size_t kMostKept = 400;
  std::string format_;
  std::unordered_map<std::uint64_t, std::string> made_;
};

TerminalCapabilities::WithOne WithOne(const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return nullptr;
  return
      [strings = std::make_shared<FormattedStrings>(value)](int n) { return strings->For(n, 0); };
}

TerminalCapabilities::WithTwo WithTwo(const char* name) {
  const char* value = Capability(name);
  if (value == nullptr) return nullptr;
  return [strings = std::make_shared<FormattedStrings>(value)](int a, int b) {
    return strings->For(a, b);
  };
}

bool Flag(const char* name) {
  return tigetflag(name) > 0;
}

}  // namespace

TerminalCapabilities TerminfoCapabilities() {
  TerminalCapabilities caps;
  caps.enter_program_screen = Fixed("smcup");
  caps.leave_program_screen = Fixed("rmcup");
  caps.blank_screen = Fixed("clear");
  caps.clear_to_line_end = Fixed("el");
  caps.attributes_off = Fixed("sgr0");
  caps.original_colors = Fixed("op");
  caps.bold = Fixed("bold");
  caps.blink = Fixed("blink");
  caps.reverse = Fixed("rev");
  caps.hide_cursor = Fixed("civis");
  caps.show_cursor = Fixed("cnorm");
  caps.auto_margins_off = Fixed("rmam");
  caps.auto_margins_on = Fixed("smam");
  caps.back_one = Fixed("cub1");
  caps.insert_blank = Fixed("ich1");
  if (caps.insert_blank.empty()) {
    if (const char* insert = Capability("ich")) caps.insert_blank = Padded(tiparm(insert, 1));
  }
  caps.enter_insert = Fixed("smir");
  caps.exit_insert = Fixed("rmir");
  caps.alert = Fixed("bel");
  caps.cursor_to = WithTwo("cup");
  caps.column_to = WithOne("hpa");
  caps.row_to = WithOne("vpa");
  caps.right_by = WithOne("cuf");
  caps.left_by = WithOne("cub");
  caps.up_by = WithOne("cuu");
  caps.down_by = WithOne("cud");
  caps.foreground = WithOne("setaf");
  caps.background = WithOne("setab");
  caps.auto_margins = Flag("am");
  caps.eats_newline_glitch = Flag("xenl");
  caps.background_color_erase = Flag("bce");
  // Colours need a way to set both.
  const int colors = tigetnum("colors");
  caps.colors = caps.foreground && caps.background && colors > 0 ? colors : 0;
  return caps;
}

std::string TerminfoLeaveSequence() {
  std::vector<const char*> names = {"rmcup", "sgr0", "op"};
  // Without a program screen to leave, the course's last screen is cleared away instead, so the
  // shell carries on at the top of a blank screen.
  if (Capability("rmcup") == nullptr) names.push_back("clear");
  names.push_back("cnorm");
  std::string sequence;
  g_collected = &sequence;
  for (const char* name : names) {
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
