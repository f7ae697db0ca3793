// Outside bytes as a request to the web-service stand-in, in pieces whose size the first byte
// picks: the request parser and, for a complete request, the multipart parser of its body with the
// boundary its Content-Type names. Nothing may crash or read out of bounds; a complete request's
// body has exactly its declared length, and every part's data lies inside the body.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/MultipartForm.h"
#include "server/RequestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 20) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  webservice::RequestParser parser([](std::string_view path) { return path == "/big" ? 1u << 20 : 4096u; });
  for (std::size_t at = 0; at < bytes.size(); at += piece) parser.feed(bytes.substr(at, piece));
  if (parser.getResult() != webservice::RequestParser::Result::COMPLETE) return 0;
  const webservice::WebRequest& request = parser.getRequest();
  const std::string declared = request.header("Content-Length").value_or("0");
  if (request.body.size() != std::stoull(declared)) __builtin_trap();
  const auto boundary = webservice::MultipartForm::boundaryOf(request.header("Content-Type").value_or(""));
  if (!boundary) return 0;
  std::vector<webservice::FormPart> parts;
  std::string error;
  if (!webservice::MultipartForm::parse(request.body, *boundary, parts, error)) return 0;
  for (const webservice::FormPart& part : parts)
    if (part.data.size() > request.body.size() || request.body.find(part.data) == std::string::npos) __builtin_trap();
  return 0;
}
