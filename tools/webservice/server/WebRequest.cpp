/*
 * Lookups over a parsed request, and the phrase that goes with a status in the reply's first line.
 * Header names match without regard to case, part names exactly. Both searches run in stored
 * order, so the first of several duplicates wins.
 */
#include "WebRequest.h"

#include <algorithm>
#include <cctype>

namespace webservice {

bool equalsWithoutCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which bytes above 0x7f become where char is
           // signed, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::string> WebRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (equalsWithoutCase(key, name)) return value;
  return std::nullopt;
}

// The pointer aims into parts, so it holds only until that vector changes; null means no such
// part.
const FormPart* WebRequest::part(std::string_view name) const {
  for (const FormPart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

std::string_view reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Unknown";
  }
}

}  // namespace webservice
