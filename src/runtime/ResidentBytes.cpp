/*
 * Creates the shared counters on the first call, all zero.
 */
#include "runtime/ResidentBytes.h"

ResidentBytes& residentBytes() {
  static ResidentBytes counters;
  return counters;
}
