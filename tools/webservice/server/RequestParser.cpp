/*
 * Turns bytes that arrive in pieces of any size into one request. feed collects them in pending
 * until the empty line after the head shows up, has parseHead check and store the head, then hands
 * what follows to takeBody until the declared length is reached. The methods share result: fail
 * sets it to FAILED and the callers return at once, so the status and text of the first failure
 * stay. The body length is checked before the first body byte is stored.
 */
#include "RequestParser.h"

#include <algorithm>
#include <utility>

namespace webservice {

namespace {

bool isTokenCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isTokenCharacter); }

// Visible ASCII only: no space, no control character, nothing above 0x7E.
bool isVisible(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

RequestParser::RequestParser(BodyCap bodyCap) : bodyCap(std::move(bodyCap)) {}

RequestParser::Result RequestParser::fail(int status, std::string text) {
  errorStatus = status;
  errorText = std::move(text);
  return result = Result::FAILED;
}

RequestParser::Result RequestParser::feed(std::string_view bytes) {
  if (result != Result::NEED_MORE) return result;
  if (bHeadDone) return takeBody(bytes);
  // Search only where the end of the head can newly appear.
  const std::size_t searchFrom = pending.size() >= 3 ? pending.size() - 3 : 0;
  pending.append(bytes);
  const std::size_t end = pending.find("\r\n\r\n", searchFrom);
  // The limit holds whether or not the end was found, and it counts the four closing bytes: an end
  // at 16380 makes 16384 and passes, one at 16381 fails.
  if (end == std::string::npos ? pending.size() > MAX_HEADER_BYTES : end + 4 > MAX_HEADER_BYTES)
    return fail(431, "The request head is too large.");
  if (end == std::string::npos) return result;
  const std::string head = pending.substr(0, end);
  const std::string rest = pending.substr(end + 4);
  pending.clear();
  bHeadDone = true;
  if (parseHead(head) == Result::FAILED) return result;
  // Called even when rest is empty, so that a request with a bodyLength of 0 completes here
  // instead of waiting for more bytes.
  return takeBody(rest);
}

RequestParser::Result RequestParser::takeBody(std::string_view bytes) {
  // This cannot underflow, because the append below stops at bodyLength. With 10 bytes declared
  // and 7 held, a piece of 5 adds 3 and the other 2 are dropped.
  const std::size_t wanted = bodyLength - request.body.size();
  request.body.append(bytes.substr(0, std::min(wanted, bytes.size())));
  if (request.body.size() == bodyLength) result = Result::COMPLETE;
  return result;
}

RequestParser::Result RequestParser::parseHead(std::string_view head) {
  std::size_t lineEnd = head.find("\r\n");
  // Without header lines lineEnd is npos, so substr takes the whole head and the loop below does
  // not run.
  if (parseRequestLine(head.substr(0, lineEnd)) == Result::FAILED) return result;
  while (lineEnd != std::string_view::npos) {
    head.remove_prefix(lineEnd + 2);
    lineEnd = head.find("\r\n");
    if (parseHeaderLine(head.substr(0, lineEnd)) == Result::FAILED) return result;
  }
  if (request.header("Transfer-Encoding")) return fail(501, "Transfer encodings are not supported.");
  const std::optional<std::string> length = request.header("Content-Length");
  std::size_t declared = 0;
  if (length) {
    // Twelve digits at most fit an unsigned 64-bit number, so stoull below cannot throw.
    if (length->empty() || length->size() > 12 || !std::all_of(length->begin(), length->end(), isDigit))
      return fail(400, "The Content-Length is not a number.");
    declared = std::stoull(*length);
    // Repeated lengths are compared as text: 5 twice passes, while 5 and 05 count as different.
    for (const auto& [name, value] : request.headers)
      if (equalsWithoutCase(name, "Content-Length") && value != *length)
        return fail(400, "The request has two different Content-Length values.");
  } else if (request.method == "POST" || request.method == "PUT") {
    return fail(411, "A body needs a Content-Length.");
  }
  // bodyCap needs request.path, which parseRequestLine has filled in by now.
  if (declared > bodyCap(request.path)) return fail(413, "The body is too large.");
  bodyLength = declared;
  return result;
}

RequestParser::Result RequestParser::parseRequestLine(std::string_view line) {
  const std::size_t first = line.find(' ');
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
    return fail(400, "The request line is malformed.");
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  request.version = std::string(line.substr(second + 1));
  if (!isToken(request.method)) return fail(400, "The method is malformed.");
  if (request.target.empty() || request.target[0] != '/' || !isVisible(request.target))
    return fail(400, "The request target is malformed.");
  if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
    return fail(505, "Only HTTP/1.0 and HTTP/1.1 are spoken here.");
  // Without a question mark find gives npos and the path is the whole target; /a?b=1 gives /a.
  request.path = request.target.substr(0, request.target.find('?'));
  return result;
}

RequestParser::Result RequestParser::parseHeaderLine(std::string_view line) {
  if (request.headers.size() >= MAX_HEADER_COUNT) return fail(431, "The request has too many headers.");
  const std::size_t colon = line.find(':');
  // The name must touch the colon, since a blank is no token character; a line that begins with a
  // blank or a colon fails too.
  if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
    return fail(400, "A header line is malformed.");
  const std::string_view value = trim(line.substr(colon + 1));
  for (char c : value)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
      return fail(400, "A header value is malformed.");
  request.headers.emplace_back(line.substr(0, colon), value);
  return result;
}

}  // namespace webservice
