#include "tools/course_check/course_fixture.h"

#include <fstream>

namespace course_check::fixtures {
namespace {

engine::TestSettings FixtureSettings() {
  engine::TestSettings s;
  s.module_code = "9T";
  s.bank_prefix = "TEST";
  s.title = "Fixture";
  s.first_question = 1;
  s.last_question = 7;
  s.group_size = 5;
  s.sections = {{4, ""}, {7, ""}};
  s.four_choice = {{6, 6}};
  s.math = {{5, 6}};
  s.answer_key = "ABCDEBC";
  s.time_allowance.assign(7, 30);
  s.explanation_file = {3, 0, 0, 0, 4, 0, 0};
  s.closing_file = 5;
  s.max_explanation_screens = 3;
  return s;
}

constexpr int kDrawnClosingPage = 2;

std::vector<std::string> Question(const CourseProgram& program, int question) {
  const std::string q = std::to_string(question);
  const char key = program.settings.answer_key[program.settings.index(question)];
  std::vector<std::string> lines = {"What does question " + q + " ask?"};
  for (char letter = 'A'; letter <= 'E'; ++letter) {
    const bool offered = letter <= program.LastChoice(question);
    lines.push_back(offered ? std::string("(") + letter + ") choice " + letter : "");
  }
  lines.push_back("A hint for question " + q + ".");
  if (program.IsMath(question)) {
    lines.insert(lines.end(), {"The solution.", "The strategy.", "", "", ""});
    return lines;
  }
  for (char letter = 'A'; letter <= 'E'; ++letter) {
    const bool offered = letter <= program.LastChoice(question);
    lines.push_back(!offered ? "" : letter == key ? "Right, because." : "Wrong, because.");
  }
  return lines;
}

std::vector<std::string> Screens(int count, const std::string& text) {
  std::vector<std::string> lines = {std::to_string(count)};
  for (int screen = 1; screen <= count; ++screen) {
    lines.push_back(text + " " + std::to_string(screen));
    lines.insert(lines.end(), 8, "");
  }
  return lines;
}

}  // namespace

CourseFixture::CourseFixture() : program_{FixtureSettings(), kDrawnClosingPage} {
  for (int group = 0; group < program_.GroupCount(); ++group) {
    std::vector<std::string>& bank = lines_[program_.BankFile(group)];
    for (int position = 0; position < program_.settings.group_size; ++position) {
      const int question = program_.FirstQuestionOf(group) + position;
      const std::vector<std::string> lines = question <= program_.settings.last_question
                                                 ? Question(program_, question)
                                                 : std::vector<std::string>(12, "");
      bank.insert(bank.end(), lines.begin(), lines.end());
    }
  }
  lines_["MESS9T3"] = Screens(1, "Directions for questions 1 to 4, page");
  lines_["MESS9T4"] = Screens(2, "Directions for questions 5 to 7, page");
  lines_["MESS9T5"] = Screens(3, "Closing page");
  lines_["MESS9T5"][1 + 9] = "";  // the page the program draws itself
  lines_["T9T"] = std::vector<std::string>(7, "-");
}

void CourseFixture::ShowBefore(int question, int file_number) {
  program_.settings.explanation_file.at(program_.settings.index(question)) = file_number;
  lines_[program_.ExplanationFile(file_number)] =
      Screens(1, "Directions for question " + std::to_string(question) + ", page");
}

void CourseFixture::SetLine(const std::string& file, int n, const std::string& text) {
  std::vector<std::string>& lines = lines_[file];
  if (static_cast<int>(lines.size()) < n) lines.resize(n);
  lines[n - 1] = text;
}

void CourseFixture::SetBytes(const std::string& file, std::string bytes) {
  lines_[file];
  bytes_[file] = std::move(bytes);
}

std::string CourseFixture::Bytes(const std::string& file) const {
  std::string bytes;
  for (const std::string& line : lines_.at(file)) bytes += line + "\r\n";
  return bytes;
}

void CourseFixture::Remove(const std::string& file) {
  lines_.erase(file);
  bytes_.erase(file);
}

void CourseFixture::Rename(const std::string& from, const std::string& to) {
  lines_[to] = lines_.at(from);
  Remove(from);
}

void CourseFixture::WriteTo(const std::string& directory) const {
  for (const auto& [name, lines] : lines_) {
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    const auto raw = bytes_.find(name);
    out << (raw != bytes_.end() ? raw->second : Bytes(name));
  }
}

std::vector<std::string> CourseFixture::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, lines] : lines_) names.push_back(name);
  return names;
}

std::string FullRows(int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) text += std::string(39, static_cast<char>('a' + row)) + " ";
  return text;
}

}  // namespace course_check::fixtures
