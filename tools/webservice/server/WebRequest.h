#pragma once
// One request as the web-service stand-in received it, and the reply it sends back.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webservice {

// One part of a multipart form.
struct FormPart {
  std::string name;
  std::string fileName;     // empty when the part names no file
  std::string contentType;  // empty when the part has no Content-Type line
  std::string data;
};

struct WebRequest {
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // the target up to '?'
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
  std::string body;
  std::vector<FormPart> parts;  // the form of a multipart body
  std::string peer;             // "address:port" of the client

  // The value of the first header of that name, compared without case.
  std::optional<std::string> header(std::string_view name) const;
  // The data of the first part of that name.
  const FormPart* part(std::string_view name) const;
};

struct WebReply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

// ASCII text compared without case, as header names are.
bool equalsWithoutCase(std::string_view a, std::string_view b);

// The reason phrase of a status the stand-in sends.
std::string_view reasonPhrase(int status);

}  // namespace webservice
