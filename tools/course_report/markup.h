#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace course_report {

// Text made safe to show (see ShownText) and escaped for HTML and SVG, in content and in quoted
// attribute values alike.
std::string Escaped(std::string_view text);

// A table cell holding markup already escaped; a number's cell is aligned right.
std::string Cell(const std::string& markup, bool number = false);
std::string Cell(int number);

// A part of the page made in memory and then written whole: for the parts made for every
// student, where a stream's checks for each of their small pieces would cost more than the
// pieces.
class MarkupText {
 public:
  MarkupText& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  MarkupText& operator<<(int number);
  MarkupText& operator<<(std::size_t number);
  MarkupText& operator<<(char) = delete;  // a letter would be taken for its number
  // The cells of Cell, made in place.
  void AddCell(std::string_view markup, bool number = false);
  void AddCell(int number);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace course_report
