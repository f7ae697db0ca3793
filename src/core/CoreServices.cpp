/*
 * Keeps the one service table, built on the first call.
 */
#include "core/CoreServices.h"

CoreServices& coreServices() {
  static CoreServices services;
  return services;
}
