/*
 * Escapes text one code unit at a time, so a tab becomes \x09 and a backslash \x5c.
 */
#include "core/TextEscape.h"

#include "core/TextFormat.h"

UString escapeControls(std::u16string_view text) {
  UString out;
  for (char16_t c : text) {
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == u'\\')
      out += formatString(u"\\x%02x", static_cast<std::int32_t>(c));
    else
      out += c;
  }
  return out;
}
