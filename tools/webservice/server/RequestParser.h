#pragma once
// Reads one HTTP/1.x request from the bytes of a connection as they arrive: the request line, the
// header block and a body of exactly Content-Length bytes. Every length is checked before it is
// used; a request that breaks a rule or a limit fails with the status to answer it with.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "WebRequest.h"

namespace webservice {

class RequestParser {
 public:
  enum class Result { NEED_MORE, COMPLETE, FAILED };

  // The request line and headers together, with their line ends.
  static constexpr std::size_t MAX_HEADER_BYTES = 16 * 1024;
  static constexpr std::size_t MAX_HEADER_COUNT = 64;

  // The largest body taken for a path.
  using BodyCap = std::function<std::size_t(std::string_view path)>;
  explicit RequestParser(BodyCap bodyCap);

  // Takes the next bytes of the connection. After COMPLETE or FAILED further bytes are ignored.
  Result feed(std::string_view bytes);

  // --- the outcome ---
  Result getResult() const { return result; }
  // The request; complete after COMPLETE, its request line and headers after a failure past them.
  const WebRequest& getRequest() const { return request; }
  WebRequest& getRequest() { return request; }
  // The status of a failure (400, 411, 413, 431, 501, 505) and its one-line reason.
  int getErrorStatus() const { return errorStatus; }
  const std::string& getErrorText() const { return errorText; }

 private:
  Result fail(int status, std::string text);
  // Adds bytes to the body, up to its declared length.
  Result takeBody(std::string_view bytes);
  // The header block without its closing empty line.
  Result parseHead(std::string_view head);
  Result parseRequestLine(std::string_view line);
  Result parseHeaderLine(std::string_view line);

  BodyCap bodyCap;
  Result result = Result::NEED_MORE;
  std::string pending;  // bytes of the head not parsed yet
  bool bHeadDone = false;
  std::size_t bodyLength = 0;
  WebRequest request;
  int errorStatus = 0;
  std::string errorText;
};

}  // namespace webservice
