#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A dated record of one sitting: one run of the question loop, or the answers an erase removed.
// Records are kept as small text files in the folder `results/` of the student's course folder,
// one `name,value` pair a line, then a table of the questions (README, "What is kept where").

inline constexpr int kSittingRecordVersion = 1;
inline constexpr char kResultsFolder[] = "results";
// A record is far smaller than this (about 1.5 kB for 100 questions); the readers refuse more.
inline constexpr std::size_t kMaxSittingRecordBytes = 64 * 1024;
inline constexpr int kMaxSittingRecordQuestions = 1000;
// The readers list at most this many names of a results folder and report the rest.
inline constexpr int kMaxSittingRecordFiles = 20000;

enum class SittingKind { kTesting, kLearning, kErased };
enum class SittingEnding { kFinished, kTimeUp, kQuit, kHangUp, kSignal, kSaveFailed, kErased };

// The text the record and its file name use for the kind and the ending.
std::string_view KindText(SittingKind kind);
std::string_view EndingText(SittingEnding ending);

struct SittingAnswer {
  // "-" not answered, "P" passed, "A" to "E"; also "" (an empty line of the answers file) and
  // "?" (a line that held none of these), which only an answers file written by hand can give.
  std::string code;
  std::optional<int> tries;   // Learning Mode: the tries on the question in this run
  std::optional<bool> right;  // Learning Mode: whether the question ended right
  bool operator==(const SittingAnswer&) const = default;
};

struct SittingRecord {
  SittingKind kind = SittingKind::kTesting;
  std::string began;  // local time with its offset: 2026-12-25T15:42:01+01:00
  std::string ended;
  SittingEnding ending = SittingEnding::kFinished;
  // "standard", "untimed", or the factor of an extended time, "x1" to "x4" ("x1.5").
  std::string time = "standard";
  std::optional<int> limit_seconds;  // the run's time limit; none in Learning Mode or untimed
  std::optional<int> seconds_used;   // Testing Mode: the test seconds used
  int furthest = 0;                  // the furthest question reached; 0 where none
  // A run's: one line on why the school's grants of extended time did not all count ("... is
  // ignored"), written only where there is one; printable ASCII.
  std::string time_note;
  // Testing Mode: how many answers the run itself took (its record's answers also hold those
  // carried over from the answers file); none in a record from before it was kept, and in the
  // other kinds (a Learning Mode record's tries show it).
  std::optional<int> answers_given;
  std::vector<SittingAnswer> answers;  // answers[i] is question i + 1
  bool operator==(const SittingRecord&) const = default;
};

// The record's text, as it is written to its file.
std::string FormatSittingRecord(const SittingRecord& record);

// The record a text holds, or nothing, with the reason in `reason` where it is given. Refused:
// a first line other than `record,1`, any malformed line, a field missing or given twice, a
// question table out of order. Header names it does not know are passed over. A reason never
// quotes the text itself, only line numbers and field names.
std::optional<SittingRecord> ParseSittingRecord(std::string_view text,
                                                std::string* reason = nullptr);

// Whether the run took an answer of its own: a Testing Mode record without `answers_given`,
// from before it was kept, counts as one that did; a Learning Mode record by its tries; an
// erase never does.
bool GaveAnswers(const SittingRecord& record);

// The local time in the form the records use; nothing where the clock cannot be read as one.
std::string RecordTimeText(std::time_t when);
// The time a record's text gives, as a moment; nothing for a malformed text.
std::optional<std::time_t> ParseRecordTime(std::string_view text);

// The file name a record gets before any clash number: "20261225-154201-testing.csv" from the
// local time the sitting began (the digits of `began`) and its kind.
std::string SittingRecordFileName(const SittingRecord& record, int clash = 1);
// Whether a name is one a record can have; gives its kind where it is.
std::optional<SittingKind> KindOfRecordFileName(std::string_view name);

struct SittingRecordFile {
  std::string name;  // the file's name in results/, safe to show (letters, digits, '-', '.')
  SittingRecord record;
};

struct SittingRecordProblem {
  std::string name;    // the name in results/, control bytes and other bytes shown as \xNN
  std::string reason;  // "not a regular file", "line 7: ..."
};

struct SittingRecordListing {
  bool folder_found = false;  // results/ is there and is a folder
  // Set when results/ is there but cannot be read as a folder: "a symbolic link", "not a
  // folder", or the system's error text.
  std::string folder_problem;
  // Oldest first: by the moment each began, then ended, then kind (the names sort by local
  // time, which a change of the clocks puts out of order).
  std::vector<SittingRecordFile> records;
  std::vector<SittingRecordProblem> problems;  // every other name, except the writer's
                                               // temporary files
};

// Reads the records of the course folder open as `course_folder_fd` (O_RDONLY | O_DIRECTORY):
// results/ and every file in it are opened relative to it with O_NOFOLLOW, only regular files
// are read, and each read stops at kMaxSittingRecordBytes. Nothing is written or changed, so a
// privileged caller may use it on a folder it has checked.
SittingRecordListing ReadSittingRecords(int course_folder_fd);
// The same for a folder named by path; a course folder that cannot be opened is a folder
// problem.
SittingRecordListing ReadSittingRecords(const std::string& course_folder);

// Bytes outside printable ASCII shown as \xNN, a backslash as "\\".
std::string VisibleText(std::string_view text);

}  // namespace engine
