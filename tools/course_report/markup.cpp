/*
 * Turns text and numbers into HTML for the report page. Escaped cleans the text first and then
 * escapes it. The Cell functions return one table cell as a new string, while MarkupText appends
 * the same cells to its own growing buffer. None of the cell functions escapes, so text has to
 * pass through Escaped before it gets there.
 */
#include "tools/course_report/markup.h"

#include <charconv>

#include "tools/course_report/report_text.h"

namespace course_report {

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : ShownText(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

namespace {

constexpr std::string_view kCellStart = "<td>";
constexpr std::string_view kNumberCellStart = "<td class=\"n\">";
constexpr std::string_view kCellEnd = "</td>";

template <typename Number>
void AddNumber(std::string& text, Number number) {
  // The longest values fit: an int takes at most 11 characters with its sign and a 64-bit size_t
  // 20. to_chars adds no terminating null, so the length comes from the returned end.
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

std::string Cell(const std::string& markup, bool number) {
  std::string cell(number ? kNumberCellStart : kCellStart);
  cell += markup;
  cell += kCellEnd;
  return cell;
}

std::string Cell(int number) {
  return Cell(std::to_string(number), true);
}

MarkupText& MarkupText::operator<<(int number) {
  AddNumber(text_, number);
  return *this;
}

MarkupText& MarkupText::operator<<(std::size_t number) {
  AddNumber(text_, number);
  return *this;
}

void MarkupText::AddCell(std::string_view markup, bool number) {
  text_ += number ? kNumberCellStart : kCellStart;
  text_ += markup;
  text_ += kCellEnd;
}

void MarkupText::AddCell(int number) {
  text_ += kNumberCellStart;
  AddNumber(text_, number);
  text_ += kCellEnd;
}

}  // namespace course_report
