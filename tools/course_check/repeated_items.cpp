#include "tools/course_check/repeated_items.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <utility>

#include "tools/course_check/question_bank_check.h"

namespace course_check {
namespace {

constexpr std::string_view kClosingMarks = ":.?!";

// The text as it reads: lower case, blanks between words single, no closing punctuation.
std::string Comparable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  while (!out.empty() && (out.back() == ' ' || kClosingMarks.find(out.back()) != out.npos)) {
    out.pop_back();
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

std::vector<CourseItem> ItemsOf(const std::vector<std::string>& lines, const CourseProgram& program,
                                int group, const std::string& file) {
  const engine::TestSettings& s = program.settings;
  std::vector<CourseItem> items;
  if (static_cast<int>(lines.size()) < s.group_size * kLinesPerQuestion) return items;
  for (int position = 0; position < s.group_size; ++position) {
    const int question = program.FirstQuestionOf(group) + position;
    if (question > s.last_question) break;
    const char key = s.answer_key.at(s.index(question));
    if (key < 'A' || key > program.LastChoice(question)) continue;
    const int stem_index = position * kLinesPerQuestion;
    const std::string& stem = lines[stem_index];
    const std::string& choice = lines[stem_index + 1 + (key - 'A')];
    const std::string keyed =
        Trimmed(std::string_view(choice).substr(std::min<std::size_t>(3, choice.size())));
    if (Comparable(stem).empty() || keyed.empty()) continue;
    items.push_back({&program, question, file, stem_index + 1, stem, keyed});
  }
  return items;
}

void ReportRepeatedItems(const std::vector<CourseItem>& items, std::vector<Finding>& all) {
  std::map<std::pair<std::string, std::string>, const CourseItem*> first_met;
  for (const CourseItem& item : items) {
    const auto [met, is_new] =
        first_met.try_emplace({Comparable(item.stem), Comparable(item.keyed_choice)}, &item);
    if (is_new) continue;
    const CourseItem& first = *met->second;
    const std::string where =
        first.program == item.program
            ? "question " + std::to_string(first.question)
            : first.program->name() + "'s question " + std::to_string(first.question);
    FileFindings findings(all, item.file);
    findings.Warning(item.line,
                     "question " + std::to_string(item.question) + " is the same item as " + where +
                         " (" + first.file + ", line " + std::to_string(first.line) +
                         "): the same question with the same keyed answer \"" + item.keyed_choice +
                         "\", so a student who has met one knows the answer to the "
                         "other. Write a new question in one of the two places.");
  }
}

}  // namespace course_check
