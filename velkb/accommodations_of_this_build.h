#pragma once

#include "velkb/accommodations_file.h"

namespace velkb {

// The accommodations file this build of VELKB reads, chosen when it is linked: the
// installation's in the program a school installs (installed_accommodations.cpp); in the test
// build of the program, which no package holds, one beside its own folder (testing/).
AccommodationsSource AccommodationsOfThisBuild();

}  // namespace velkb
