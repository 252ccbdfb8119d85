/*
 * Parses a terminfo string once into steps, then replays them for each pair of parameters. Of
 * bounds the longest result, which lets For write into a fixed buffer without checking.
 * LengthRuleOf runs the steps on symbolic values to find a formula for the length; LengthFor uses
 * that where there is one, and else runs the steps into an output that only counts. Run serves
 * both For and that count, so a change to its stack or counting rules has to be matched in
 * LengthRuleOf.
 */
#include "console/terminal/parameter_format.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

// The cast is needed because isdigit is undefined for a negative char, as bytes above 127 are
// where char is signed.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Writes at `out`, which has room for it; returns the end.
char* PutDecimal(int value, int width, bool zeros, char* out) {
  char digits[16];
  int count = 0;
  // Negated as unsigned, since the lowest int has no positive counterpart.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  // The sign counts towards the width: -5 at width 3 has a fill of 1. Blanks go before the sign
  // and zeros after it, giving " -5" or "-05".
  int fill = width - (count + (value < 0 ? 1 : 0));
  if (!zeros) {
    for (; fill > 0; --fill) *out++ = ' ';
  }
  if (value < 0) *out++ = '-';
  for (; fill > 0; --fill) *out++ = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The characters of `value` as a decimal, its sign included.
int DecimalLength(int value) {
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  int count = value < 0 ? 2 : 1;
  // Has to agree with what PutDecimal writes without a fill: -100 starts at 2 for the sign and one
  // digit, and two divisions make it 4.
  for (; magnitude >= 10; magnitude /= 10) ++count;
  return count;
}

}  // namespace

// Gives nullopt for a malformed or unknown escape, for a result that could pass kLongest and for a
// string without %p. Steps are kept in the order of the string.
std::optional<ParameterFormat> ParameterFormat::Of(std::string_view format) {
  ParameterFormat made;
  // Only this appends to text_, so neighbouring pieces lie side by side there and one step can
  // cover them: ab%%c becomes a single step of width 4.
  const auto text = [&made](std::string_view piece) {
    if (piece.empty()) return;
    if (!made.steps_.empty() && made.steps_.back().kind == Kind::kText) {
      made.steps_.back().width += static_cast<int>(piece.size());
    } else {
      made.steps_.push_back({Kind::kText, false, static_cast<int>(made.text_.size()),
                             static_cast<int>(piece.size())});
    }
    made.text_ += piece;
  };
  std::size_t at = 0;
  while (at < format.size()) {
    if (format[at] != '%') {
      text(format.substr(at, 1));
      ++at;
      continue;
    }
    if (++at >= format.size()) return std::nullopt;
    const char op = format[at++];
    switch (op) {
      case '%':
        text("%");
        break;
      case 'c':
        made.steps_.push_back({Kind::kCharacter});
        break;
      case 'd':
        made.steps_.push_back({Kind::kDecimal});
        break;
      case 'i':
        made.steps_.push_back({Kind::kCountFromOne});
        break;
      case '+':
        made.steps_.push_back({Kind::kAdd});
        break;
      case '-':
        made.steps_.push_back({Kind::kSubtract});
        break;
      case 'p':
        if (at >= format.size() || (format[at] != '1' && format[at] != '2')) return std::nullopt;
        made.steps_.push_back({Kind::kParameter, false, format[at++] - '1'});
        break;
      case '{': {
        int value = 0;
        std::size_t digits = 0;
        // Six digits at most keep the value far from overflow; a seventh is left where the brace
        // should be, and the string is refused.
        while (at < format.size() && IsDigit(format[at]) && digits < 6) {
          value = value * 10 + (format[at++] - '0');
          ++digits;
        }
        if (digits == 0 || at >= format.size() || format[at] != '}') return std::nullopt;
        ++at;
        made.steps_.push_back({Kind::kConstant, false, value});
        break;
      }
      case '\'':
        // This also covers the character itself, which may be any byte, a quote or a percent sign
        // included.
        if (at + 1 >= format.size() || format[at + 1] != '\'') return std::nullopt;
        made.steps_.push_back(
            {Kind::kConstant, false, static_cast<int>(static_cast<unsigned char>(format[at]))});
        at += 2;
        break;
      default: {
        // A decimal of a width: %2d, %03d.
        --at;
        // The character taken as `op` is read again, as it may be the zero or the first digit:
        // %03d gives zeros and width 3. Anything else leaves `digits` at 0 and is refused.
        const bool zeros = format[at] == '0';
        if (zeros) ++at;
        int width = 0;
        std::size_t digits = 0;
        while (at < format.size() && IsDigit(format[at]) && digits < 2) {
          width = width * 10 + (format[at++] - '0');
          ++digits;
        }
        if (digits == 0 || at >= format.size() || format[at] != 'd') return std::nullopt;
        ++at;
        made.steps_.push_back({Kind::kDecimal, zeros, 0, width});
        break;
      }
    }
  }
  // The most it can give: each decimal of a full int or its width, each character one.
  std::size_t longest = made.text_.size();
  // Eleven is the length of -2147483648. A cursor move with four characters of text and two plain
  // decimals counts as 4 + 22 = 26.
  for (const Step& step : made.steps_) {
    if (step.kind == Kind::kDecimal) longest += static_cast<std::size_t>(std::max(step.width, 11));
    if (step.kind == Kind::kCharacter) ++longest;
  }
  if (longest > kLongest) return std::nullopt;
  // A string that takes no parameter by %p is of the older, termcap kind: terminfo gives it its
  // parameters on the stack, which the general formatter works out.
  if (std::none_of(made.steps_.begin(), made.steps_.end(),
                   [](const Step& step) { return step.kind == Kind::kParameter; })) {
    return std::nullopt;
  }
  // No rule is no refusal: LengthFor then counts by running the steps.
  made.length_rule_ = LengthRuleOf(made.steps_);
  return made;
}

// Runs the steps on what each value is made of (a parameter, or none, and a constant added),
// as Run would on the values; gives up where a value is anything else.
std::optional<ParameterFormat::LengthRule> ParameterFormat::LengthRuleOf(
    const std::vector<Step>& steps) {
  // Stands for the parameter plus `added`: %p1%{1}%- leaves parameter 0 with -1 added.
  struct Value {
    int parameter = -1;  // -1 for a constant
    int added = 0;
  };
  Value stack[kStackDepth];
  int depth = 0;
  int counted_from_one = 0;
  LengthRule rule;
  const auto pop = [&]() { return depth > 0 ? stack[--depth] : Value{}; };
  for (const Step& step : steps) {
    switch (step.kind) {
      case Kind::kText:
        rule.fixed += step.width;
        break;
      case Kind::kParameter:
      case Kind::kConstant:
        // Run drops such a push and goes on; here the rule is given up instead.
        if (depth == kStackDepth) return std::nullopt;
        stack[depth++] = step.kind == Kind::kParameter ? Value{step.value, counted_from_one}
                                                       : Value{-1, step.value};
        break;
      case Kind::kCountFromOne:
        // Only before any parameter is taken, where it adds one to every later one.
        if (counted_from_one != 0 || depth != 0) return std::nullopt;
        // Decimals already recorded keep their own `added`: %p1%d%i%p1%d records 0 and then 1, so
        // 9 counts as the three characters of 910.
        counted_from_one = 1;
        break;
      case Kind::kAdd:
      case Kind::kSubtract: {
        const Value b = pop();
        const Value a = pop();
        // A sum of two parameters, or a parameter subtracted, does not fit the form of one
        // parameter plus a constant.
        if (b.parameter >= 0 && (a.parameter >= 0 || step.kind == Kind::kSubtract)) {
          return std::nullopt;
        }
        const int sign = step.kind == Kind::kAdd ? 1 : -1;
        const int from = a.parameter >= 0 ? a.parameter : b.parameter;
        stack[depth++] = {from, a.added + sign * b.added};
        break;
      }
      case Kind::kDecimal: {
        const Value v = pop();
        if (v.parameter < 0) {
          // A constant prints the same every time, so its length is known now: 12 printed by %3d
          // adds 3.
          rule.fixed += std::max(step.width, DecimalLength(v.added));
        } else {
          // `printed` has room for four.
          if (rule.count == 4) return std::nullopt;
          rule.printed[rule.count++] = {v.parameter, v.added, step.width};
        }
        break;
      }
      case Kind::kCharacter:
        return std::nullopt;  // a character may end the string
    }
  }
  return rule;
}

// Output needs Text, Decimal and Character, which are called in the order of the result.
template <class Output>
void ParameterFormat::Run(int p1, int p2, Output& output) const {
  // A copy for this run, so that %i changes nothing in the object or in a later run.
  int parameters[2] = {p1, p2};
  bool counted_from_one = false;
  int stack[kStackDepth];
  int depth = 0;
  // An empty stack gives 0, as terminfo's does.
  const auto pop = [&]() { return depth > 0 ? stack[--depth] : 0; };
  const auto push = [&](int value) {
    if (depth < kStackDepth) stack[depth++] = value;  // past that lost, as in terminfo
  };
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Kind::kText:
        output.Text(text_.data() + step.value, step.width);
        break;
      case Kind::kParameter:
        push(parameters[step.value]);
        break;
      case Kind::kConstant:
        push(step.value);
        break;
      case Kind::kCountFromOne:
        // Once, however often the string asks (as terminfo counts).
        if (!counted_from_one) {
          // Values already pushed stay as they were. The unsigned sum wraps at the largest int,
          // where a signed one would be undefined.
          parameters[0] = static_cast<int>(static_cast<unsigned>(parameters[0]) + 1u);
          parameters[1] = static_cast<int>(static_cast<unsigned>(parameters[1]) + 1u);
        }
        counted_from_one = true;
        break;
      case Kind::kAdd: {
        const unsigned b = static_cast<unsigned>(pop());
        push(static_cast<int>(static_cast<unsigned>(pop()) + b));  // wraps, as terminfo's does
        break;
      }
      case Kind::kSubtract: {
        // The top of the stack is the right-hand side: %p1%{10}%- with 4 gives -6.
        const unsigned b = static_cast<unsigned>(pop());
        push(static_cast<int>(static_cast<unsigned>(pop()) - b));
        break;
      }
      case Kind::kDecimal:
        output.Decimal(pop(), step.width, step.zeros);
        break;
      case Kind::kCharacter: {
        // Terminfo sends 0200 for a 0; a value that is a NUL all the same (256) ends its
        // string, and so the one sent.
        const int value = pop();
        const char c = value == 0 ? '\200' : static_cast<char>(value);
        // Leaves the whole run, so the steps after it add neither text nor length.
        if (c == '\0') return;
        output.Character(c);
        break;
      }
    }
  }
}

COURSE_WAKE_UP_PATH std::string ParameterFormat::For(int p1, int p2) const {
  struct Made {
    char bytes[kLongest];
    // Points into this same object, so a copy of it would write into the wrong buffer; Run takes
    // it by reference.
    char* out = bytes;
    void Text(const char* text, int length) { out = std::copy_n(text, length, out); }
    void Decimal(int value, int width, bool zeros) { out = PutDecimal(value, width, zeros, out); }
    void Character(char c) { *out++ = c; }
  } made;
  Run(p1, p2, made);
  return std::string(made.bytes, made.out);
}

COURSE_WAKE_UP_PATH std::size_t ParameterFormat::LengthFor(int p1, int p2) const {
  // For a move to row 1, column 66, counted from one, `fixed` is 4 and the decimals 2 and 67 add 1
  // and 2, which makes 7.
  if (length_rule_) {
    const int parameters[2] = {p1, p2};
    int length = length_rule_->fixed;
    for (int i = 0; i < length_rule_->count; ++i) {
      const PrintedParameter& printed = length_rule_->printed[i];
      // The sum wraps as Run's additions do, so the digits counted are those For prints.
      length += std::max(
          printed.width,
          DecimalLength(static_cast<int>(static_cast<unsigned>(parameters[printed.parameter]) +
                                         static_cast<unsigned>(printed.added))));
    }
    return static_cast<std::size_t>(length);
  }
  // Mirrors the output in For call by call; the larger of width and digits is what PutDecimal
  // writes.
  struct Counted {
    std::size_t length = 0;
    void Text(const char*, int count) { length += static_cast<std::size_t>(count); }
    void Decimal(int value, int width, bool) {
      length += static_cast<std::size_t>(std::max(width, DecimalLength(value)));
    }
    void Character(char) { ++length; }
  } counted;
  Run(p1, p2, counted);
  return counted.length;
}

}  // namespace console::terminal
