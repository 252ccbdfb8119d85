/*
 * Finds a question's entry by its number less the first one; at() throws for a question outside
 * the table. Each clearing method touches one field of every entry, so current answers, first
 * answers and marks are reset independently.
 */
#include "engine/answer_table.h"

namespace engine {

AnswerTable::AnswerTable(int first_question, int count)
    : first_question_(first_question), entries_(count > 0 ? count : 0) {}

bool AnswerTable::tried(int question, char letter) const {
  const int mark = MarkNumber(letter);
  // The range test comes before the lookup: 'A' is mark 1, but '@' gives 0 and 'Q' 17, and neither
  // may index the array.
  return mark >= 1 && mark <= kMarks && at(question).tried[mark];
}

void AnswerTable::MarkTried(int question, char letter) {
  const int mark = MarkNumber(letter);
  if (mark >= 1 && mark <= kMarks) at(question).tried[mark] = true;
}

void AnswerTable::ClearFirstAnswers() {
  for (Entry& e : entries_) e.first.clear();
}

void AnswerTable::ClearTried() {
  for (Entry& e : entries_) e.tried.fill(false);
}

void AnswerTable::Erase() {
  for (Entry& e : entries_) e.current = "-";
}

bool AnswerTable::AnswersExist() const {
  for (const Entry& e : entries_) {
    if (e.current != "-") return true;
  }
  return false;
}

std::string AnswerTable::AnswerToWrite(int question) const {
  const Entry& e = at(question);
  if (!e.first.empty()) return e.first;
  // An empty line would be scored as a wrong answer: a question never answered is "-".
  if (e.current.empty()) return "-";
  return e.current;
}

}  // namespace engine
