/*
 * Runs one libcurl transfer to its end on the calling thread and sorts a failure by the step it
 * had reached. perform builds the handle and the header list, points the callbacks at one Transfer
 * on its own stack, and blocks in curl_easy_perform. Meanwhile the callbacks feed the body,
 * collect the reply and mark in Transfer how far the exchange got. Afterwards stageOf weighs those
 * marks together with libcurl's code. A failure while preparing returns early as SESSION, before
 * anything is sent.
 */
#include "platform/HttpRequest.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace platform {

namespace {

// What the callbacks learn while the transfer runs.
struct Transfer {
  const HttpRequest& request;
  const std::atomic<bool>* abort;
  HttpResponse& response;
  // Serves as the read position in the request body and, after a failure, shows whether the whole
  // body was handed over.
  std::size_t bodySent = 0;
  bool bConnected = false;
  bool bStatusLine = false;
  bool bOverCap = false;
};

// With 10 bytes to send and room for 4, successive calls copy 4, 4 and 2 bytes; a further call
// returns 0, which libcurl takes as the end of the body.
std::size_t readBody(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t left = transfer.request.bodySize - transfer.bodySent;
  const std::size_t n = std::min(left, size * count);
  if (n > 0) std::memcpy(buffer, transfer.request.body + transfer.bodySent, n);
  transfer.bodySent += n;
  return n;
}

std::size_t writeReply(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  std::vector<std::uint8_t>& body = transfer.response.body;
  // The body never grows past maxReply, so this subtraction cannot wrap. With a cap of 10 and 8
  // bytes held, a piece of 2 still fits and a piece of 3 is refused. A refused n is above zero, so
  // returning 0 differs from it and libcurl stops with a write error.
  if (n > transfer.request.maxReply - body.size()) {
    transfer.bOverCap = true;
    return 0;  // fails the transfer
  }
  body.insert(body.end(), data, data + n);
  return n;
}

std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // libcurl passes one header line per call without a terminating null, so the length is checked
  // before the bytes are compared.
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) transfer.bStatusLine = true;
  return n;
}

// libcurl calls this once the connection and its handshakes are done but before the request goes
// out, which is what separates CONNECT from the later stages.
int connected(void* user, char*, char*, int, int) {
  static_cast<Transfer*>(user)->bConnected = true;
  return CURL_PREREQFUNC_OK;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  // A nonzero return makes libcurl abandon the transfer; without a flag the request cannot be
  // aborted.
  return transfer.abort && transfer.abort->load() ? 1 : 0;
}

// Failures that can only happen before a connection stands.
bool isConnectionFailure(CURLcode code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_PROXY:
      return true;
    default:
      return false;
  }
}

// The furthest evidence is tested first, because a code such as a timeout can occur at any step.
// For a 100-byte body, a timeout before the connection gives CONNECT, after 40 bytes handed over
// SEND, after all 100 STATUS, and after a status line READ.
HttpStage stageOf(CURLcode code, const Transfer& transfer) {
  if (transfer.bStatusLine) return HttpStage::READ;
  if (!transfer.bConnected || isConnectionFailure(code)) return HttpStage::CONNECT;
  if (code == CURLE_SEND_ERROR || transfer.bodySent < transfer.request.bodySize) return HttpStage::SEND;
  return HttpStage::STATUS;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpResponse HttpRequest::perform(const std::atomic<bool>* abort) const {
  HttpResponse response;
  std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) {
    response.stage = HttpStage::SESSION;
    response.errorCode = CURLE_FAILED_INIT;
    return response;
  }
  std::unique_ptr<curl_slist, ListDeleter> headerList;
  for (const std::string& line : headers) {
    // On failure the old list is untouched and still owned by headerList, so the early return
    // frees it.
    curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
    if (!grown) {
      response.stage = HttpStage::SESSION;
      response.errorCode = CURLE_OUT_OF_MEMORY;
      return response;
    }
    (void)headerList.release();
    // From the second line on, append returns the same head it was given; had headerList not
    // released it first, reset would free the list it is taking over.
    headerList.reset(grown);
  }

  Transfer transfer{*this, abort, response};
  CURL* h = handle.get();
  CURLcode code = CURLE_OK;
  // Keeps the first failure only; later options are still applied, but their results cannot hide
  // it.
  auto set = [&code](CURLcode result) {
    if (code == CURLE_OK) code = result;
  };
  set(curl_easy_setopt(h, CURLOPT_URL, url.c_str()));
  set(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent.c_str()));
  set(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get()));
  set(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
  // Worker threads must not take the process's signals for name resolution timeouts.
  set(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS));
  set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
  set(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, STALL_SECONDS));
  set(curl_easy_setopt(h, CURLOPT_BUFFERSIZE, READ_CHUNK));
  set(curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxReply)));
  set(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeReply));
  set(curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &readHeader));
  set(curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &connected));
  set(curl_easy_setopt(h, CURLOPT_PREREQDATA, &transfer));
  set(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
  set(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &progress));
  set(curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer));
  // The size alone chooses the method. CURLOPT_POSTFIELDS is not set, so libcurl pulls the body
  // through readBody.
  if (bodySize > 0) {
    set(curl_easy_setopt(h, CURLOPT_POST, 1L));
    set(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize)));
    set(curl_easy_setopt(h, CURLOPT_READFUNCTION, &readBody));
    set(curl_easy_setopt(h, CURLOPT_READDATA, &transfer));
  } else {
    set(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
  }
  if (code != CURLE_OK) {
    response.stage = HttpStage::SESSION;
    response.errorCode = code;
    return response;
  }

  code = curl_easy_perform(h);
  long status = 0;
  if (transfer.bStatusLine) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // An HTTP error status such as 404 is not a failure here: it leaves code at CURLE_OK and the
  // stage COMPLETE. A failure at READ keeps its status but loses the partial body, so callers must
  // look at the stage and not at the status alone.
  if (code != CURLE_OK || transfer.bOverCap) {
    response.stage = stageOf(code, transfer);
    response.errorCode = code != CURLE_OK ? code : CURLE_WRITE_ERROR;
    response.body.clear();
  }
  return response;
}

}  // namespace platform
