/*
 * Pairs libcurl's global set-up with its clean-up, skipping the clean-up when set-up failed or
 * workers still live.
 */
#include "platform/HttpLibrary.h"

#include <curl/curl.h>

#include "platform/HttpWorkers.h"

namespace platform {

HttpLibrary::HttpLibrary() : bReady(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

HttpLibrary::~HttpLibrary() {
  if (bReady && HttpWorkers::getLiveWorkerCount() == 0) curl_global_cleanup();
}

}  // namespace platform
