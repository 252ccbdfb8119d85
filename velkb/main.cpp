/*
 * Runs VELKB with the installed accommodations and returns its exit status.
 */
#include "velkb/velkb_main.h"

int main() {
  return velkb::RunVelkb(velkb::InstalledAccommodations());
}
