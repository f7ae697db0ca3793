/*
 * Checks how message text is broken into lines and whether the box's colours can be read. Wrapped
 * text is compared with the expected string and also measured by longestLine, which counts
 * characters and not bytes. The colours are checked in pairs by contrast ratio.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/Contrast.h"

namespace {

using platform::wrapText;

// The longest line of a text, in characters (code points).
int longestLine(const std::string& text) {
  int longest = 0, current = 0;
  for (char c : text) {
    if (c == '\n') {
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
      // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so é (c3 a9) counts once.
      // Updating the maximum here also covers a last line with no line break after it.
      longest = std::max(longest, ++current);
    }
  }
  return longest;
}

TEST(MessageBoxText, LinesAreCutAtSpacesToFitTheBox) {
  struct Case {
    const char* what;
    std::string text;
    int columns;
    std::string wrapped;
  };
  // A word longer than the box starts on a new line and is cut every 10 characters, and its
  // remainder, "name", still takes "ok" beside it. Spaces after a line break are dropped, as
  // before "Function". The accented text is 6 characters in 11 bytes and so fits 6 columns.
  const Case cases[] = {
      {"short", "Crash requested.", 30, "Crash requested."},
      {"at spaces", "The data folder cannot be used by this user", 16, "The data folder\ncannot be used\nby this user"},
      {"line breaks stay", "Error: gone\n Function: f()\nLine: 57", 40, "Error: gone\nFunction: f()\nLine: 57"},
      {"a word longer than a line", "path /a/very/long/folder/name ok", 10, "path\n/a/very/lo\nng/folder/\nname ok"},
      {"characters, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 6,
       "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9"},
      {"a long word of wide characters", "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82", 2,
       "\xe3\x81\x82\xe3\x81\x82\n\xe3\x81\x82"},
  };
  for (const Case& c : cases) {
    const std::string wrapped = wrapText(c.text, c.columns);
    EXPECT_EQ(c.wrapped, wrapped) << c.what;
    EXPECT_LE(longestLine(wrapped), c.columns) << c.what;
  }
}

// The box's caption and its OK button read at 4.5:1 or better, under the pointer too.
TEST(MessageBoxColours, EveryTextReadsAgainstWhatIsBehindIt) {
  const auto colours = platform::messageBoxColours();
  // These values index the array from messageBoxColours, so their order has to match the order of
  // its entries.
  enum { BACKGROUND, TEXT, BUTTON_BORDER, BUTTON_BACKGROUND, BUTTON_SELECTED };
  const struct {
    const char* what;
    int text, behind;
  } pairs[] = {
      {"the message", TEXT, BACKGROUND},
      {"the button's caption", TEXT, BUTTON_BACKGROUND},
      {"the caption under the pointer", BUTTON_SELECTED, BUTTON_BACKGROUND},
  };
  for (const auto& pair : pairs)
    EXPECT_GE(contrasttest::colourContrast(colours[pair.text], colours[pair.behind]), contrasttest::LEAST_READABLE)
        << pair.what;
  // The border carries no text, so a ratio of 3:1 is enough here.
  EXPECT_GE(contrasttest::colourContrast(colours[BUTTON_BORDER], colours[BACKGROUND]), 3.0) << "the button stands out";
}

}  // namespace
