#pragma once
// One HTTP request over libcurl, made on the calling thread (a request worker): a POST with a body,
// a GET without one; the status and the reply body come back, or the step at which the request
// failed and the library's error code. Proxies are taken from the environment as libcurl reads
// them (http_proxy, https_proxy, no_proxy); redirects are not followed, so a 3xx status is a reply
// like any other; an "https://" address verifies the server's certificate and name.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Where a request stopped.
enum class HttpStage {
  COMPLETE,  // a status line and the whole body arrived
  SESSION,   // no request handle could be made
  CONNECT,   // a malformed address, a name that does not resolve, no connection, a failed TLS handshake
  SEND,      // the request or its body could not be sent
  STATUS,    // the request went out but no status line came back
  READ,      // the status line came, the body failed (a broken connection, a stall, a reply over the cap)
};

struct HttpResponse {
  HttpStage stage = HttpStage::COMPLETE;
  int errorCode = 0;  // the library's code of the failure; 0 when complete
  int status = 0;     // the HTTP status; 0 when no status line arrived
  std::vector<std::uint8_t> body;
};

class HttpRequest {
 public:
  // The largest reply body taken; a longer one fails at READ.
  static constexpr std::size_t MAX_REPLY = 1 << 20;
  // The connection must be made within this time.
  static constexpr long CONNECT_TIMEOUT_SECONDS = 15;
  // A transfer slower than one byte a second for this long is given up.
  static constexpr long STALL_SECONDS = 30;
  // The most bytes handed over in one piece as the reply arrives.
  static constexpr long READ_CHUNK = 4095;

  // The full address, "http://host[:port]/path" or "https://...".
  std::string url;
  std::string userAgent;
  // Extra header lines without line ends; "Name:" alone removes a header the library would add.
  std::vector<std::string> headers;
  // POST when the body is not empty, else GET. The caller keeps the bytes alive during perform.
  const std::uint8_t* body = nullptr;
  std::size_t bodySize = 0;
  std::size_t maxReply = MAX_REPLY;

  // Makes the request and waits for its end. The flag, when given, is checked at least once a
  // second; once it is set the request stops at the step it has reached.
  HttpResponse perform(const std::atomic<bool>* abort = nullptr) const;
};

}  // namespace platform
