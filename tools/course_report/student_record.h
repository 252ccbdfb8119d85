#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/section_score.h"
#include "engine/sitting_record.h"
#include "tools/course_report/answer_texts.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/report_sections.h"

namespace course_report {

// A section's score as the analysis gives it (analysis::SectionScore), held in a few bytes
// where that holds two vectors: a class's scores are most of what the report keeps.
struct SectionMarks {
  static constexpr int kMaxAreas = 16;  // the most skill areas of a section

  int right = 0;
  int wrong = 0;
  analysis::Hundredths raw = 0;
  int scaled = 0;
  std::array<std::uint8_t, kMaxAreas> area_total{};  // index 0 is skill area 1
  std::array<std::uint8_t, kMaxAreas> area_right{};

  SectionMarks() = default;
  // Throws std::length_error for a section of more areas or questions than it holds.
  SectionMarks(const analysis::SectionScore& score);  // NOLINT: taken as the score was
  // The area counts as the analysis's rules take them, for a section of `area_count` areas.
  std::vector<int> AreaTotals(int area_count) const;
  std::vector<int> AreaRights(int area_count) const;
};

// One section of a student's answers, read and scored as its analysis program does.
struct SectionResult {
  int error = 0;        // the error the analysis program stops with; 0 when it shows the scores
  AnswerTexts answers;  // answer i - 1 for the section's question i
  SectionMarks score;

  int omitted(const analysis::SectionData& section) const {
    return section.question_count() - score.right - score.wrong;
  }
  // The analysis's omitted questions told apart: "P" passed, "-" never answered nor passed.
  int passed() const { return CountOf('P'); }
  int not_reached() const { return CountOf('-'); }
  // Some answer other than "-": a section never started stays out of its class figures.
  bool started() const { return static_cast<int>(answers.size()) > not_reached(); }

 private:
  int CountOf(char code) const { return static_cast<int>(answers.Count(code)); }
};

// One dated record of a run of the test, as the report shows it.
struct Sitting {
  engine::SittingKind kind = engine::SittingKind::kTesting;
  std::string began;  // as the record gives it: 2026-12-25T15:42:01+01:00
  engine::SittingEnding ending = engine::SittingEnding::kFinished;
  std::string time;  // "standard", "untimed" or the factor, "x1.5"
  std::optional<int> seconds_used;
  int furthest = 0;
  // Testing Mode: each section's scaled score, none for a section not started in the run.
  std::array<std::optional<int>, kSectionCount> scaled;
  // The run took an answer of its own (engine::GaveAnswers): a Testing Mode run that gave none
  // only holds the answers it carried over, perhaps Learning Mode's, and is no sitting.
  bool gave_answers = true;
};

struct StudentRecord {
  std::string name;       // the account, or the folder's name
  std::string full_name;  // from the account database; empty where none is set
  std::string folder;
  bool has_course_folder = true;
  std::optional<std::time_t> answers_time;  // when the answers file was last written
  // T1B read whole and holding no answer other than "-": a fresh or erased file, whose time
  // tells nothing of answers given (a fresh copy keeps the shipped file's time).
  bool answers_blank = false;
  std::array<SectionResult, kSectionCount> sections;  // in the order of ReportSections()
  std::vector<Sitting> sittings;                      // the readable records, oldest first
  int unreadable_sittings = 0;                        // records the reader refused
  // The Testing Mode record the sections were scored from; none when they come from T1B.
  std::optional<std::size_t> scored_sitting;
  // The later Testing Mode records passed over because their runs gave no answer.
  int unanswered_sittings_after = 0;
  // Questions whose answer in T1B is not the scored record's, and whether a Learning Mode run
  // or an erase (the start screen's, or a reset) came after that record (the likely causes).
  std::vector<int> changed_in_t1b;
  bool learning_since = false;
  bool erased_since = false;
  // Why the course folder was not read (it may not be entered, or is a link not followed);
  // empty when it was read.
  std::string_view folder_problem;  // one of FolderProblem's texts

  // Every section read: the analysis programs show the student's scores.
  bool Scored() const;
  // The section is scored and has an answer other than "-".
  bool Started(int section) const;
  // The test number of the last question holding an answer other than "-", or the scored
  // record's furthest question where that is further; 0 when neither gives one.
  int FurthestQuestion() const;
  // The full name where set, else the account.
  const std::string& ShownName() const { return full_name.empty() ? name : full_name; }
  // Scored, and at least one question answered or passed: the student counts in the class
  // figures. A fresh answers file, every question unanswered, gives scores but no figures.
  bool InClassFigures() const;
};

// Scores every section of the answers file read from the student's folder, as each analysis
// program reads and scores it; a section that program could not read gets its error.
StudentRecord ReadStudent(const OpenedStudent& opened);

// Opens the course folder and reads it as above. Nothing in the folder is written or changed.
StudentRecord ReadStudent(const CourseFolder& folder);

// Reads the records of the student's runs. Unless `current`, a student with a Testing Mode record
// is scored on the latest one whose run gave an answer (the diagnostic as taken; the latest of
// all where none did) in place of T1B, and the questions T1B now answers otherwise are noted.
void ApplySittings(StudentRecord& student, const engine::SittingRecordListing& listing,
                   bool current);
// The same, reading the records from the folder by its path.
void ApplySittings(StudentRecord& student, bool current);

// What came after the scored record and may have changed T1B: "in Learning Mode", "by an erase
// or reset", both joined by "and", or empty.
std::string ChangedSinceText(const StudentRecord& student);

// The time the scores were made under: the scored record's, else "standard".
std::string TimeOfScores(const StudentRecord& student);

// What the class's notes on where the scores come from tell, each report in its own form.
struct ScoreSources {
  struct Note {
    const StudentRecord* student;
    std::string detail;  // the time other than standard; or the count of questions changed
                         // and what changed them ("3, in Learning Mode")
  };
  int from_records = 0;  // students scored on a record
  std::vector<Note> other_time;
  std::vector<Note> changed;
};
ScoreSources SourcesOf(const std::vector<StudentRecord>& students);

// A record's time as the report shows it: "2026-12-25T15:42:01+01:00" as "2026-12-25 15:42".
std::string RecordTimeShown(const std::string& began);

// When the answers scored were given: the scored record's start ("2026-12-25 15:42"), else when
// T1B was last written; empty without either.
std::string AnswersDateText(const StudentRecord& student);
// The text for a course folder that was not read.
std::string_view FolderProblem(FolderState state);

// Why a student is left out of the class figures: no course folder, the error and the sections
// it stops, or no question answered yet. Empty for a student in the class figures.
std::string LeftOutReason(const StudentRecord& student);

// Names, then folders, in order; students of the same name and folder keep their order.
void SortByName(std::vector<StudentRecord>& students);

}  // namespace course_report
