/*
 * Splits a multipart/form-data request body into its named parts. The boundary comes first, taken
 * from the request's content type by boundaryOf; parse then walks the body from delimiter to
 * delimiter, handing each part's header lines to parsePartHead, which picks out quoted or plain
 * values through parameter. The scanning works on views into the caller's text, and what is kept
 * is copied into strings, so the parts don't depend on the body afterwards.
 */
#include "MultipartForm.h"

namespace webservice {

namespace {

// Returns a view into the same characters, which lets parameter work out offsets from the lengths
// of what remains.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Boundary characters as the form rules allow them.
bool isBoundaryCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

}  // namespace

// The first parameter called "boundary" decides: if its value is unusable the result is empty, and
// later parameters are not tried.
std::optional<std::string> MultipartForm::boundaryOf(std::string_view contentType) {
  const std::size_t semicolon = contentType.find(';');
  if (semicolon == std::string_view::npos ||
      !equalsWithoutCase(trim(contentType.substr(0, semicolon)), "multipart/form-data"))
    return std::nullopt;
  std::string_view rest = contentType.substr(semicolon + 1);
  while (!rest.empty()) {
    // Splitting before the quotes are removed loses nothing, as ';' is not an allowed boundary
    // character.
    const std::size_t end = rest.find(';');
    std::string_view item = trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || !equalsWithoutCase(trim(item.substr(0, equals)), "boundary")) continue;
    std::string_view value = trim(item.substr(equals + 1));
    // A lone quote is too short to be unwrapped and then fails the character check below.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty() || value.size() > MAX_BOUNDARY || value.back() == ' ') return std::nullopt;
    for (char c : value)
      if (!isBoundaryCharacter(c)) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

// On failure, parts may still hold the parts read before the fault.
bool MultipartForm::parse(std::string_view body, std::string_view boundary, std::vector<FormPart>& parts,
                          std::string& error) {
  parts.clear();
  const std::string delimiter = "\r\n--" + std::string(boundary);
  // A form without a preamble starts with the delimiter itself.
  std::size_t at = body.starts_with(std::string_view(delimiter).substr(2)) ? 0 : body.find(delimiter);
  if (at == std::string_view::npos) {
    error = "The form has no delimiter.";
    return false;
  }
  // At the very start the delimiter may lack its leading line end, so two characters fewer are
  // skipped: with boundary "B", 3 for "--B" and 5 for the full form.
  at += at == 0 && !body.starts_with(delimiter) ? delimiter.size() - 2 : delimiter.size();
  for (;;) {
    // After a delimiter: "--" closes the form, a line end opens a part.
    std::string_view rest = body.substr(at);
    // Anything after the closing "--" is ignored, and a form closed at once succeeds with no
    // parts.
    if (rest.starts_with("--")) return true;
    if (!rest.starts_with("\r\n")) {
      error = "A delimiter line is malformed.";
      return false;
    }
    // Tested only when another part opens, so a form with exactly MAX_PARTS parts still passes.
    if (parts.size() >= MAX_PARTS) {
      error = "The form has too many parts.";
      return false;
    }
    rest.remove_prefix(2);
    const std::size_t headEnd = rest.find("\r\n\r\n");
    FormPart part;
    if (headEnd == std::string_view::npos || headEnd > MAX_PART_HEAD || !parsePartHead(rest.substr(0, headEnd), part)) {
      error = "A part's header is malformed.";
      return false;
    }
    rest.remove_prefix(headEnd + 4);
    // The line end before the delimiter belongs to the delimiter, so it is not part of the data.
    const std::size_t dataEnd = rest.find(delimiter);
    if (dataEnd == std::string_view::npos) {
      error = "The form is not closed.";
      return false;
    }
    part.data = std::string(rest.substr(0, dataEnd));
    parts.push_back(std::move(part));
    // rest is a tail of body, so the size difference is where the data starts. With data at offset
    // 100, two bytes long, and boundary "B", at becomes 100 + 2 + 5 = 107, just past the
    // delimiter.
    at = body.size() - rest.size() + dataEnd + delimiter.size();
  }
}

// Needs exactly one Content-Disposition line with a non-empty name; a line without a colon fails
// the head, while other headers are ignored.
bool MultipartForm::parsePartHead(std::string_view head, FormPart& part) {
  bool bDisposition = false;
  while (!head.empty()) {
    const std::size_t end = head.find("\r\n");
    const std::string_view line = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    if (equalsWithoutCase(name, "Content-Disposition")) {
      const std::size_t semicolon = value.find(';');
      if (bDisposition || !equalsWithoutCase(trim(value.substr(0, semicolon)), "form-data")) return false;
      const std::optional<std::string> partName = parameter(value, "name");
      if (!partName || partName->empty()) return false;
      part.name = *partName;
      // A missing file name and an empty one both end up as the empty string.
      part.fileName = parameter(value, "filename").value_or("");
      bDisposition = true;
    } else if (equalsWithoutCase(name, "Content-Type")) {
      // Refusing an empty value lets a non-empty contentType show that the header was already
      // seen.
      if (!part.contentType.empty() || value.empty()) return false;
      part.contentType = std::string(value);
    }
  }
  return bDisposition;
}

// line must have no trailing blanks, as the caller's trimmed value has none; otherwise rest would
// not reach the end of line and the offset computed below would be off.
std::optional<std::string> MultipartForm::parameter(std::string_view line, std::string_view key) {
  // Parameters follow the first ';'; values are quoted strings without escapes, or tokens.
  std::size_t at = line.find(';');
  while (at != std::string_view::npos) {
    std::string_view rest = trim(line.substr(at + 1));
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = trim(rest.substr(0, equals));
    rest = trim(rest.substr(equals + 1));
    std::string_view value;
    std::size_t next = 0;
    if (rest.starts_with('"')) {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = rest.substr(1, close - 1);
      next = close + 1;
    } else {
      next = rest.find(';');
      value = trim(rest.substr(0, next));
    }
    if (equalsWithoutCase(name, key)) return std::string(value);
    // Searching from next, past the closing quote, keeps a ';' inside a quoted value from ending
    // the parameter.
    const std::size_t semicolon = next == std::string_view::npos ? next : rest.find(';', next);
    // For form-data; name="a"; filename="b" the line has 33 characters and rest 17 with its ';' at
    // 3, so at becomes 33 - 17 + 3 = 19, the second ';' of the line.
    at = semicolon == std::string_view::npos ? semicolon : line.size() - rest.size() + semicolon;
  }
  return std::nullopt;
}

}  // namespace webservice
