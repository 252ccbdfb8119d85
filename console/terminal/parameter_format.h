#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console::terminal {

// A parameterized string of a terminfo entry of the plain kind that cursor moves and most
// others are: text, the first two parameters and constants pushed, added and subtracted, printed
// as decimals (of a width, with or without zeros) or as characters, the parameters counted from 1
// where the string says so (%i). Worked out here it costs a few dozen instructions against
// thousands by terminfo's own interpreter, and a waiting program works out a new move at every
// step of a time bar. Strings with conditions, other arithmetic or variables are not of this
// kind; terminfo works those out.
class ParameterFormat {
 public:
  static std::optional<ParameterFormat> Of(std::string_view format);

  // The string for parameters `p1` and `p2`, as terminfo would give it (padding not yet
  // worked out).
  std::string For(int p1, int p2) const;
  // The length of that string, worked out without making it: choosing the shortest of a few
  // moves needs only their lengths.
  std::size_t LengthFor(int p1, int p2) const;

 private:
  enum class Kind : std::uint8_t {
    kText,       // text_[value, value + width)
    kParameter,  // push parameter `value` (0 or 1)
    kConstant,   // push `value`
    kCountFromOne,
    kAdd,
    kSubtract,
    kDecimal,  // pop and print, at least `width` wide, padded with zeros where `zeros`
    kCharacter,
  };
  struct Step {
    Kind kind;
    bool zeros = false;
    int value = 0;
    int width = 0;
  };

  // Runs the steps, giving `put` each piece of text or decimal and `character` each character
  // (false where it ends the string).
  template <class Output>
  void Run(int p1, int p2, Output& output) const;

  // Where the length depends only on the digits of each parameter printed (a cursor move's
  // string nearly always): the length of the rest, and each decimal's parameter, what is
  // added to it and its width. Choosing among a few moves then costs a few instructions each.
  struct PrintedParameter {
    int parameter = 0;
    int added = 0;
    int width = 0;
  };
  struct LengthRule {
    int fixed = 0;
    int count = 0;
    PrintedParameter printed[4];
  };
  static std::optional<LengthRule> LengthRuleOf(const std::vector<Step>& steps);

  // Strings longer than this are not of the plain kind (none of a terminal's moves is).
  static constexpr std::size_t kLongest = 256;
  // Terminfo's stack holds this many values.
  static constexpr int kStackDepth = 20;

  std::string text_;
  std::vector<Step> steps_;
  std::optional<LengthRule> length_rule_;
};

}  // namespace console::terminal
