#include "console/terminal/parameterized_string.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace console::terminal {
namespace {

constexpr int kParameterCount = 9;
// The stack holds this many; a push past them is lost, a pop of an empty stack gives 0.
constexpr int kStackDepth = 20;
// A width or precision past this is a mistake: the flags, width and precision are then dropped.
constexpr int kWidest = 10000;

class Stack {
 public:
  void Push(int value) {
    if (size_ < kStackDepth) values_[size_++] = value;
  }
  int Pop() { return size_ > 0 ? values_[--size_] : 0; }
  // The value at `place` from the bottom, whether or not the stack reaches it now.
  void Overwrite(int place, int value) { values_[place] = value; }

 private:
  int values_[kStackDepth] = {};
  int size_ = 0;
};

// Wraps around as the 32-bit arithmetic of the terminals' strings does, never undefined.
int Wrapped(std::int64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

int Apply(char op, int x, int y) {
  switch (op) {
    case '+':
      return Wrapped(static_cast<std::int64_t>(x) + y);
    case '-':
      return Wrapped(static_cast<std::int64_t>(x) - y);
    case '*':
      return Wrapped(static_cast<std::int64_t>(x) * y);
    case '/':
      return y == 0 ? 0 : Wrapped(static_cast<std::int64_t>(x) / y);
    case 'm':
      return y == 0 ? 0 : static_cast<int>(static_cast<std::int64_t>(x) % y);
    case '&':
      return x & y;
    case '|':
      return x | y;
    case '^':
      return x ^ y;
    case '=':
      return x == y;
    case '<':
      return x < y;
    case '>':
      return x > y;
    case 'A':
      return x && y;
    case 'O':
      return x || y;
  }
  return 0;
}

bool IsBinary(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case 'm':
    case '&':
    case '|':
    case '^':
    case '=':
    case '<':
    case '>':
    case 'A':
    case 'O':
      return true;
  }
  return false;
}

// The printf conversion's flags, width and precision after a '%', as printf's own text that
// starts with '%': '#' and ' ' flags, '-' only after a ':', a width and a precision. `at` is
// left on the character that follows them.
std::string ReadPrintfFlags(std::string_view format, std::size_t& at) {
  std::string flags = "%";
  bool minus_allowed = false;
  bool dot = false;
  bool mistaken = false;
  int value = 0;
  for (; at < format.size(); ++at) {
    const char c = format[at];
    if (c == '#' || c == ' ') {
      flags += c;
    } else if (c == ':') {
      minus_allowed = true;
    } else if (c == '-' && minus_allowed) {
      flags += c;
    } else if (c == '.') {
      flags += c;
      if (dot) mistaken = true;
      dot = true;
      value = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Past the widest it is a mistake, whatever digits follow.
      if (value <= kWidest) value = value * 10 + (c - '0');
      if (value > kWidest) mistaken = true;
      flags += c;
    } else {
      break;
    }
  }
  return mistaken ? "%" : flags;
}

// What printf makes of `flags` and `conversion` with `value`, added to `made`.
template <typename Value>
void Print(std::string& made, const std::string& flags, char conversion, Value value) {
  const std::string printf_format = flags + conversion;
  char buffer[kWidest + 64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::snprintf(buffer, sizeof buffer, printf_format.c_str(), value);
#pragma GCC diagnostic pop
  if (length > 0) {
    made.append(buffer, std::min(static_cast<std::size_t>(length), sizeof buffer - 1));
  }
}

// Past the part of a condition that is not taken: to just after the %e (where `to_else`) or
// the %; that closes it at its own level.
void Skip(std::string_view format, std::size_t& at, bool to_else) {
  int level = 0;
  while (at < format.size()) {
    if (format[at++] != '%') continue;
    if (at >= format.size()) return;
    const char c = format[at++];
    if (c == '?') {
      ++level;
    } else if (c == ';') {
      if (level == 0) return;
      --level;
    } else if (c == 'e' && to_else && level == 0) {
      return;
    }
  }
}

// How many values the string pops, counted up to two; none where it takes a parameter by %p.
// A string with no %p is of the older, termcap kind, whose parameters are on the stack.
int ParametersOnTheStack(std::string_view format) {
  int pops = 0;
  std::size_t at = 0;
  while (at < format.size()) {
    if (format[at++] != '%') continue;
    ReadPrintfFlags(format, at);
    if (at >= format.size()) break;
    const char c = format[at++];
    if (c == 'p') return 0;
    if (IsBinary(c)) pops += 2;
    if (std::strchr("doxXcsl!~", c) != nullptr) ++pops;
    // What the interpreter takes as part of these is no conversion of its own.
    if (c == 'P' || c == 'g') ++at;
    if (c == '\'') at += 2;
    // A constant is passed over to its closing brace, the rest of the string where it has none.
    if (c == '{') at = std::min(format.find('}', at), format.size() - 1) + 1;
  }
  return pops < 2 ? pops : 2;
}

}  // namespace

std::string FormatParameterized(std::string_view format, std::span<const int> given,
                                StaticVariables& statics) {
  int parameters[kParameterCount] = {};
  for (std::size_t n = 0; n < given.size() && n < kParameterCount; ++n) parameters[n] = given[n];
  int dynamic[26] = {};
  Stack stack;
  const int on_the_stack = ParametersOnTheStack(format);
  for (int n = on_the_stack - 1; n >= 0; --n) stack.Push(parameters[n]);
  bool counted_from_one = false;

  std::string made;
  std::size_t at = 0;
  while (at < format.size()) {
    const char c = format[at++];
    if (c != '%') {
      made += c;
      continue;
    }
    if (at >= format.size()) break;
    const std::string flags = ReadPrintfFlags(format, at);
    if (at >= format.size()) break;
    const char conversion = format[at++];
    switch (conversion) {
      case '%':
        made += '%';
        break;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        Print(made, flags, conversion, stack.Pop());
        break;
      case 'c': {
        const int value = stack.Pop();
        made += value == 0 ? '\200' : static_cast<char>(value);
        break;
      }
      case 's':
        stack.Pop();
        Print(made, flags, 's', "");
        break;
      case 'l':
        stack.Pop();
        stack.Push(0);
        break;
      case 'p':
        if (at < format.size()) {
          const char n = format[at++];
          if (n >= '1' && n <= '9') stack.Push(parameters[n - '1']);
        }
        break;
      case 'P':
        if (at < format.size()) {
          const char name = format[at++];
          if (name >= 'A' && name <= 'Z') statics.values[name - 'A'] = stack.Pop();
          if (name >= 'a' && name <= 'z') dynamic[name - 'a'] = stack.Pop();
        }
        break;
      case 'g':
        if (at < format.size()) {
          const char name = format[at++];
          if (name >= 'A' && name <= 'Z') stack.Push(statics.values[name - 'A']);
          if (name >= 'a' && name <= 'z') stack.Push(dynamic[name - 'a']);
        }
        break;
      case '\'':
        // The character, then one more: the closing quote.
        stack.Push(at < format.size() ? static_cast<unsigned char>(format[at]) : 0);
        at += 2;
        break;
      case '{': {
        int number = 0;
        while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at]))) {
          number = Wrapped(static_cast<std::int64_t>(number) * 10 + (format[at++] - '0'));
        }
        stack.Push(number);
        ++at;  // the closing brace
        break;
      }
      case 'i':
        // Once only, however often it is asked; in a string of the termcap kind the bottom two
        // places of the stack then hold the first and second parameter, in that order.
        if (counted_from_one) break;
        counted_from_one = true;
        parameters[0] = static_cast<int>(static_cast<unsigned>(parameters[0]) + 1u);
        parameters[1] = static_cast<int>(static_cast<unsigned>(parameters[1]) + 1u);
        if (on_the_stack > 0) {
          stack.Overwrite(0, parameters[0]);
          stack.Overwrite(1, parameters[1]);
        }
        break;
      case '!':
        stack.Push(!stack.Pop());
        break;
      case '~':
        stack.Push(~stack.Pop());
        break;
      case 't':
        if (stack.Pop() == 0) Skip(format, at, true);
        break;
      case 'e':
        Skip(format, at, false);
        break;
      default:
        if (IsBinary(conversion)) {
          const int y = stack.Pop();
          const int x = stack.Pop();
          stack.Push(Apply(conversion, x, y));
        }
        break;
    }
  }
  const std::size_t nul = made.find('\0');
  if (nul != std::string::npos) made.resize(nul);
  return made;
}

}  // namespace console::terminal
