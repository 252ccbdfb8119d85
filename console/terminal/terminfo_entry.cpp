#include "console/terminal/terminfo_entry.h"

#include <cstdlib>
#include <optional>

#include "console/terminal/line_speed.h"
#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_capability_names.h"
#include "console/terminal/terminfo_search.h"

namespace console::terminal {

struct TerminfoEntry::Loaded {
  CompiledTerminfo entry;
  int line_speed = 0;
  StaticVariables statics;
};

namespace {

// The entry loaded: the capability functions read the one entry the program has, as those of
// the terminfo library did.
TerminfoEntry::Loaded* current = nullptr;

}  // namespace

TerminfoEntry::TerminfoEntry(int fd) {
  const char* name = std::getenv("TERM");
  std::optional<CompiledTerminfo> entry;
  if (name != nullptr) entry = FindTerminfo(name, TerminfoFolders(ProcessTerminfoEnvironment()));
  // A generic type (gn) says too little to draw with; a printing terminal (hc) cannot draw.
  if (!entry || entry->Flag(FlagIndex("gn"))) {
    throw TerminalTypeUnusable("is not a terminal type this system knows");
  }
  if (entry->Flag(FlagIndex("hc"))) throw TerminalTypeUnusable("is a printing terminal");
  loaded_.reset(new Loaded{std::move(*entry), LineSpeed(fd), {}});
  current = loaded_.get();
}

TerminfoEntry::~TerminfoEntry() {
  if (current == loaded_.get()) current = nullptr;
}

bool TerminfoFlag(const char* name) {
  return current != nullptr && current->entry.Flag(FlagIndex(name));
}

int TerminfoNumber(const char* name) {
  return current != nullptr ? current->entry.Number(NumberIndex(name)) : -1;
}

const char* TerminfoString(const char* name) {
  return current != nullptr ? current->entry.String(StringIndex(name)) : nullptr;
}

int TerminfoLineSpeed() {
  return current != nullptr ? current->line_speed : 0;
}

std::string TerminfoFormat(const char* format, int p1, int p2) {
  StaticVariables none;
  const int parameters[] = {p1, p2};
  return FormatParameterized(format, parameters, current != nullptr ? current->statics : none);
}

}  // namespace console::terminal
