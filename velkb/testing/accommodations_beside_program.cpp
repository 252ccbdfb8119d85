// The test build of VELKB reads ../etc/accommodations from the folder of its own file, and
// trusts a file that the user running it owns, as the installed program trusts root's: an
// end-to-end test sets up an installation of its own without being root.
#include <unistd.h>

#include <filesystem>

#include "velkb/accommodations_of_this_build.h"

namespace velkb {

AccommodationsSource AccommodationsOfThisBuild() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path root = self.parent_path().parent_path();
  return {(root / "etc" / "accommodations").string(), ::geteuid(), root.string()};
}

}  // namespace velkb
