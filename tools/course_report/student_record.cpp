/*
 * Turns an opened course folder into a scored student record, and gives the texts that tell where
 * the scores come from or why there are none. ReadStudent reads T1B once and scores the sections
 * from it. ApplySittings must come after it, because it compares the record of a Testing Mode run
 * with the answers already read and then puts the record's in their place. The helpers further
 * down, such as SourcesOf and LeftOutReason, only read the finished record. The sections' error
 * numbers, has_course_folder and folder_problem decide which of these paths a student takes.
 */
#include "tools/course_report/student_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "analysis/answers_loader.h"
#include "program/block_reader.h"
#include "program/program_error.h"
#include "tools/course_report/report_text.h"

namespace course_report {

namespace {

// Narrows the analysis's counts to bytes and refuses what would not fit, so that no count is
// silently cut: 255 is kept, while 256 would become 0 in a byte and throws instead. Places past
// the section's own areas stay 0.
std::array<std::uint8_t, SectionMarks::kMaxAreas> Counts(const std::vector<int>& counts) {
  if (counts.size() > SectionMarks::kMaxAreas)
    throw std::length_error("a section of more skill areas than the report holds");
  std::array<std::uint8_t, SectionMarks::kMaxAreas> small{};
  for (std::size_t a = 0; a < counts.size(); ++a) {
    if (counts[a] < 0 || counts[a] > UINT8_MAX)
      throw std::length_error("a skill area of more questions than the report holds");
    small[a] = static_cast<std::uint8_t>(counts[a]);
  }
  return small;
}

// The area count is not checked here: it must lie between 0 and kMaxAreas, or the end iterator
// leaves the array. With counts {12, 8, 0, ...} and an area count of 2 the result is {12, 8},
// without the unused zeros.
std::vector<int> Widened(const std::array<std::uint8_t, SectionMarks::kMaxAreas>& counts,
                         int area_count) {
  return std::vector<int>(counts.begin(), counts.begin() + area_count);
}

}  // namespace

// Counts may throw while the members are being set, so no object is left holding only part of a
// score.
SectionMarks::SectionMarks(const analysis::SectionScore& score)
    : right(score.right),
      wrong(score.wrong),
      raw(score.raw),
      scaled(score.scaled),
      area_total(Counts(score.area_total)),
      area_right(Counts(score.area_right)) {}

std::vector<int> SectionMarks::AreaTotals(int area_count) const {
  return Widened(area_total, area_count);
}

std::vector<int> SectionMarks::AreaRights(int area_count) const {
  return Widened(area_right, area_count);
}

// The folder has to be tested as well as the errors: a student without a course folder comes back
// from ReadStudent with error 0 in the sections, which alone would look like scores.
bool StudentRecord::Scored() const {
  return has_course_folder &&
         std::all_of(sections.begin(), sections.end(),
                     [](const SectionResult& section) { return section.error == 0; });
}

// The section is an index from 0 to kSectionCount - 1 and is not checked. Scored() asks for the
// whole file, so a section that was read well still counts as not started when a later one failed.
bool StudentRecord::Started(int section) const {
  return Scored() && sections[section].started();
}

// Searches from the last section back and from its last question down, so the first hit is the
// furthest one; this relies on test numbers rising with the order of ReportSections(). A passed
// question, "P", is a hit too. If the last answer is at question 60 and the scored run had shown
// question 70, the result is 70.
int StudentRecord::FurthestQuestion() const {
  // A run goes on from the answers T1B held, so its record may hold answers past the furthest
  // question the run itself showed.
  const int shown = scored_sitting ? sittings[*scored_sitting].furthest : 0;
  for (int s = kSectionCount - 1; s >= 0; --s) {
    const std::vector<std::string>& answers = sections[s].answers;
    for (int i = static_cast<int>(answers.size()); i >= 1; --i) {
      if (answers[i - 1] != "-") return std::max(shown, ReportSections()[s].data->TestNumber(i));
    }
  }
  return shown;
}

bool StudentRecord::InClassFigures() const {
  if (!Scored()) return false;
  return std::any_of(sections.begin(), sections.end(), [](const SectionResult& section) {
    return std::any_of(section.answers.begin(), section.answers.end(),
                       [](const std::string& answer) { return answer != "-"; });
  });
}

// The texts are literals, so the view a StudentRecord keeps of one stays valid while the program
// runs. The empty text for kNone and kOpen is what ApplySittings and LeftOutReason take as no
// problem.
std::string_view FolderProblem(FolderState state) {
  switch (state) {
    case FolderState::kNotPermitted:
      return "permission denied: the course folder may not be read by this user";
    case FolderState::kLinkNotFollowed:
      return "the course folder is reached through a student's link, which is not followed";
    case FolderState::kNotAFolder:
      return "not a folder";
    case FolderState::kOtherOwner:
      return "the course folder belongs to another user than the student";
    case FolderState::kNone:
    case FolderState::kOpen:
      break;
  }
  return "";
}

StudentRecord ReadStudent(const OpenedStudent& opened) {
  StudentRecord student;
  student.name = opened.account;
  student.folder = opened.path;
  student.has_course_folder = opened.state != FolderState::kNone;
  student.full_name = opened.full_name;
  if (opened.state == FolderState::kNone) return student;
  if (opened.state != FolderState::kOpen) {
    // No section can be read: none is scored, and the folder's problem says why.
    student.folder_problem = FolderProblem(opened.state);
    // The same number serves for the other states too, even for a path that is no folder. Its work
    // here is to make Scored() false; LeftOutReason gives the folder's text before it looks at the
    // section errors.
    for (SectionResult& result : student.sections) result.error = program::error::kNotPermitted;
    return student;
  }
  student.answers_time = opened.answers.time;
  // The sections follow one another in the file: one pass over its items reads them all, and
  // the first item that cannot be read stops every section that reaches it, as it stops the
  // analysis program of that section.
  program::BlockReader reader(std::string_view(opened.answers.bytes));
  // The 0-based place of the item that could not be read, or -1 while none has failed. An error in
  // opening the file counts as a failure at place 0, so the sections get that error and no item is
  // read.
  int failed_item = opened.answers.error != 0 ? 0 : -1;
  int error = opened.answers.error;
  int items_read = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    SectionResult& result = student.sections[s];
    const int end = data.question_offset + data.question_count();
    if (failed_item < 0) {
      try {
        // Items that lie before this section's first question are read and dropped. The count goes
        // up only after a read succeeds, so when ReadItem throws, items_read is the place of the
        // failing item.
        for (; items_read < data.question_offset; ++items_read) reader.ReadItem();
        result.answers.reserve(static_cast<std::size_t>(data.question_count()));
        for (; items_read < end; ++items_read) result.answers.push_back(reader.ReadItem());
      } catch (const program::ProgramError& e) {
        failed_item = items_read;
        error = e.number;
      }
    }
    // A failure stops the sections whose end lies past it. With 60 items in the file the read at
    // place 60 throws: a section ending at 50 keeps its score, while one ending at 75 gets the
    // error.
    if (failed_item >= 0 && failed_item < end) {
      result.error = error;
      // The answers read before the failure are dropped, so that started() and FurthestQuestion()
      // do not count a section that was not scored.
      result.answers.clear();
      continue;
    }
    result.score = analysis::ScoreSection(data, result.answers);
  }
  student.answers_blank = std::all_of(
      student.sections.begin(), student.sections.end(), [](const SectionResult& result) {
        // all_of is true for an empty list, so without the error test a section that could not be
        // read would pass as blank.
        return result.error == 0 && std::all_of(result.answers.begin(), result.answers.end(),
                                                [](const std::string& a) { return a == "-"; });
      });
  return student;
}

StudentRecord ReadStudent(const CourseFolder& folder) {
  StudentRecord student;
  VisitFolder(folder.path, [&](const OpenedStudent& opened) {
    student = ReadStudent(opened);
    if (!folder.student.empty()) student.name = folder.student;
  });
  // If the visit never calls back, the student is still the default record, whose
  // has_course_folder is true; folder.exists is then what marks the folder as missing.
  student.has_course_folder = folder.exists && student.has_course_folder;
  return student;
}

namespace {

// The record's answers of one section, as the analysis would read them from T1B.
std::vector<std::string> SectionAnswers(const engine::SittingRecord& record,
                                        const analysis::SectionData& data) {
  // The record must be whole: answers are picked by test number, less 1 for the 0-based index,
  // with no check against the record's length.
  std::vector<std::string> answers;
  for (int i = 1; i <= data.question_count(); ++i)
    answers.push_back(record.answers[data.TestNumber(i) - 1].code);
  return answers;
}

}  // namespace

void ApplySittings(StudentRecord& student, bool current) {
  // A folder that ReadStudent did not read is not searched for records either, so such a student
  // gets no sittings.
  if (!student.has_course_folder || !student.folder_problem.empty()) return;
  ApplySittings(student, engine::ReadSittingRecords(student.folder), current);
}

// Works in two steps: it lists the runs as sittings and notes which Testing Mode record to score,
// then puts that record's answers and scores in place of T1B's. The listing must run from oldest
// to newest, because the last match wins. The student's sittings must be empty on entry, because
// their indexes also pick from records and listed_at.
void ApplySittings(StudentRecord& student, const engine::SittingRecordListing& listing,
                   bool current) {
  student.unreadable_sittings = static_cast<int>(listing.problems.size());
  // Indexes into student.sittings: the latest whole Testing Mode record, and the latest whose
  // run gave an answer of its own.
  std::optional<std::size_t> latest_testing;
  std::optional<std::size_t> latest_given;
  std::vector<const engine::SittingRecord*> records;
  std::vector<std::size_t> listed_at;  // each sitting's place in listing.records
  for (std::size_t at = 0; at < listing.records.size(); ++at) {
    const engine::SittingRecord& record = listing.records[at].record;
    // An erase is no sitting, so places in the listing and indexes of sittings drift apart. For a
    // listing of Testing, Erased, Learning the sittings are 0 and 1 and listed_at is {0, 2}.
    if (record.kind == engine::SittingKind::kErased) continue;
    Sitting sitting{record.kind,
                    record.began,
                    record.ending,
                    record.time,
                    record.seconds_used,
                    record.furthest,
                    {},
                    engine::GaveAnswers(record)};
    // A record with fewer answers than the test has questions is still listed as a sitting but
    // never scored, since SectionAnswers would index past its end.
    const bool whole = static_cast<int>(record.answers.size()) >= TestQuestionCount();
    if (record.kind == engine::SittingKind::kTesting && whole) {
      for (int s = 0; s < kSectionCount; ++s) {
        const analysis::SectionData& data = *ReportSections()[s].data;
        const std::vector<std::string> answers = SectionAnswers(record, data);
        if (std::any_of(answers.begin(), answers.end(),
                        [](const std::string& a) { return a != "-"; }))
          sitting.scaled[s] = analysis::ScoreSection(data, answers).scaled;
      }
      // The sitting is pushed further down, so the present size is the index it will have.
      latest_testing = student.sittings.size();
      if (sitting.gave_answers) latest_given = latest_testing;
    }
    student.sittings.push_back(std::move(sitting));
    records.push_back(&record);
    listed_at.push_back(at);
  }
  // If sitting 0 gave answers and sitting 1, also in Testing Mode, gave none, latest_testing is 1
  // but latest_given is 0. Sitting 0 is scored and sitting 1 is counted below as passed over.
  const std::optional<std::size_t> chosen = latest_given ? latest_given : latest_testing;
  // The sittings are filled in by now even when the scores stay those of T1B. Scored() is needed
  // because the comparison below indexes T1B's answers question by question, and a section with an
  // error has none.
  if (current || !chosen || !student.Scored()) return;
  // Only what came after the record scored can have changed T1B since; a later Testing Mode
  // run that gave no answer changed none.
  for (std::size_t at = listed_at[*chosen] + 1; at < listing.records.size(); ++at) {
    const engine::SittingKind kind = listing.records[at].record.kind;
    if (kind == engine::SittingKind::kLearning) student.learning_since = true;
    if (kind == engine::SittingKind::kErased) student.erased_since = true;
  }
  for (std::size_t i = *chosen + 1; i < student.sittings.size(); ++i) {
    const Sitting& later = student.sittings[i];
    if (later.kind == engine::SittingKind::kTesting && !later.gave_answers)
      ++student.unanswered_sittings_after;
  }
  student.scored_sitting = chosen;
  const engine::SittingRecord& scored = *records[*chosen];
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    SectionResult& result = student.sections[s];
    std::vector<std::string> answers = SectionAnswers(scored, data);
    for (int i = 1; i <= data.question_count(); ++i) {
      // This must come before the move below, which replaces the answers read from T1B.
      if (answers[i - 1] != result.answers[i - 1])
        student.changed_in_t1b.push_back(data.TestNumber(i));
    }
    result.answers = std::move(answers);
    result.score = analysis::ScoreSection(data, result.answers);
  }
  // A T1B with no answer left was erased: an erase keeps no record of answers that a record
  // already holds, so none may tell of it.
  if (student.answers_blank && !student.changed_in_t1b.empty()) student.erased_since = true;
}

// The notes point into the vector passed in, so it must outlive the result and not be resized or
// sorted meanwhile; SortByName would leave the pointers on other students.
ScoreSources SourcesOf(const std::vector<StudentRecord>& students) {
  ScoreSources sources;
  for (const StudentRecord& student : students) {
    if (!student.scored_sitting) continue;
    ++sources.from_records;
    if (const std::string time = TimeOfScores(student); time != "standard")
      sources.other_time.push_back({&student, time});
    if (!student.changed_in_t1b.empty()) {
      const std::string since = ChangedSinceText(student);
      sources.changed.push_back({&student, std::to_string(student.changed_in_t1b.size()) +
                                               (since.empty() ? "" : ", ") + since});
    }
  }
  return sources;
}

std::string ChangedSinceText(const StudentRecord& student) {
  const char* const learning = "in Learning Mode";
  const char* const erased = "by an erase or reset";
  if (student.learning_since && student.erased_since)
    return std::string(learning) + " and " + erased;
  if (student.learning_since) return learning;
  if (student.erased_since) return erased;
  return "";
}

std::string TimeOfScores(const StudentRecord& student) {
  return student.scored_sitting ? student.sittings[*student.scored_sitting].time : "standard";
}

std::string RecordTimeShown(const std::string& began) {
  std::string shown = began.substr(0, 16);
  // A shorter text passes through substr whole, and the size test keeps this write inside it: a
  // bare date of 10 characters comes back unchanged. In a full time, place 10 holds the T between
  // date and time.
  if (shown.size() > 10) shown[10] = ' ';
  return shown;
}

std::string AnswersDateText(const StudentRecord& student) {
  if (student.scored_sitting)
    return RecordTimeShown(student.sittings[*student.scored_sitting].began);
  return student.answers_time ? DateTimeText(*student.answers_time) : "";
}

// The order of the tests matters: a folder that was not read has also set an error in the
// sections, and its own text must win over that number.
std::string LeftOutReason(const StudentRecord& student) {
  if (!student.has_course_folder) return std::string("no course folder ") + kCourseFolderInHome;
  if (!student.folder_problem.empty()) return std::string(student.folder_problem);
  std::vector<std::string_view> stopped;
  int error = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const int number = student.sections[s].error;
    if (number == 0) continue;
    // The first section's error names the fault; later sections meet the same file.
    if (error == 0) error = number;
    stopped.push_back(ReportSections()[s].name);
  }
  if (error == 0) return student.InClassFigures() ? "" : "not started: no question answered yet";
  std::string text = "Error " + std::to_string(error);
  // The sections are named only when some of them could still be read; an error that stops them
  // all stands alone.
  if (stopped.size() < kSectionCount) text += " in " + JoinedWithAnd(stopped);
  return text + ": " + ErrorDescription(error);
}

void SortByName(std::vector<StudentRecord>& students) {
  // The order is found on the places alone and the records then moved into it, one at a time:
  // a sort of the records themselves would take half the class's room again.
  std::vector<std::uint32_t> order(students.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const StudentRecord& x = students[a];
    const StudentRecord& y = students[b];
    if (x.name != y.name) return x.name < y.name;
    if (x.folder != y.folder) return x.folder < y.folder;
    // std::sort does not keep equal elements in order, so the original place settles ties.
    return a < b;
  });
  // Each cycle of the order: the first record's place is filled from the one that belongs
  // there, and so on round the cycle.
  for (std::size_t start = 0; start < order.size(); ++start) {
    // Places filled in an earlier cycle were set to their own index, so they are skipped like
    // records that already stood right.
    if (order[start] == start) continue;
    StudentRecord first = std::move(students[start]);
    std::size_t at = start;
    // With order {2, 0, 1} and start 0, record 0 is held aside, record 2 moves to place 0 and
    // record 1 to place 2. Then order[1] is 0, the start, so the loop ends and the held record
    // goes to place 1.
    while (order[at] != start) {
      const std::size_t from = order[at];
      students[at] = std::move(students[from]);
      order[at] = static_cast<std::uint32_t>(at);
      at = from;
    }
    students[at] = std::move(first);
    order[at] = static_cast<std::uint32_t>(at);
  }
}

}  // namespace course_report
