#include "console/terminal/handed_over_state.h"

#include <charconv>
#include <cstring>

namespace console::terminal {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kSettingsTag = "t1:";

std::string Hex(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 15];
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a text of hex digit pairs; nullopt when it is anything else.
std::optional<std::string> Unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexValue(text[i]);
    const int low = HexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace

std::string EncodeTerminalSettings(dev_t terminal, const termios& settings) {
  const auto device = static_cast<unsigned long long>(terminal);
  return std::string(kSettingsTag) + Hex(&device, sizeof device) + ":" +
         Hex(&settings, sizeof settings);
}

std::optional<termios> DecodeTerminalSettings(std::string_view text, dev_t terminal) {
  if (!text.starts_with(kSettingsTag)) return std::nullopt;
  text.remove_prefix(kSettingsTag.size());
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::string> device = Unhex(text.substr(0, colon));
  const std::optional<std::string> settings = Unhex(text.substr(colon + 1));
  unsigned long long device_number = 0;
  if (!device || device->size() != sizeof device_number) return std::nullopt;
  if (!settings || settings->size() != sizeof(termios)) return std::nullopt;
  std::memcpy(&device_number, device->data(), sizeof device_number);
  if (device_number != static_cast<unsigned long long>(terminal)) return std::nullopt;
  termios decoded;
  std::memcpy(&decoded, settings->data(), sizeof decoded);
  return decoded;
}

std::string EncodeKeys(const std::vector<KeyCode>& keys) {
  // A special key's code starts with 0 and an ordinary key is never 0, so the codes one after
  // the other need no separator.
  std::string joined;
  for (const KeyCode& k : keys) joined += k;
  return Hex(joined.data(), joined.size());
}

std::vector<KeyCode> DecodeKeys(std::string_view text) {
  std::vector<KeyCode> keys;
  for (std::size_t i = 0; i + 2 <= text.size();) {
    const std::optional<std::string> first = Unhex(text.substr(i, 2));
    if (!first) break;
    if ((*first)[0] != '\0') {
      keys.push_back(*first);
      i += 2;
      continue;
    }
    const std::optional<std::string> scan =
        i + 4 <= text.size() ? Unhex(text.substr(i + 2, 2)) : std::nullopt;
    if (!scan) break;
    keys.push_back(*first + *scan);
    i += 4;
  }
  return keys;
}

std::string EncodeSignalMask(const sigset_t& mask) {
  std::string text;
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&mask, s) != 1) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(s);
  }
  return text;
}

std::optional<sigset_t> DecodeSignalMask(std::string_view text) {
  sigset_t mask;
  sigemptyset(&mask);
  while (!text.empty()) {
    int number = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || number < 1 || number >= NSIG) return std::nullopt;
    sigaddset(&mask, number);
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    if (text.empty()) break;
    if (text[0] != ',' || text.size() == 1) return std::nullopt;
    text.remove_prefix(1);
  }
  return mask;
}

}  // namespace console::terminal
