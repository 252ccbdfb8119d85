/*
 * Moves question groups and answers between the files and the shared test state. Beside the
 * answers in memory it remembers in on_file_ the lines the answers file is known to hold, and a
 * write compares the two first and does nothing when they agree. AnswerLines builds the lines for
 * both the comparison and the write.
 */
#include "engine/data_files.h"

#include "engine/test_rules.h"
#include "program/file_system.h"

namespace engine {

void DataFiles::LoadQuestionGroup(int question) {
  auto reader = files_.OpenForReading(BankFileName(settings_, GroupOf(settings_, question)));
  if (reader.AtEnd()) return;
  QuestionBank& bank = state_.bank;
  for (int position = 1; position <= bank.group_size(); ++position) {
    for (int line = 1; line <= record::kLines; ++line)
      bank.set_line(position, line, reader.ReadLine());
  }
  bank.set_valid(true);
}

void DataFiles::ReadAnswers() {
  const TestSettings& s = settings_;
  auto reader = files_.OpenForReading(s.answers_file());
  on_file_.reset();
  if (!reader.AtEnd()) {
    // The lines are gathered aside and reach on_file_ only after the last one is read. A read that
    // breaks off leaves on_file_ empty and answers_read unset, though the answers read so far are
    // already in the table.
    std::vector<std::string> lines;
    for (int q = s.first_question; q <= s.last_question; ++q) {
      lines.push_back(reader.ReadItem());
      state_.answers.set_current(q, lines.back());
    }
    on_file_ = std::move(lines);
  }
  state_.answers_read = true;
}

std::vector<std::string> DataFiles::AnswerLines() const {
  const TestSettings& s = settings_;
  std::vector<std::string> lines;
  for (int q = s.first_question; q <= s.last_question; ++q) {
    lines.push_back(state_.answers.AnswerToWrite(q));
  }
  return lines;
}

void DataFiles::WriteAnswers() {
  // An empty line read from the file is compared with "-", so such a file counts as different and
  // is written anew.
  if (HoldsAnswers()) return;
  std::vector<std::string> lines = AnswerLines();
  auto writer = files_.OpenForWriting(settings_.answers_file());
  for (const std::string& line : lines) writer.WriteLine(line);
  writer.Close();
  on_file_ = std::move(lines);
}

bool DataFiles::WriteAnswersWithoutTrap() noexcept {
  // The function is noexcept, so an exception that got out would end the program; building the
  // lines can throw too, and is therefore inside.
  try {
    if (HoldsAnswers()) return true;
    std::vector<std::string> lines = AnswerLines();
    program::FileSystem& files = files_.file_system();
    auto file = files.OpenForWriting(settings_.answers_file());
    for (const std::string& line : lines) file->WriteLine(line);
    file->Close();
    on_file_ = std::move(lines);
    return true;
  } catch (...) {
    return false;
  }
}

void SaveAndHandOver(program::Frame& frame, DataFiles& files, const std::string& program) {
  files.WriteAnswers();
  frame.idioms().WaitNotice();
  frame.HandOver(program);
}

}  // namespace engine
