#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "program/descriptor.h"

namespace program {

// Gives the file at `path` the text, whole. Where the name is a symbolic link, the file it
// names is the one written. Throws ProgramError when it fails; the file then holds its old
// text, except in the in-place case below, which is reported all the same.
//
// The file is replaced crash-safe: the text goes to a new temporary file beside it (created
// exclusively under an unpredictable name, never through a link), which gets the file's owner,
// group and mode, is flushed to disk and renamed over it; then the folder is flushed too.
// Where that cannot keep what the file is, the file is written in place instead (the whole text
// at once, then flushed): when it has other hard links, when its owner or group cannot be given
// to a new file, and when the folder refuses new files but the file itself may be written.
// A file the process may not write is refused (error 70) and left as it is. Temporary files
// that an earlier write left behind (killed halfway, say) are removed. A file that did not exist
// gets mode 0666 less the umask.
void WriteWholeFile(const std::string& path, std::string_view text);
// The same for a privileged writer naming a file where others may lay names (a teacher's report
// in /tmp): follows only a link of its own or of root's, refuses (error 70) a file that belongs
// to someone else or has other names, as found on the opened file so that nothing laid there
// after a check can change it, and gives a file that did not exist `new_file_mode` less the
// umask.
void WriteOwnWholeFile(const std::string& path, std::string_view text, mode_t new_file_mode);

// What a privileged writer asks of the file, as WriteOwnWholeFile does.
struct OwnFileOnly {
  mode_t new_file_mode;
};

// The same replacement for a text made in parts, which need never be held whole: the checks
// are made and the temporary file created when the writer is made (throwing ProgramError as
// WriteWholeFile would), each Append adds to it, and Commit flushes it and renames it over the
// file. A writer let go without Commit, or one whose Append or Commit failed, removes its
// temporary file and leaves the file as it was. Where the file has to be written in place, the
// parts are kept until Commit and written then, whole, so that the file is touched only by a
// write that is finished.
class WholeFileWriter {
 public:
  // As WriteWholeFile.
  explicit WholeFileWriter(const std::string& path);
  // As WriteOwnWholeFile.
  WholeFileWriter(const std::string& path, OwnFileOnly own);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  void Append(std::string_view text);
  void Commit();

 private:
  void Open(const std::string& path, mode_t new_file_mode, bool own_only);
  void Abandon();

  std::string folder_;  // empty or ending in '/'
  std::string name_;
  std::string target_;            // the file replaced, its links resolved
  std::string temporary_;         // the new file, while it is there
  Descriptor existing_;           // the old file, open for writing
  Descriptor fresh_;              // the temporary file
  off_t written_ = 0;             // bytes given to the temporary file
  bool in_place_ = false;         // written in place at Commit, from `kept_`
  bool remove_leftovers_ = true;  // after an in-place write: the folder takes removals
  std::string kept_;
  bool done_ = false;  // committed or failed: nothing more is written
};

// Removes the temporary files that earlier writes of the file at `path` left behind, as a write
// of it does, for a caller that finds the file up to date and so writes nothing.
void RemoveLeftoversOf(const std::string& path);

// Whether a name in a folder is one of the temporary files of a write of `name`: a dot, the
// name, a tilde and letters or digits.
bool IsTemporaryFileOf(std::string_view entry, std::string_view name);

// Removes the temporary files that killed writes of `name` left in the folder (`folder` empty
// or ending in '/'), as a write of that name does: for a writer of ever new names.
void RemoveLeftoversOf(const std::string& folder, std::string_view name);

}  // namespace program
