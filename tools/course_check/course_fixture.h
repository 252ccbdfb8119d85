#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/course_check/course_program.h"

namespace course_check::fixtures {

// A small course that passes every check: a program of 7 questions in two question bank files
// (TEST0, TEST1), question 5 Math, question 6 Math with four choices, explanation files before
// questions 1 and 5, closing pages with a page the program draws itself, and the answers file.
// A test breaks one thing in it and writes it out.
class CourseFixture {
 public:
  CourseFixture();

  const CourseProgram& program() const { return program_; }
  // Shows a new explanation file of one screen before the question.
  void ShowBefore(int question, int file_number);

  // Line n (1-based) of a file, which is made if it does not exist yet; lines are added up to n.
  void SetLine(const std::string& file, int n, const std::string& text);
  std::vector<std::string>& Lines(const std::string& file) { return lines_.at(file); }
  // The file's bytes as they are to be written, in place of its lines joined with CR LF.
  void SetBytes(const std::string& file, std::string bytes);
  // The lines joined with CR LF, as the file would be written.
  std::string Bytes(const std::string& file) const;
  void Remove(const std::string& file);
  void Rename(const std::string& from, const std::string& to);

  void WriteTo(const std::string& directory) const;
  // The names of the files it writes.
  std::vector<std::string> Names() const;

 private:
  CourseProgram program_;
  std::map<std::string, std::vector<std::string>> lines_;
  std::map<std::string, std::string> bytes_;
};

// A text of `rows` full rows of 40 characters, each a run of letters ending in a blank, so
// that no word is cut at a row end.
std::string FullRows(int rows);

}  // namespace course_check::fixtures
