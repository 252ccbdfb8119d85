/*
 * Runs VELKB with the accommodations file found from its own location.
 */
#include "velkb/testing/accommodations_beside_program.h"
#include "velkb/velkb_main.h"

int main() {
  return velkb::RunVelkb(velkb::test_support::AccommodationsBesideProgram());
}
