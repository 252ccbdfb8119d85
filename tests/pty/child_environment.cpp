/*
 * Gathers the process's own variables in a map, edits them there and returns them as NAME=value
 * strings, one per name, in name order.
 */
#include "tests/pty/child_environment.h"

#include <map>

extern char** environ;

namespace pty {

std::vector<std::string> PlainTerminalEnvironment(const std::string& term,
                                                  const EnvironmentChanges& changes) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    // The first '=' splits: "A=b=c" gives A and "b=c"; an entry without one is dropped.
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const char* name : {"LINES", "COLUMNS", "NO_COLOR", "ESCDELAY", "SSH_CONNECTION",
                           "SSH_CLIENT", "SSH_TTY", "LANGUAGE", "LC_CTYPE"}) {
    env.erase(name);
  }
  env["TERM"] = term;
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  // Applied last, so a change can override or remove even TERM and the locale.
  for (const auto& [name, value] : changes) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace pty
