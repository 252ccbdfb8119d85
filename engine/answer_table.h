#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

// What the engine keeps for every question over a whole program run: the current answer ("A"
// to "E", "P" passed, "-" not answered, or whatever the answers file held), the first answer of
// the latest Learning-Mode visit, and the marks of the choices tried.
class AnswerTable {
 public:
  AnswerTable(int first_question, int count);

  const std::string& current(int question) const { return at(question).current; }
  void set_current(int question, std::string answer) { at(question).current = std::move(answer); }
  const std::string& first(int question) const { return at(question).first; }
  void set_first(int question, std::string answer) { at(question).first = std::move(answer); }

  // Marks are kept for the letters "A" to "P" (mark numbers 1 to 16); only A-E and P are ever
  // set. Any other character has no mark.
  bool tried(int question, char letter) const;
  void MarkTried(int question, char letter);

  void ClearFirstAnswers();
  void ClearTried();
  // Every current answer becomes "-".
  void Erase();
  // True at the first current answer that is not "-" (an empty one counts as an answer).
  bool AnswersExist() const;

  // The line the answers file gets: the first answer where there is one, else the current
  // answer, and "-" for a question that holds neither.
  std::string AnswerToWrite(int question) const;

  int count() const { return static_cast<int>(entries_.size()); }
  bool holds(int question) const {
    return question >= first_question_ && question < first_question_ + count();
  }

 private:
  static constexpr int kMarks = 16;
  struct Entry {
    std::string current;
    std::string first;
    std::array<bool, kMarks + 1> tried{};  // index = letter code - 64
  };
  Entry& at(int question) { return entries_.at(question - first_question_); }
  const Entry& at(int question) const { return entries_.at(question - first_question_); }
  static int MarkNumber(char letter) { return static_cast<unsigned char>(letter) - 64; }

  int first_question_;
  std::vector<Entry> entries_;
};

}  // namespace engine
