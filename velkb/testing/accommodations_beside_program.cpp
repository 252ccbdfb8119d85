/*
 * Finds the accommodations file from the location of the running program.
 */
#include "velkb/testing/accommodations_beside_program.h"

#include <unistd.h>

#include <filesystem>

namespace velkb::test_support {

AccommodationsSource AccommodationsBesideProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Two levels up: /x/bin/p gives /x, so the file is /x/etc/accommodations.
  const std::filesystem::path root = self.parent_path().parent_path();
  return {(root / "etc" / "accommodations").string(), ::geteuid(), root.string()};
}

}  // namespace velkb::test_support
