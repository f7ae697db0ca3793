#pragma once
// Splits a multipart/form-data body into its parts. The body may open with a preamble (the game's
// opens with a line end); every part is a delimiter line, header lines, an empty line and the data
// up to the next delimiter; the closing delimiter ends the form. Every length and index is checked,
// and a body that breaks the form fails with a one-line reason.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WebRequest.h"

namespace webservice {

class MultipartForm {
 public:
  static constexpr std::size_t MAX_PARTS = 64;
  static constexpr std::size_t MAX_PART_HEAD = 1024;
  static constexpr std::size_t MAX_BOUNDARY = 70;

  // The boundary of a "multipart/form-data; boundary=..." Content-Type (quoted or not), or none.
  static std::optional<std::string> boundaryOf(std::string_view contentType);
  // The parts of the body in order; false and the reason when the body is not a complete form.
  static bool parse(std::string_view body, std::string_view boundary, std::vector<FormPart>& parts, std::string& error);

 private:
  // One part's header block; false when a line is malformed.
  static bool parsePartHead(std::string_view head, FormPart& part);
  // The value of a parameter of a Content-Disposition line (name="..."), or none.
  static std::optional<std::string> parameter(std::string_view line, std::string_view key);
};

}  // namespace webservice
