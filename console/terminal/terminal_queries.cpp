/*
 * Decides from two strings of the loaded terminfo entry whether its terminal may be sent queries.
 */
#include "console/terminal/terminal_queries.h"

#include "console/terminal/terminfo_entry.h"

namespace console::terminal::terminal_queries {
namespace {

constexpr std::string_view kControlSequenceIntroducer = "\x1b[";
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

std::string_view EntryString(const char* name) {
  const char* value = TerminfoString(name);
  // A string_view must not be built from a null pointer; a missing string becomes an empty one,
  // which meets neither condition.
  if (value == nullptr) return {};
  return value;
}

}  // namespace

bool Understood(std::string_view cup_string, std::string_view u9_string) {
  return u9_string == kDeviceAttributesQuery || cup_string.starts_with(kControlSequenceIntroducer);
}

bool UnderstoodByTerminal() {
  return Understood(EntryString("cup"), EntryString("u9"));
}

}  // namespace console::terminal::terminal_queries
