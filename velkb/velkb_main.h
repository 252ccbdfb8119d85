#pragma once

#include "velkb/accommodations_file.h"

namespace velkb {

// The whole of VELKB on the student's terminal, for the student's time as the given
// accommodations file grants it. Returns the exit status for main.
int RunVelkb(const AccommodationsSource& accommodations);

}  // namespace velkb
