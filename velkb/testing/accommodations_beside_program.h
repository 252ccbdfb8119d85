#pragma once

#include "velkb/accommodations_file.h"

namespace velkb::test_support {

// The accommodations file of the test build of VELKB, which no package holds: ../etc/
// accommodations from the folder of the program's own file, trusted when the user running it
// owns it, as the installed program trusts a file of root's. An end-to-end test so sets up an
// installation of its own without being root.
AccommodationsSource AccommodationsBesideProgram();

}  // namespace velkb::test_support
