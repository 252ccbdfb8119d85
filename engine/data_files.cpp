#include "engine/data_files.h"

#include "engine/test_engine.h"
#include "engine/test_rules.h"
#include "program/file_system.h"

namespace engine {

void DataFiles::load_question_group(int question) {
  auto reader = engine_.frame().files().OpenForReading(
      BankFileName(engine_.settings(), GroupOf(engine_.settings(), question)));
  if (reader.AtEnd()) return;
  QuestionBank& bank = engine_.state().bank;
  for (int position = 1; position <= bank.group_size(); ++position) {
    for (int line = 1; line <= record::kLines; ++line)
      bank.set_line(position, line, reader.ReadLine());
  }
  bank.set_valid(true);
}

void DataFiles::read_answers() {
  const TestSettings& s = engine_.settings();
  auto reader = engine_.frame().files().OpenForReading(s.answers_file());
  if (!reader.AtEnd()) {
    for (int q = s.first_question; q <= s.last_question; ++q) {
      engine_.state().answers.set_current(q, reader.ReadItem());
    }
  }
  engine_.state().answers_read = true;
}

std::vector<std::string> DataFiles::answer_lines() const {
  const TestSettings& s = engine_.settings();
  std::vector<std::string> lines;
  for (int q = s.first_question; q <= s.last_question; ++q) {
    lines.push_back(engine_.state().answers.answer_to_write(q));
  }
  return lines;
}

void DataFiles::write_answers() {
  auto writer = engine_.frame().files().OpenForWriting(engine_.settings().answers_file());
  for (const std::string& line : answer_lines()) writer.WriteLine(line);
  writer.Close();
}

bool DataFiles::write_answers_without_trap() noexcept {
  try {
    program::FileSystem& files = engine_.frame().files().file_system();
    auto file = files.OpenForWriting(engine_.settings().answers_file());
    for (const std::string& line : answer_lines()) file->WriteLine(line);
    file->Close();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace engine
