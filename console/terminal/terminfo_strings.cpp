#include "console/terminal/terminfo_strings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "console/terminal/parameter_format.h"
#include "console/terminal/terminfo_entry.h"
#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

// A string capability, or null when the entry has none.
const char* Capability(const char* name) {
  return TerminfoString(name);
}

std::string Fixed(const char* name, const PaddingRule& rule) {
  return WithPadding(Capability(name), rule);
}

// A parameterized string: one of the plain kind that moves are is worked out here, any other by
// the general interpreter, which costs more than all the rest of a clock tick's update; a waiting
// program asks for the same few colours again and again, so each of those results is kept. The
// arguments are screen positions, distances and colour numbers; past a few hundred different ones
// (a program that has drawn all over the screen) the rest are worked out each time, so the store
// stays small.
class FormattedStrings {
 public:
  FormattedStrings(const char* format, const PaddingRule& rule)
      : format_(format),
        rule_(rule),
        plain_(ParameterFormat::Of(format_)),
        padded_(format_.find("$<") != std::string::npos) {}

  COURSE_WAKE_UP_PATH std::size_t LengthFor(int a, int b) {
    if (plain_ && !padded_) return plain_->LengthFor(a, b);
    return For(a, b).size();
  }

  COURSE_WAKE_UP_PATH std::string For(int a, int b) {
    // Worked out here, a string costs less than looking it up.
    if (plain_ && !padded_) return plain_->For(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                              static_cast<std::uint32_t>(b);
    if (const auto kept = made_.find(key); kept != made_.end()) return kept->second;
    std::string made = Make(a, b);
    if (made_.size() < kMostKept) made_.emplace(key, made);
    return made;
  }

 private:
  std::string Make(int a, int b) const {
    if (!plain_) return WithPadding(TerminfoFormat(format_.c_str(), a, b).c_str(), rule_);
    std::string made = plain_->For(a, b);
    return padded_ ? WithPadding(made.c_str(), rule_) : made;
  }

  static constexpr std::size_t kMostKept = 400;
  std::string format_;
  PaddingRule rule_;
  std::optional<ParameterFormat> plain_;
  bool padded_;
  std::unordered_map<std::uint64_t, std::string> made_;
};

// A move with one parameter and its length, both null where the entry has no such move.
void SetUpWithOne(const char* name, const PaddingRule& rule, TerminalCapabilities::WithOne& made,
                  TerminalCapabilities::LengthWithOne* length = nullptr) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  auto strings = std::make_shared<FormattedStrings>(value, rule);
  made = [strings](int n) { return strings->For(n, 0); };
  if (length != nullptr) *length = [strings](int n) { return strings->LengthFor(n, 0); };
}

void SetUpWithTwo(const char* name, const PaddingRule& rule, TerminalCapabilities::WithTwo& made,
                  TerminalCapabilities::LengthWithTwo& length) {
  const char* value = Capability(name);
  if (value == nullptr) return;
  auto strings = std::make_shared<FormattedStrings>(value, rule);
  made = [strings](int a, int b) { return strings->For(a, b); };
  length = [strings](int a, int b) { return strings->LengthFor(a, b); };
}

bool Flag(const char* name) {
  return TerminfoFlag(name);
}

// The line speed the entry was set up with (that of its terminal), 0 where it has none.
int EntryBaud() {
  const int baud = TerminfoLineSpeed();
  return baud > 0 ? baud : 0;
}

// A delay's length in tenths of a millisecond, and whether it is mandatory, from the text after
// "$<"; `end` is past its '>'. False where the text is no delay (it is then sent as it is).
bool ReadDelay(const char* at, int affected_lines, int* tenths, bool* mandatory, const char** end) {
  if (!std::isdigit(static_cast<unsigned char>(*at)) && *at != '.') return false;
  if (std::strchr(at, '>') == nullptr) return false;
  int number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) number = number * 10 + (*at - '0');
  number *= 10;
  if (*at == '.') {
    ++at;
    if (std::isdigit(static_cast<unsigned char>(*at))) number += *at++ - '0';
    while (std::isdigit(static_cast<unsigned char>(*at))) ++at;
  }
  *mandatory = false;
  for (; *at == '*' || *at == '/'; ++at) {
    if (*at == '*') number *= affected_lines;
    if (*at == '/') *mandatory = true;
  }
  if (*at != '>') return false;
  *tenths = number;
  *end = at + 1;
  return true;
}

}  // namespace

PaddingRule EntryPaddingRule(int baud) {
  PaddingRule rule;
  rule.flow_control = Flag("xon");
  rule.lowest_padded_baud = std::max(0, TerminfoNumber("pb"));
  rule.no_pad_character = Flag("npc");
  if (const char* pad = Capability("pad"); pad != nullptr && *pad != '\0') {
    rule.pad_character = *pad;
  }
  rule.baud = baud;
  return rule;
}

std::string WithPadding(const char* value, const PaddingRule& rule) {
  std::string sequence;
  if (value == nullptr) return sequence;
  const bool padded =
      !rule.flow_control && rule.baud >= rule.lowest_padded_baud && !rule.no_pad_character;
  while (*value != '\0') {
    int tenths = 0;
    bool mandatory = false;
    const char* end = nullptr;
    if (value[0] == '$' && value[1] == '<' && ReadDelay(value + 2, 1, &tenths, &mandatory, &end)) {
      if ((padded || (mandatory && !rule.no_pad_character)) && tenths > 0) {
        // The characters the line carries in that time, at 9 bits each (as terminfo counts).
        const long count = static_cast<long>(tenths / 10) * rule.baud / 9000;
        sequence.append(static_cast<std::size_t>(count), rule.pad_character);
      }
      value = end;
      continue;
    }
    sequence.push_back(*value++);
  }
  return sequence;
}

TerminalCapabilities TerminfoCapabilities() {
  return TerminfoCapabilities(EntryBaud());
}

TerminalCapabilities TerminfoCapabilities(int baud) {
  const PaddingRule rule = EntryPaddingRule(baud);
  TerminalCapabilities caps;
  caps.enter_program_screen = Fixed("smcup", rule);
  caps.leave_program_screen = Fixed("rmcup", rule);
  caps.blank_screen = Fixed("clear", rule);
  caps.clear_to_line_end = Fixed("el", rule);
  caps.attributes_off = Fixed("sgr0", rule);
  caps.original_colors = Fixed("op", rule);
  caps.bold = Fixed("bold", rule);
  caps.blink = Fixed("blink", rule);
  caps.reverse = Fixed("rev", rule);
  caps.hide_cursor = Fixed("civis", rule);
  caps.show_cursor = Fixed("cnorm", rule);
  caps.auto_margins_off = Fixed("rmam", rule);
  caps.auto_margins_on = Fixed("smam", rule);
  caps.back_one = Fixed("cub1", rule);
  caps.insert_blank = Fixed("ich1", rule);
  if (caps.insert_blank.empty()) {
    if (const char* insert = Capability("ich"))
      caps.insert_blank = WithPadding(TerminfoFormat(insert, 1, 0).c_str(), rule);
  }
  caps.enter_insert = Fixed("smir", rule);
  caps.exit_insert = Fixed("rmir", rule);
  caps.alert = Fixed("bel", rule);
  SetUpWithTwo("cup", rule, caps.cursor_to, caps.cursor_to_length);
  SetUpWithOne("hpa", rule, caps.column_to, &caps.column_to_length);
  SetUpWithOne("vpa", rule, caps.row_to, &caps.row_to_length);
  SetUpWithOne("cuf", rule, caps.right_by, &caps.right_by_length);
  SetUpWithOne("cub", rule, caps.left_by, &caps.left_by_length);
  SetUpWithOne("cuu", rule, caps.up_by, &caps.up_by_length);
  SetUpWithOne("cud", rule, caps.down_by, &caps.down_by_length);
  SetUpWithOne("setaf", rule, caps.foreground);
  SetUpWithOne("setab", rule, caps.background);
  caps.auto_margins = Flag("am");
  caps.eats_newline_glitch = Flag("xenl");
  caps.background_color_erase = Flag("bce");
  // Colours need a way to set both.
  const int colors = TerminfoNumber("colors");
  caps.colors = caps.foreground && caps.background && colors > 0 ? colors : 0;
  return caps;
}

std::string TerminfoLeaveSequence() {
  return TerminfoLeaveSequence(EntryBaud());
}

std::string TerminfoLeaveSequence(int baud) {
  const PaddingRule rule = EntryPaddingRule(baud);
  std::vector<const char*> names = {"rmcup", "sgr0", "op"};
  // Without a program screen to leave, the course's last screen is cleared away instead, so the
  // shell carries on at the top of a blank screen.
  if (Capability("rmcup") == nullptr) names.push_back("clear");
  names.push_back("cnorm");
  std::string sequence;
  for (const char* name : names) sequence += Fixed(name, rule);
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
