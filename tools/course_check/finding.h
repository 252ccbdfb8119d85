#pragma once

#include <string>
#include <vector>

namespace course_check {

enum class Severity {
  kError,    // a program fails on it or shows the text wrongly
  kWarning,  // the programs cope, but the author most likely meant something else
};

// One thing wrong with a course file: where, what, and what to change.
struct Finding {
  Severity severity;
  std::string file;  // the file's name in the course directory
  int line;          // 1-based; 0 for the file as a whole
  std::string text;  // what is wrong, then what to change
};

// The findings about one file, in the order they are found.
class FileFindings {
 public:
  FileFindings(std::vector<Finding>& all, std::string file) : all_(all), file_(std::move(file)) {}

  void Error(int line, std::string text) { Add(Severity::kError, line, std::move(text)); }
  void Warning(int line, std::string text) { Add(Severity::kWarning, line, std::move(text)); }
  const std::string& file() const { return file_; }

 private:
  void Add(Severity severity, int line, std::string text) {
    all_.push_back({severity, file_, line, std::move(text)});
  }

  std::vector<Finding>& all_;
  std::string file_;
};

// "question 5", "questions 16 and 31", "questions 1, 2 or 3": the numbers joined by the last
// joint ("and", "or") as a finding tells them.
inline std::string QuestionsText(const std::vector<int>& questions, const std::string& joint) {
  std::string text;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    if (i > 0) text += i + 1 == questions.size() ? " " + joint + " " : ", ";
    text += std::to_string(questions[i]);
  }
  return (questions.size() == 1 ? "question " : "questions ") + text;
}

}  // namespace course_check
