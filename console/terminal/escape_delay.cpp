#include "console/terminal/escape_delay.h"

#include <charconv>
#include <cstring>

namespace console::terminal {
namespace {
constexpr double kLocalDelay = 0.010;
constexpr double kRemoteDelay = 0.100;
constexpr int kLongestDelayMs = 10000;
}  // namespace

double EscapeDelaySeconds(const char* escdelay, const char* ssh_connection) {
  if (escdelay != nullptr && escdelay[0] != '\0') {
    const char* end = escdelay + std::strlen(escdelay);
    int ms = -1;
    const auto [stop, error] = std::from_chars(escdelay, end, ms);
    if (error == std::errc{} && stop == end && ms >= 0 && ms <= kLongestDelayMs) return ms / 1000.0;
  }
  const bool remote = ssh_connection != nullptr && ssh_connection[0] != '\0';
  return remote ? kRemoteDelay : kLocalDelay;
}

}  // namespace console::terminal
