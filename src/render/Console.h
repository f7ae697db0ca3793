#pragma once
// The engine's debug console: a screen-sized layer with the recent text lines and a command line.
// Any code adds a line with print; while the debug lock is open, left Shift + grave opens and closes
// it, and Enter runs the typed command. The engine makes it after the debug font and drives it in
// every ticking turn after the root context.
#include <cstdint>
#include <vector>

#include "core/TextFormat.h"
#include "core/UString.h"
#include "render/Context.h"
#include "runtime/ConsoleOutput.h"

class Console : public Context, public ConsoleOutput {
  XAF_DECLARE_CLASS(Console)
 public:
  // Closed, with no lines; the camera fitted to the viewport.
  Console();
  ~Console() override;

  // Appends a line (printf-style, "%s" takes a wide string) and logs it as "> %s". A view on the
  // newest line follows it; a view scrolled back stays where it is.
  template <typename... Args>
  void print(std::u16string_view format, const Args&... args) {
    addLine(formatString(format, args...));
  }

  // Appends the line as it is (no formatting): the engine's services print through this.
  void printLine(const UString& line) override { addLine(line); }

  // One unit is one viewport pixel at depth 0, the origin in the middle.
  void onPresentationRestored() override;
  // The toggle, the typed character and the scroll keys.
  void tickContents(double time, double dt) override;
  // The command line and up to lineLimit + 1 lines above it, while open.
  void renderContents() override;
  // Runs a typed command; a text that matches no command is printed back.
  virtual void executeCommand(const UString& text);

  // --- fields, in their documented order ---
  std::vector<UString> lines;    // oldest first; nothing is ever removed
  std::int32_t scrollLine = -1;  // the line drawn right above the command line; -1 with no lines
  UString inputLine;
  bool bVisible = false;
  std::int32_t lineLimit = 40;

 private:
  void addLine(UString text);
};
