#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sitting_record.h"

namespace engine {

// The records kept for one student: years of weekly sittings fit many times over. Past it the
// oldest Learning Mode records are removed; Testing Mode and erased records never are.
inline constexpr int kMaxKeptSittingRecords = 1000;

// The record code of an answer as an answers file holds it: "-", "P", "A" to "E" and an empty
// line as they are, "?" for anything else.
std::string RecordCode(std::string_view answer);

// A record of kind "erased" holding the answers an erase is about to remove.
SittingRecord ErasedRecord(const std::vector<std::string>& answers, std::time_t now);

// The folder results/ of a course folder, as the programs add records to it. results/ is made
// (mode 0700) when missing; one that is a symbolic link or not a folder is refused (error 64),
// one that belongs to another user too (error 70), and one that others may read is made
// private. Every record is written whole by the crash-safe writer under a name of its own.
class SittingRecordFolder {
 public:
  using Writer = std::function<void(const std::string& path, std::string_view text)>;

  // `write` stands in for the crash-safe writer in tests that inject faults.
  explicit SittingRecordFolder(std::string course_folder, Writer write = {});

  // Adds the record under a name no file has; then removes the oldest Learning Mode records
  // past kMaxKeptSittingRecords, and the temporary files of killed writes of records. Throws
  // ProgramError when the record could not be written.
  void Add(const SittingRecord& record);
  // Whether a record there already holds exactly these record codes.
  bool HoldsAnswers(const std::vector<std::string>& codes) const;

 private:
  std::string results_path() const;
  void PrepareResults() const;
  void DropOldestLearningRecords() const;

  std::string course_folder_;
  Writer write_;
};

// For an erase outside the programs (the launcher's reset): reads the answers of the answers
// file in the folder and keeps them in an erased record unless a record already holds them. An
// answers file that is missing, empty or holds no answer ("-" only) needs no record. Returns
// the failure, or empty.
std::string KeepAnswersBeforeErase(const std::string& course_folder,
                                   const std::string& answers_file);

}  // namespace engine
