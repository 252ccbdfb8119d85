/*
 * Checks which answers a student is scored on when records of runs lie beside the answers file
 * T1B, and how the reports word that choice. Each test builds class folders with fixtures, keeps
 * records in them, reads every student with ReadStudent and then passes the result to
 * ApplySittings, which settles the scored record. The students then go through
 * ComputeClassFigures, and the terminal, page and spreadsheet texts are searched for exact
 * phrases. A change of wording in the reports therefore has to be matched here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sitting_record.h"
#include "tools/course_report/class_figures.h"
#include "tools/course_report/csv_report.h"
#include "tools/course_report/html_report.h"
#include "tools/course_report/terminal_report.h"
#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;

// Sections go by their index in test order: 0 is Verbal, 1 Math, 2 TSWE.
const analysis::SectionData& Section(int s) {
  return *ReportSections()[s].data;
}

using test_support::KeepSitting;
// The arguments are the kind of run, its start time, the answers it holds, the time allowed and
// the furthest question reached.
constexpr auto Record = test_support::SittingOf;

// ann sat the test twice (Verbal 20 then 30 right, Math 10 then 15 right, TSWE never started,
// the second time with x1.5), then changed two answers in Learning Mode; T1B holds Verbal 40
// right. ben has no records.
class SittingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mix takes a section, then how many questions to answer right and how many wrong; sections
    // not mixed stay unanswered, which is why TSWE counts as not started.
    const AnswersFixture first = AnswersFixture().Mix(Section(0), 20, 5).Mix(Section(1), 10, 0);
    const AnswersFixture second = AnswersFixture().Mix(Section(0), 30, 0).Mix(Section(1), 15, 0);
    // Starts from a copy of the second run and mixes Verbal anew, so that T1B differs from that
    // record in questions 31 and 32 alone.
    const AnswersFixture now = AnswersFixture(second).Mix(Section(0), 32, 0);
    ann_ = folders_.Add("ann", now);
    KeepSitting(ann_, Record(engine::SittingKind::kTesting, "2026-12-01T10:00:00+01:00", first,
                             "standard", 60));
    KeepSitting(ann_, Record(engine::SittingKind::kTesting, "2026-12-08T10:00:00+01:00", second,
                             "x1.5", 60));
    KeepSitting(ann_, Record(engine::SittingKind::kLearning, "2026-12-09T10:00:00+01:00", now,
                             "untimed", 32));
    folders_.Add("ben", AnswersFixture().Mix(Section(0), 45, 0));
  }
  // Returns ann at index 0 and ben at index 1, which the tests rely on. ReadStudent has to come
  // first, since ApplySittings works on the student it returns; current asks for T1B to be scored
  // even where records exist.
  std::vector<StudentRecord> Read(bool current) {
    std::vector<StudentRecord> students;
    for (const char* name : {"ann", "ben"}) {
      students.push_back(ReadStudent({folders_.PathOf(name), name, true}));
      ApplySittings(students.back(), current);
    }
    return students;
  }

  test_support::ClassFolders folders_;
  std::string ann_;
};

TEST_F(SittingsTest, TheLatestTestingModeRecordIsScoredAndLaterChangesNoted) {
  const std::vector<StudentRecord> students = Read(false);
  const StudentRecord& ann = students[0];
  ASSERT_EQ(ann.sittings.size(), 3u);
  // Index 1 is the second of the three records. The Learning Mode record at index 2 is later but
  // is not a candidate for scoring.
  ASSERT_EQ(ann.scored_sitting, std::optional<std::size_t>(1));
  // Verbal 30 right: 450 + 195 = 645, 640; Math 15 right: 270 + 260 = 530.
  EXPECT_EQ(ann.sections[0].score.right, 30);
  // The scaled score drops to the ten below rather than rounding to the nearest: 645 gives 640, as
  // 476.25 gives 470 for the first run.
  EXPECT_EQ(ann.sections[0].score.scaled, 640);
  EXPECT_EQ(ann.sections[1].score.scaled, 530);
  EXPECT_FALSE(ann.Started(2));
  EXPECT_EQ(ann.FurthestQuestion(), 60);
  EXPECT_EQ(TimeOfScores(ann), "x1.5");
  // The record has 30 right answers and T1B has 32, so only the two added questions are listed, by
  // their numbers in the whole test.
  EXPECT_EQ(ann.changed_in_t1b, (std::vector<int>{31, 32}));
  EXPECT_TRUE(ann.learning_since);
  // The first run: Verbal 20 right 5 wrong, 300 - 18.75 + 195 = 476.25, 470; Math 10 right 440.
  EXPECT_EQ(ann.sittings[0].scaled[0], std::optional<int>(470));
  EXPECT_EQ(ann.sittings[0].scaled[1], std::optional<int>(440));
  EXPECT_FALSE(ann.sittings[0].scaled[2].has_value());
  // Without records, T1B as before.
  EXPECT_FALSE(students[1].scored_sitting.has_value());
  // By the same sum 45 right would make 675 + 195 = 870; the score expected stops at 800.
  EXPECT_EQ(students[1].sections[0].score.scaled, 800);

  const ClassFigures figures = ComputeClassFigures(students);
  // ben has no record, so ann alone counts towards progress and each median is simply her own
  // score: 470 from the first run, 640 from the latest. TSWE was never started and has no median.
  EXPECT_EQ(figures.progress.students, 1);
  EXPECT_EQ(figures.progress.first[0]->median, 470);
  EXPECT_EQ(figures.progress.latest[0]->median, 640);
  EXPECT_FALSE(figures.progress.first[2].has_value());

  std::ostringstream terminal;
  WriteTerminalReport(terminal, students, figures, {});
  EXPECT_NE(terminal.str().find("* Time other than standard: ann (x1.5)."), std::string::npos)
      << terminal.str();
  // The star in ann's row refers to the note on time searched for above; the date is that of the
  // scored record, not of the later Learning Mode run.
  EXPECT_NE(terminal.str().find("ann          2026-12-08  60 *"), std::string::npos);
  std::ostringstream html;
  WriteHtmlPage(html, students, figures, 0, {});
  EXPECT_NE(html.str().find("T1B now answers questions 31, 32 otherwise, changed in Learning "
                            "Mode since."),
            std::string::npos);
  EXPECT_NE(html.str().find("<li>ann: x1.5</li>"), std::string::npos);
  // The spreadsheet dates the scores by the record too, not by T1B's last write.
  std::ostringstream csv;
  WriteCsv(csv, students);
  // The leading line break pins the match to the start of ann's row, and the 30,0 after the date
  // are Verbal right and wrong from the record. T1B's 32 would fail here.
  EXPECT_NE(csv.str().find("\r\nann," + ann.folder + ",2026-12-08 10:00,30,0,"), std::string::npos)
      << csv.str();
  // The whole row is matched so that the bold class, the time used, the furthest question and the
  // scores are seen to belong to the same run. TSWE shows "-" because it was not started.
  EXPECT_NE(html.str().find("<tr class=\"scored\"><td class=\"date\">2026-12-08 10:00</td><td>"
                            "Testing Mode</td><td>x1.5</td><td class=\"n\">58:07</td><td>"
                            "finished</td><td class=\"n\">60</td><td class=\"n\">640</td><td "
                            "class=\"n\">530</td><td class=\"n\">-</td></tr>"),
            std::string::npos)
      << html.str();
}

// cai practised in Learning Mode between two sittings, then was reset: T1B changed by the
// reset alone, not by the practice before the latest sitting. dee practised after hers.
TEST(SittingsChangeTest, WhatCameAfterTheLatestSittingIsNamedAsTheCauseOfTheChanges) {
  test_support::ClassFolders folders;
  const AnswersFixture sat = AnswersFixture().Mix(Section(0), 30, 0);
  // T1B is blank, as a reset leaves it, while the records below still hold the 30 answers.
  const std::string cai = folders.Add("cai", AnswersFixture());
  KeepSitting(
      cai, Record(engine::SittingKind::kTesting, "2026-12-01T10:00:00+01:00", sat, "standard", 45));
  KeepSitting(
      cai, Record(engine::SittingKind::kLearning, "2026-12-02T10:00:00+01:00", sat, "untimed", 45));
  // The last argument says that this run got no further than question 1, although the answers it
  // holds run to question 30. The check of FurthestQuestion below depends on that difference.
  KeepSitting(
      cai, Record(engine::SittingKind::kTesting, "2026-12-08T10:00:00+01:00", sat, "standard", 1));
  engine::SittingRecord erased =
      Record(engine::SittingKind::kErased, "2026-12-09T10:00:00+01:00", sat, "untimed", 0);
  // The ending is set by hand because the arguments of Record do not include it.
  erased.ending = engine::SittingEnding::kErased;
  KeepSitting(cai, erased);
  // T1B has one right answer more than the record, question 31, so exactly one change is to be
  // reported.
  const std::string dee = folders.Add("dee", AnswersFixture(sat).Mix(Section(0), 31, 0));
  KeepSitting(
      dee, Record(engine::SittingKind::kTesting, "2026-12-08T10:00:00+01:00", sat, "standard", 45));
  KeepSitting(
      dee, Record(engine::SittingKind::kLearning, "2026-12-09T10:00:00+01:00", sat, "untimed", 31));
  // eve was erased on the start screen right after her sitting: the record held the answers
  // erased, so no erased record was kept.
  const std::string eve = folders.Add("eve", AnswersFixture());
  KeepSitting(
      eve, Record(engine::SittingKind::kTesting, "2026-12-08T10:00:00+01:00", sat, "standard", 45));
  std::vector<StudentRecord> students;
  for (const char* name : {"cai", "dee", "eve"}) {
    students.push_back(ReadStudent({folders.PathOf(name), name, true}));
    ApplySittings(students.back(), false);
  }
  // All 30 answers of the scored record are missing from the blank T1B, so each of them counts as
  // a change.
  EXPECT_EQ(students[0].changed_in_t1b.size(), 30u);
  EXPECT_EQ(ChangedSinceText(students[0]), "by an erase or reset");
  EXPECT_EQ(ChangedSinceText(students[1]), "in Learning Mode");
  // eve has no record later than her sitting, so the cause has to be told from her blank T1B
  // alone.
  EXPECT_EQ(ChangedSinceText(students[2]), "by an erase or reset");
  // cai's latest sitting went on from T1B's 30 answers and showed question 1 alone before she
  // quit: she has reached question 30, not 1.
  EXPECT_EQ(students[0].FurthestQuestion(), 30);

  const ClassFigures figures = ComputeClassFigures(students);
  std::ostringstream terminal;
  WriteTerminalReport(terminal, students, figures, {});
  std::string text = terminal.str();
  // The terminal report breaks long lines, so line breaks become spaces before a sentence that may
  // run over several lines is searched for.
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(
      text.find("T1B differs from the record scored, questions changed: cai (30, by an "
                "erase or reset), dee (1, in Learning Mode), eve (30, by an erase or reset)."),
      std::string::npos)
      << text;
  std::ostringstream html;
  WriteHtmlPage(html, students, figures, 0, {});
  EXPECT_NE(html.str().find("otherwise, changed by an erase or reset since."), std::string::npos);
  // A blank T1B's time is a fresh copy's or an erase's, not that of answers given.
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = html.str().find(text); at != std::string::npos;
         at = html.str().find(text, at + 1))
      ++n;
    return n;
  };
  // cai and eve have a blank T1B and get this sentence; dee's holds answers, so hers is the single
  // "Answers written".
  EXPECT_EQ(count("T1B holds no answer now"), 2u);
  EXPECT_EQ(count("Answers written "), 1u);
  EXPECT_NE(html.str().find("questions changed: cai (30, by an erase or reset), dee (1, in "
                            "Learning Mode), eve (30, by an erase or reset)."),
            std::string::npos);
}

// A Testing Mode run only opened and left (or peeked at) records the answers it carried over,
// perhaps Learning Mode's: the report scores the latest run that gave answers, and says so.
TEST(SittingsChoiceTest, ATestingModeRunThatGaveNoAnswerIsNotTheSittingScored) {
  const AnswersFixture sat = AnswersFixture().Mix(Section(0), 30, 0);           // Verbal 640
  const AnswersFixture practised = AnswersFixture(sat).Mix(Section(0), 40, 0);  // Verbal 800
  // One record to keep for fay. The answers are held by reference, so they must be named fixtures
  // that outlive the table, such as sat and practised; a temporary would be gone before the loop
  // reads it.
  struct Kept {
    engine::SittingKind kind;
    const AnswersFixture& answers;
    std::optional<int> answers_given;  // none: a record from before the count was kept
  };
  const auto testing = engine::SittingKind::kTesting;
  const auto learning = engine::SittingKind::kLearning;
  const struct {
    const char* what;
    std::vector<Kept> records;
    // Index into records of the run that should be scored, or none when T1B itself is.
    std::optional<std::size_t> scored;
    int verbal_right;
    int progress_students;
    const char* source;  // in the student's page
  } cases[] = {
      {"a sitting, practice, then a run opened and left",
       {{testing, sat, 45}, {learning, practised, {}}, {testing, practised, 0}},
       0,
       30,
       1,
       "Scored on the latest Testing Mode record that gave answers, begun 2026-12-01 10:00 (time "
       "standard); 1 later Testing Mode run gave no answer and is not scored. T1B now answers "
       "questions 31, 32, 33, 34, 35, 36, 37, 38, 39, 40 otherwise, changed in Learning Mode "
       "since."},
      {"a record from before the count, then two runs that gave none",
       {{testing, sat, {}}, {testing, practised, 0}, {testing, practised, 0}},
       0,
       30,
       1,
       "record that gave answers, begun 2026-12-01 10:00 (time standard); 2 later Testing Mode "
       "runs gave no answer and are not scored."},
      {"only runs that gave none: the latest, as it holds",
       {{learning, practised, {}}, {testing, practised, 0}, {testing, practised, 0}},
       2,
       40,
       0,
       "Scored on the latest Testing Mode record, begun 2026-12-03 10:00 (time standard); no "
       "Testing Mode run gave an answer of its own, so these are the answers it carried over."},
      {"no Testing Mode record",
       {{learning, practised, {}}},
       std::nullopt,
       40,
       0,
       "Scored on T1B as the analysis programs show it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ClassFolders folders;
    // T1B holds the 40 practised answers in every case, so 30 right can only come from the record
    // of the sitting.
    const std::string fay = folders.Add("fay", practised);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const Kept& kept = c.records[i];
      // Record i begins on day i + 1, which keeps the records in the order listed and makes index
      // 2 the run of 2026-12-03. The single digit after the 0 limits a case to nine records.
      const std::string began = "2026-12-0" + std::to_string(i + 1) + "T10:00:00+01:00";
      engine::SittingRecord record =
          Record(kept.kind, began, kept.answers, kept.kind == testing ? "standard" : "untimed", 40);
      // Left empty, the count stands for a record that does not say whether the run gave answers;
      // the second case expects such a Testing Mode run to be scored like one that did.
      record.answers_given = kept.answers_given;
      KeepSitting(fay, record);
    }
    std::vector<StudentRecord> students{ReadStudent({folders.PathOf("fay"), "fay", true})};
    ApplySittings(students[0], false);
    const StudentRecord& student = students[0];
    ASSERT_EQ(student.sittings.size(), c.records.size());
    EXPECT_EQ(student.scored_sitting, c.scored);
    EXPECT_EQ(student.sections[0].score.right, c.verbal_right);
    const ClassFigures figures = ComputeClassFigures(students);
    // A single run that gave answers is enough for a student to count towards progress, where it
    // is both first and latest. Runs that only carried answers over count for nothing, even when
    // one of them is scored.
    EXPECT_EQ(figures.progress.students, c.progress_students);
    // The median is read only where a student counts, since it has no value otherwise. It stays at
    // the 640 of the real sitting although a later run holds 40 right.
    if (c.progress_students > 0) {
      EXPECT_EQ(figures.progress.latest[0]->median, 640);
    }
    std::ostringstream html;
    WriteHtmlPage(html, students, figures, 0, {});
    EXPECT_NE(html.str().find(c.source), std::string::npos) << html.str();
  }
}

// Asks for T1B's own answers, so Verbal has 32 right instead of the record's 30. The three records
// are still read and listed, but none is marked as scored; with no record to compare, no changes
// are named, and the time falls back to "standard" although ann's latest sitting had x1.5.
TEST_F(SittingsTest, CurrentScoresTheAnswersFileAsTheAnalysisShowsIt) {
  const std::vector<StudentRecord> students = Read(true);
  const StudentRecord& ann = students[0];
  EXPECT_FALSE(ann.scored_sitting.has_value());
  EXPECT_EQ(ann.sittings.size(), 3u);
  EXPECT_EQ(ann.sections[0].score.right, 32);
  EXPECT_TRUE(ann.changed_in_t1b.empty());
  EXPECT_EQ(TimeOfScores(ann), "standard");
  EXPECT_EQ(ann.FurthestQuestion(), 60);
}

}  // namespace
}  // namespace course_report
