/*
 * Takes the accommodations from InstalledAccommodations; a program links exactly one such
 * definition.
 */
#include "velkb/accommodations_of_this_build.h"

namespace velkb {

AccommodationsSource AccommodationsOfThisBuild() {
  return InstalledAccommodations();
}

}  // namespace velkb
