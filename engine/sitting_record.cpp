#include "engine/sitting_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "program/descriptor.h"
#include "program/whole_file_writer.h"

namespace engine {

using program::Descriptor;
namespace {

constexpr std::array<std::string_view, 3> kKindTexts = {"testing", "learning", "erased"};
constexpr std::array<std::string_view, 7> kEndingTexts = {
    "finished", "time-up", "quit", "hang-up", "signal", "save-failed", "erased"};
constexpr std::string_view kTableHeader = "question,answer,tries,right";
// Larger than any limit or count a run can have, small enough to add without overflow.
constexpr int kMaxNumber = 100000000;

std::string OptionalNumber(const std::optional<int>& number) {
  return number ? std::to_string(*number) : std::string();
}

template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& texts,
                                   std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (texts[i] == text) return i;
  }
  return std::nullopt;
}

bool Digits(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int DigitsValue(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// A number of decimal digits, no sign, no leading zero, at most kMaxNumber.
std::optional<int> ParseNumber(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0') ||
      !Digits(text, 0, text.size())) {
    return std::nullopt;
  }
  const int value = DigitsValue(text, 0, text.size());
  if (value > kMaxNumber) return std::nullopt;
  return value;
}

bool ParseOptionalNumber(std::string_view text, std::optional<int>& out) {
  if (text.empty()) {
    out.reset();
    return true;
  }
  out = ParseNumber(text);
  return out.has_value();
}

// "standard", "untimed", or "x" and a factor from 1 to 4 with at most two decimals.
bool IsTimeText(std::string_view text) {
  if (text == "standard" || text == "untimed") return true;
  if (text.size() < 2 || text[0] != 'x') return false;
  const std::string_view factor = text.substr(1);
  const std::size_t point = factor.find('.');
  const std::string_view whole = factor.substr(0, point);
  if (whole.size() != 1 || whole[0] < '1' || whole[0] > '4') return false;
  if (point == std::string_view::npos) return true;
  const std::string_view decimals = factor.substr(point + 1);
  if (decimals.empty() || decimals.size() > 2 ||
      decimals.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  return whole[0] != '4' || decimals.find_first_not_of('0') == std::string_view::npos;
}

bool IsAnswerCode(std::string_view code) {
  if (code.empty() || code == "-" || code == "P" || code == "?") return true;
  return code.size() == 1 && code[0] >= 'A' && code[0] <= 'E';
}

// The fields of a line split at commas.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

bool Refuse(std::string* reason, int line, const std::string& why) {
  if (reason != nullptr) *reason = (line > 0 ? "line " + std::to_string(line) + ": " : "") + why;
  return false;
}

// Fills `record` from the text; false with the reason on the first fault.
bool Parse(std::string_view text, SittingRecord& record, std::string* reason) {
  if (text.size() > kMaxSittingRecordBytes) return Refuse(reason, 0, "longer than a record can be");
  if (text.empty() || text.back() != '\n') return Refuse(reason, 0, "does not end with a line end");
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte >= 0x7f)
      return Refuse(reason, 0, "holds a byte other than printable ASCII and line ends");
  }

  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines[0] != "record," + std::to_string(kSittingRecordVersion))
    return Refuse(reason, 1,
                  "not a sitting record of version " + std::to_string(kSittingRecordVersion));

  enum Field { kKind, kBegan, kEnded, kEnding, kTime, kLimit, kUsed, kFurthest, kFieldCount };
  // In the order a record gives them.
  constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
      "kind", "began", "ended", "ending", "time", "limit_seconds", "seconds_used", "furthest"};
  std::array<bool, kFieldCount> seen{};
  bool time_note_seen = false;
  bool answers_given_seen = false;
  std::size_t at = 1;
  for (; at < lines.size() && lines[at] != kTableHeader; ++at) {
    const int number = static_cast<int>(at) + 1;
    const std::string_view line = lines[at];
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma == 0)
      return Refuse(reason, number, "not a name and a value");
    const std::string_view name = line.substr(0, comma);
    const std::string_view value = line.substr(comma + 1);
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos)
      return Refuse(reason, number, "a name other than lower-case letters, digits and '_'");
    if (name == "time_note") {  // the one field a record may leave out
      if (time_note_seen) return Refuse(reason, number, "time_note given twice");
      time_note_seen = true;
      record.time_note = std::string(value);
      // A note holds no comma (its writer makes each a semicolon, for spreadsheets).
      std::replace(record.time_note.begin(), record.time_note.end(), ',', ';');
      continue;
    }
    if (name == "answers_given") {  // left out by the records from before it was kept
      if (answers_given_seen) return Refuse(reason, number, "answers_given given twice");
      answers_given_seen = true;
      record.answers_given = ParseNumber(value);
      if (!record.answers_given) return Refuse(reason, number, "not a valid answers_given");
      continue;
    }
    const auto known = IndexOf(kFieldNames, name);
    if (!known) continue;  // a field of a later record version
    const Field field = static_cast<Field>(*known);
    const std::string field_name(name);
    if (seen[field]) return Refuse(reason, number, field_name + " given twice");
    seen[field] = true;
    bool good = true;
    switch (field) {
      case kKind:
        if (const auto kind = IndexOf(kKindTexts, value)) {
          record.kind = static_cast<SittingKind>(*kind);
        } else {
          good = false;
        }
        break;
      case kBegan:
      case kEnded:
        good = ParseRecordTime(value).has_value();
        (field == kBegan ? record.began : record.ended) = std::string(value);
        break;
      case kEnding:
        if (const auto ending = IndexOf(kEndingTexts, value)) {
          record.ending = static_cast<SittingEnding>(*ending);
        } else {
          good = false;
        }
        break;
      case kTime:
        good = IsTimeText(value);
        record.time = std::string(value);
        break;
      case kLimit:
        good = ParseOptionalNumber(value, record.limit_seconds);
        break;
      case kUsed:
        good = ParseOptionalNumber(value, record.seconds_used);
        break;
      case kFurthest: {
        const auto furthest = ParseNumber(value);
        good = furthest.has_value();
        record.furthest = furthest.value_or(0);
        break;
      }
      case kFieldCount:
        break;
    }
    if (!good) return Refuse(reason, number, "not a valid " + field_name);
  }
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (!seen[field])
      return Refuse(reason, 0, "no " + std::string(kFieldNames[field]) + " before the table");
  }
  if (at == lines.size()) return Refuse(reason, 0, "no question table");
  if ((record.kind == SittingKind::kErased) != (record.ending == SittingEnding::kErased))
    return Refuse(reason, 0, "kind and ending disagree about an erase");

  const bool learning = record.kind == SittingKind::kLearning;
  for (++at; at < lines.size(); ++at) {
    const int number = static_cast<int>(at) + 1;
    const std::vector<std::string_view> fields = Split(lines[at]);
    if (fields.size() != 4) return Refuse(reason, number, "not four fields");
    const int question = static_cast<int>(record.answers.size()) + 1;
    if (question > kMaxSittingRecordQuestions)
      return Refuse(reason, number, "more questions than a record can hold");
    if (ParseNumber(fields[0]) != question)
      return Refuse(reason, number, "not question " + std::to_string(question));
    if (!IsAnswerCode(fields[1])) return Refuse(reason, number, "not a valid answer");
    SittingAnswer answer{std::string(fields[1]), std::nullopt, std::nullopt};
    if (!ParseOptionalNumber(fields[2], answer.tries) || (answer.tries && !learning))
      return Refuse(reason, number, "not a valid number of tries");
    if (fields[3] == "y" || fields[3] == "n") {
      answer.right = fields[3] == "y";
    } else if (!fields[3].empty()) {
      return Refuse(reason, number, "right is neither y, n nor empty");
    }
    if (answer.right && !learning) return Refuse(reason, number, "right outside Learning Mode");
    record.answers.push_back(std::move(answer));
  }
  if (record.answers.empty()) return Refuse(reason, 0, "no question in the table");
  if (record.furthest > static_cast<int>(record.answers.size()))
    return Refuse(reason, 0, "furthest beyond the last question");
  return true;
}

std::string ErrorText(int errno_value) {
  return std::strerror(errno_value);
}

// Whether the name is a temporary file the whole-file writer makes for a record.
bool IsWritersTemporary(std::string_view name) {
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t tilde = name.rfind('~');
  return tilde != std::string_view::npos && tilde > 1 &&
         program::IsTemporaryFileOf(name, name.substr(1, tilde - 1)) &&
         KindOfRecordFileName(name.substr(1, tilde - 1)).has_value();
}

// The text of a regular file in the folder, read whole, or the reason it is not read.
// Only a file of the course folder's owner is the student's record: in a privileged reader, a
// file that someone else put there (or linked in by a hard link) is not read.
bool ReadRecordFile(int folder_fd, const std::string& name, uid_t owner, std::string& text,
                    std::string& reason) {
  struct stat info;
  if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    reason = ErrorText(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    reason = "a symbolic link, not followed";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  Descriptor fd(
      ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    reason = errno == ELOOP ? "a symbolic link, not followed" : ErrorText(errno);
    return false;
  }
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return false;
  }
  if (info.st_uid != owner) {
    reason = "owned by another user than the course folder";
    return false;
  }
  text.clear();
  char buffer[8192];
  while (text.size() <= kMaxSittingRecordBytes) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = ErrorText(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  reason = "longer than a record can be";
  return false;
}

}  // namespace

std::string_view KindText(SittingKind kind) {
  return kKindTexts.at(static_cast<std::size_t>(kind));
}

std::string_view EndingText(SittingEnding ending) {
  return kEndingTexts.at(static_cast<std::size_t>(ending));
}

bool GaveAnswers(const SittingRecord& record) {
  switch (record.kind) {
    case SittingKind::kTesting:
      return record.answers_given.value_or(1) > 0;
    case SittingKind::kLearning:
      return std::any_of(record.answers.begin(), record.answers.end(),
                         [](const SittingAnswer& a) { return a.tries.value_or(0) > 0; });
    case SittingKind::kErased:
      break;
  }
  return false;
}

std::string FormatSittingRecord(const SittingRecord& r) {
  std::string text = "record," + std::to_string(kSittingRecordVersion) + "\n";
  text += "kind," + std::string(KindText(r.kind)) + "\n";
  text += "began," + r.began + "\n";
  text += "ended," + r.ended + "\n";
  text += "ending," + std::string(EndingText(r.ending)) + "\n";
  text += "time," + r.time + "\n";
  text += "limit_seconds," + OptionalNumber(r.limit_seconds) + "\n";
  text += "seconds_used," + OptionalNumber(r.seconds_used) + "\n";
  text += "furthest," + std::to_string(r.furthest) + "\n";
  if (!r.time_note.empty()) {
    // A comma would split the note into two cells where a spreadsheet opens the record.
    std::string note = r.time_note;
    std::replace(note.begin(), note.end(), ',', ';');
    text += "time_note," + note + "\n";
  }
  if (r.answers_given) text += "answers_given," + std::to_string(*r.answers_given) + "\n";
  text += std::string(kTableHeader) + "\n";
  for (std::size_t i = 0; i < r.answers.size(); ++i) {
    const SittingAnswer& a = r.answers[i];
    text += std::to_string(i + 1) + "," + a.code + "," + OptionalNumber(a.tries) + ",";
    if (a.right) text += *a.right ? "y" : "n";
    text += "\n";
  }
  return text;
}

std::optional<SittingRecord> ParseSittingRecord(std::string_view text, std::string* reason) {
  SittingRecord record;
  if (!Parse(text, record, reason)) return std::nullopt;
  return record;
}

std::string RecordTimeText(std::time_t when) {
  struct tm local;
  if (::localtime_r(&when, &local) == nullptr) return "";
  char digits[32];
  if (std::strftime(digits, sizeof digits, "%Y-%m-%dT%H:%M:%S", &local) == 0) return "";
  const long offset = local.tm_gmtoff;
  const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (24 * 60));
  char zone[32];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                minutes % 60);
  return std::string(digits) + zone;
}

std::optional<std::time_t> ParseRecordTime(std::string_view t) {
  // 2026-12-25T15:42:01+01:00
  if (t.size() != 25 || !Digits(t, 0, 4) || t[4] != '-' || !Digits(t, 5, 2) || t[7] != '-' ||
      !Digits(t, 8, 2) || t[10] != 'T' || !Digits(t, 11, 2) || t[13] != ':' || !Digits(t, 14, 2) ||
      t[16] != ':' || !Digits(t, 17, 2) || (t[19] != '+' && t[19] != '-') || !Digits(t, 20, 2) ||
      t[22] != ':' || !Digits(t, 23, 2)) {
    return std::nullopt;
  }
  struct tm fields {};
  fields.tm_year = DigitsValue(t, 0, 4) - 1900;
  fields.tm_mon = DigitsValue(t, 5, 2) - 1;
  fields.tm_mday = DigitsValue(t, 8, 2);
  fields.tm_hour = DigitsValue(t, 11, 2);
  fields.tm_min = DigitsValue(t, 14, 2);
  fields.tm_sec = DigitsValue(t, 17, 2);
  const int zone_hours = DigitsValue(t, 20, 2);
  const int zone_minutes = DigitsValue(t, 23, 2);
  if (fields.tm_mon > 11 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 ||
      fields.tm_min > 59 || fields.tm_sec > 60 || zone_hours > 14 || zone_minutes > 59) {
    return std::nullopt;
  }
  struct tm normal = fields;
  const std::time_t utc = ::timegm(&normal);
  // A day the month does not have (February 30) comes back as another date.
  if (normal.tm_mday != fields.tm_mday || normal.tm_mon != fields.tm_mon) return std::nullopt;
  const long offset = (zone_hours * 60L + zone_minutes) * 60L * (t[19] == '-' ? -1 : 1);
  return utc - offset;
}

std::string SittingRecordFileName(const SittingRecord& record, int clash) {
  std::string digits;
  for (const char c : record.began.substr(0, 19)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.resize(14, '0');
  std::string name =
      digits.substr(0, 8) + "-" + digits.substr(8) + "-" + std::string(KindText(record.kind));
  if (clash > 1) name += "-" + std::to_string(clash);
  return name + ".csv";
}

std::optional<SittingKind> KindOfRecordFileName(std::string_view name) {
  // 20261225-154201-testing.csv, or with a clash number: 20261225-154201-testing-2.csv
  constexpr std::string_view kExtension = ".csv";
  if (name.size() < 16 + kExtension.size() || !Digits(name, 0, 8) || name[8] != '-' ||
      !Digits(name, 9, 6) || name[15] != '-' ||
      name.substr(name.size() - kExtension.size()) != kExtension) {
    return std::nullopt;
  }
  std::string_view rest = name.substr(16, name.size() - 16 - kExtension.size());
  for (std::size_t k = 0; k < kKindTexts.size(); ++k) {
    const std::string_view kind = kKindTexts[k];
    if (rest.substr(0, kind.size()) != kind) continue;
    const std::string_view clash = rest.substr(kind.size());
    if (clash.empty()) return static_cast<SittingKind>(k);
    if (clash[0] == '-') {
      const auto number = ParseNumber(clash.substr(1));
      if (number && *number >= 2) return static_cast<SittingKind>(k);
    }
  }
  return std::nullopt;
}

SittingRecordListing ReadSittingRecords(int course_folder_fd) {
  SittingRecordListing listing;
  Descriptor folder(::openat(course_folder_fd, kResultsFolder,
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (folder.get() < 0) {
    const int error = errno;
    if (error == ENOENT) return listing;
    struct stat info;
    if (::fstatat(course_folder_fd, kResultsFolder, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      listing.folder_problem = S_ISLNK(info.st_mode)    ? "a symbolic link, not followed"
                               : !S_ISDIR(info.st_mode) ? "not a folder"
                                                        : ErrorText(error);
    } else {
      listing.folder_problem = ErrorText(error);
    }
    return listing;
  }
  struct stat course_info;
  struct stat results_info;
  if (::fstat(course_folder_fd, &course_info) != 0 || ::fstat(folder.get(), &results_info) != 0) {
    listing.folder_problem = ErrorText(errno);
    return listing;
  }
  if (results_info.st_uid != course_info.st_uid) {
    listing.folder_problem = "owned by another user than the course folder";
    return listing;
  }
  const int listed_fd = ::dup(folder.get());
  DIR* names = listed_fd < 0 ? nullptr : ::fdopendir(listed_fd);
  if (names == nullptr) {
    if (listed_fd >= 0) ::close(listed_fd);
    listing.folder_problem = ErrorText(errno);
    return listing;
  }
  listing.folder_found = true;
  std::vector<std::string> entries;
  bool too_many = false;
  while (const dirent* entry = ::readdir(names)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || IsWritersTemporary(name)) continue;
    if (static_cast<int>(entries.size()) == kMaxSittingRecordFiles) {
      too_many = true;
      break;
    }
    entries.emplace_back(name);
  }
  ::closedir(names);
  // Without the extension, so that a clash number sorts after the name without one.
  const auto stem = [](std::string_view name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".csv"
               ? name.substr(0, name.size() - 4)
               : name;
  };
  std::sort(entries.begin(), entries.end(),
            [&](const std::string& a, const std::string& b) { return stem(a) < stem(b); });
  if (too_many) {
    listing.problems.push_back(
        {"", "more than " + std::to_string(kMaxSittingRecordFiles) + " names; the rest not read"});
  }

  std::string text;
  for (const std::string& name : entries) {
    const std::optional<SittingKind> kind = KindOfRecordFileName(name);
    if (!kind) {
      listing.problems.push_back({VisibleText(name), "not the name of a record"});
      continue;
    }
    std::string reason;
    if (!ReadRecordFile(folder.get(), name, course_info.st_uid, text, reason)) {
      listing.problems.push_back({name, reason});
      continue;
    }
    std::optional<SittingRecord> record = ParseSittingRecord(text, &reason);
    if (!record) {
      listing.problems.push_back({name, reason});
    } else if (record->kind != *kind) {
      listing.problems.push_back({name, "the kind in the name is not the record's"});
    } else {
      listing.records.push_back({name, std::move(*record)});
    }
  }
  // Names sort by local time, which a change of the clocks leaves out of order: the moments
  // decide, and within one second the kind (a program run's Testing Mode comes before its
  // Learning Mode).
  const auto moments = [](const SittingRecordFile& file) {
    return std::make_tuple(ParseRecordTime(file.record.began), ParseRecordTime(file.record.ended),
                           file.record.kind);
  };
  std::stable_sort(listing.records.begin(), listing.records.end(),
                   [&](const SittingRecordFile& a, const SittingRecordFile& b) {
                     return moments(a) < moments(b);
                   });
  return listing;
}

SittingRecordListing ReadSittingRecords(const std::string& course_folder) {
  Descriptor folder(::open(course_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  if (folder.get() < 0) {
    SittingRecordListing listing;
    listing.folder_problem = "the course folder: " + ErrorText(errno);
    return listing;
  }
  return ReadSittingRecords(folder.get());
}

std::string VisibleText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace engine
