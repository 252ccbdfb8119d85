#pragma once

#include <sys/types.h>

#include <string>

namespace program {

// Whether a user may trust a folder with their files: neither the folder nor any folder above
// it may let anyone else change what the folder holds. Checked from the folder up to the user's
// home folder when it lies below it, else up to the root, on the folder's real path (links
// resolved); each must belong to the user or to root and be writable by its owner alone. The one
// exception is a folder above (never the folder itself) with the sticky bit, such as /tmp:
// nobody else may remove or rename the entry below it that leads to the folder, since that entry
// is the user's or root's. A few lstat calls.
struct FolderTrust {
  bool trusted = false;
  std::string real_path;  // the folder's real path (empty when it cannot be resolved)
  // When not trusted: what is wrong and how to mend it, naming the folder at fault, for a
  // person to read; it starts in lower case and has no final full stop.
  std::string problem;
};

// `home`: where the check stops; an empty or relative one counts as none (the check goes up to
// the root).
FolderTrust CheckFolderTrust(const std::string& folder, uid_t user, const std::string& home);

// The same check for a folder that a course folder not yet made will lie in: `folder` and every
// folder above it count as folders above `course_folder`, which problems name (a sticky
// `folder` such as /tmp is as good as a sticky folder further up).
FolderTrust CheckFolderTrustAbove(const std::string& folder, const std::string& course_folder,
                                  uid_t user, const std::string& home);

// The home folder to stop at for the running user: $HOME when absolute, else the account's.
std::string HomeOfUser();

}  // namespace program
