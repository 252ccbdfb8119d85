/*
 * Keeps sitting records as files in a course folder's results folder, and saves a student's
 * answers there before an erase. Adding a record first makes or checks the folder, then finds a
 * free name, writes the file and last trims old Learning Mode records. The step before an erase
 * reads the answers file, reduces it to codes and adds a record only if no readable one holds the
 * same codes. Failures travel as ProgramError up to that step, which turns them into text.
 */
#include "engine/sitting_record_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "program/block_reader.h"
#include "program/file_kind.h"
#include "program/program_error.h"
#include "program/whole_file_writer.h"

namespace engine {
namespace {

[[noreturn]] void Raise(int errno_value) {
  throw program::ProgramError{program::error::FromErrno(errno_value)};
}

// The names of records in the folder, in name (time) order; and the records that killed writes
// left temporary files of.
std::vector<std::string> RecordNames(const std::string& folder, std::vector<std::string>* left) {
  // A folder that cannot be opened gives an empty list, not an error.
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (KindOfRecordFileName(name)) {
      names.emplace_back(name);
    } else if (left != nullptr && name.size() > 1 && name[0] == '.') {
      // A leftover is named by a dot, the record's name, a tilde and a suffix: in
      // ".20261225-154201-testing.csv~x" the tilde is at 28, so the 27 characters from 1 are the
      // record's name.
      const std::size_t tilde = name.rfind('~');
      if (tilde == std::string_view::npos) continue;
      const std::string_view of = name.substr(1, tilde - 1);
      if (KindOfRecordFileName(of) && program::IsTemporaryFileOf(name, of)) left->emplace_back(of);
    }
  }
  ::closedir(listing);
  // readdir promises no order, and the trimming relies on the oldest names coming first.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Stored and compared codes both come from here, so they can match. "F" or "AB" becomes "?", while
// an empty answer stays empty.
std::string RecordCode(std::string_view answer) {
  if (answer.empty() || answer == "-" || answer == "P") return std::string(answer);
  if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'E') return std::string(answer);
  return "?";
}

SittingRecord ErasedRecord(const std::vector<std::string>& answers, std::time_t now) {
  SittingRecord record;
  record.kind = SittingKind::kErased;
  record.began = record.ended = RecordTimeText(now);
  record.ending = SittingEnding::kErased;
  record.time = "untimed";
  for (const std::string& answer : answers)
    record.answers.push_back({RecordCode(answer), std::nullopt, std::nullopt});
  return record;
}

SittingRecordFolder::SittingRecordFolder(std::string course_folder, Writer write)
    : course_folder_(std::move(course_folder)), write_(std::move(write)) {
  if (!write_) write_ = program::WriteWholeFile;
}

std::string SittingRecordFolder::results_path() const {
  // Without the "." an empty course folder would give "/results", at the root of the file system.
  return (course_folder_.empty() ? std::string(".") : course_folder_) + "/" + kResultsFolder;
}

void SittingRecordFolder::PrepareResults() const {
  const std::string path = results_path();
  struct stat info;
  // lstat does not follow a link, so a symbolic link named results fails the folder test below.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) Raise(errno);
    // EEXIST means another process made the name in between; the second lstat then judges what is
    // there.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) Raise(errno);
    if (::lstat(path.c_str(), &info) != 0) Raise(errno);
  }
  if (!S_ISDIR(info.st_mode)) throw program::ProgramError{program::error::kBadName};
  if (info.st_uid != ::geteuid()) throw program::ProgramError{program::error::kNotPermitted};
  // Group and others lose all access: 0755 & 077 is 055, so the mode is reset, while 0700 gives 0
  // and is left alone.
  if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) Raise(errno);
}

void SittingRecordFolder::Add(const SittingRecord& record) {
  PrepareResults();
  const std::string folder = results_path() + "/";
  // A name that anything holds already (a record of the same second, or what a hand planted
  // there) is passed over: a record never replaces a file, nor goes through a link.
  for (int clash = 1;; ++clash) {
    const std::string path = folder + SittingRecordFileName(record, clash);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) continue;
    // Only ENOENT shows that the name is free; any other error would recur for each clash number.
    if (errno != ENOENT) Raise(errno);
    write_(path, FormatSittingRecord(record));
    break;
  }
  // Runs after the write, so the new record counts towards the limit and a write that throws drops
  // nothing.
  DropOldestLearningRecords();
}

void SittingRecordFolder::DropOldestLearningRecords() const {
  const std::string folder = results_path() + "/";
  std::vector<std::string> left;
  const std::vector<std::string> names = RecordNames(folder, &left);
  // A write of a record's name happens once: what a killed one left is removed here.
  for (const std::string& name : left) program::RemoveLeftoversOf(folder, name);
  // Records of every kind count, but only Learning Mode ones are removed, so the folder can stay
  // above the limit. The signed type lets the difference go below zero.
  auto surplus = static_cast<long>(names.size()) - kMaxKeptSittingRecords;
  for (const std::string& name : names) {
    if (surplus <= 0) break;
    if (KindOfRecordFileName(name) != SittingKind::kLearning) continue;
    struct stat info;
    const std::string path = folder + name;
    // Only a removal that worked lowers the surplus; otherwise the next newer record is tried.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
      --surplus;
  }
}

bool SittingRecordFolder::HoldsAnswers(const std::vector<std::string>& codes) const {
  const SittingRecordListing listing =
      ReadSittingRecords(course_folder_.empty() ? "." : course_folder_);
  return std::any_of(
      listing.records.begin(), listing.records.end(), [&](const SittingRecordFile& file) {
        const auto& answers = file.record.answers;
        // With both ends given, lists of different lengths are unequal. Tries and right marks are
        // not compared.
        return std::equal(
            answers.begin(), answers.end(), codes.begin(), codes.end(),
            [](const SittingAnswer& a, const std::string& code) { return a.code == code; });
      });
}

// Returns an empty text when the answers are kept or there is nothing to keep, otherwise the
// reason for the failure.
std::string KeepAnswersBeforeErase(const std::string& course_folder,
                                   const std::string& answers_file) {
  const std::string path = course_folder + "/" + answers_file;
  std::vector<std::string> answers;
  try {
    const int fd = program::OpenPlainFileForReading(path);
    if (fd < 0) {
      if (errno == ENOENT) return {};
      return path + ": " + std::strerror(errno);
    }
    program::BlockReader reader(fd);
    while (static_cast<int>(answers.size()) < kMaxSittingRecordQuestions && !reader.AtEnd())
      answers.push_back(reader.ReadItem());
  } catch (const program::ProgramError& e) {
    return path + ": cannot be read (error " + std::to_string(e.number) + ")";
  }
  std::vector<std::string> codes;
  for (const std::string& answer : answers) codes.push_back(RecordCode(answer));
  // Also true for an empty file. An empty line or "?" counts as something to keep.
  if (std::all_of(codes.begin(), codes.end(), [](const std::string& c) { return c == "-"; }))
    return {};  // nothing answered, nothing to keep
  try {
    SittingRecordFolder folder(course_folder);
    // If a Testing Mode record already holds A, -, C and the file says the same, no second record
    // is added.
    if (!folder.HoldsAnswers(codes)) folder.Add(ErasedRecord(answers, std::time(nullptr)));
  } catch (const program::ProgramError& e) {
    return "cannot keep the answers in " + course_folder + "/" + kResultsFolder + " (error " +
           std::to_string(e.number) + ")";
  }
  return {};
}

}  // namespace engine
