#include "platform/MessageBox.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The box is as wide as its longest line; lines are cut for the widest characters of its font, in
// pixels, so that the box takes at most this share of the screen's width.
constexpr int CHARACTER_WIDTH = 12;
constexpr int SCREEN_SHARE_PERCENT = 80;
constexpr int FALLBACK_SCREEN_WIDTH = 1024;
constexpr int MINIMUM_COLUMNS = 30;
// What the box adds to its longest line on either side, in pixels, at most.
constexpr int BOX_MARGIN = 40;

bool hasDisplay() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int screenWidth(SDL_Window* owner) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    const int display = owner ? std::max(0, SDL_GetWindowDisplayIndex(owner)) : 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0) return mode.w;
  }
  if (Display* display = XOpenDisplay(nullptr)) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    XCloseDisplay(display);
    if (width > 0) return width;
  }
  return FALLBACK_SCREEN_WIDTH;
}

// The box's colours, those of the game's own pages (see messageBoxColours).
constexpr std::array<std::uint32_t, MESSAGE_BOX_COLOURS> COLOURS = {0x0a1020, 0xe8ecf4, 0x9fd0ff, 0x2a3a5c, 0xffe680};
static_assert(MESSAGE_BOX_COLOURS == SDL_MESSAGEBOX_COLOR_MAX);

SDL_MessageBoxColorScheme colourScheme() {
  SDL_MessageBoxColorScheme scheme{};
  for (std::size_t i = 0; i < COLOURS.size(); ++i)
    scheme.colors[i] = {static_cast<Uint8>(COLOURS[i] >> 16), static_cast<Uint8>(COLOURS[i] >> 8),
                        static_cast<Uint8>(COLOURS[i])};
  return scheme;
}

// Shows the box with its one OK button, which Enter and Escape press too; 0 when it was shown.
int showBox(const std::string& caption, const std::string& text, SDL_Window* owner) {
  const SDL_MessageBoxButtonData ok = {
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxColorScheme colours = colourScheme();
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_ERROR, owner, caption.c_str(), text.c_str(), 1, &ok, &colours};
  int pressed = -1;
  return SDL_ShowMessageBox(&box, &pressed);
}

// The box is centred on its owner, or on the screen when it has none. A window that is not yet
// sized (an error while the engine starts comes with the first small window) would put the box
// off the screen's edge: only one that lies on the screen and is as wide as the widest box owns it.
bool holdsBox(SDL_Window* owner, int screenWidth) {
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(owner, &x, &y);
  SDL_GetWindowSize(owner, &width, &height);
  return x >= 0 && x + width <= screenWidth && width >= screenWidth * SCREEN_SHARE_PERCENT / 100 + BOX_MARGIN;
}

// A signal handler can only reach process-wide state: the close signal that came while the box
// was up.
std::atomic<int> closeSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
void onCloseSignal(int signal) { closeSignal.store(signal); }

// Shows the box from a child process in a process group of its own, while this process waits and
// watches for SIGINT and SIGTERM: either takes the box (and any process the library starts for
// it) away at once, and the signal is raised again once the handlers of before are back. True
// when the box was shown.
bool showInChild(const std::string& caption, const std::string& text, SDL_Window* owner) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return showBox(caption, text, owner) == 0;
  if (child == 0) {
    ::setpgid(0, 0);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::_exit(showBox(caption, text, owner) == 0 ? 0 : 1);
  }
  ::setpgid(child, child);

  closeSignal.store(0);
  struct sigaction action {};
  action.sa_handler = &onCloseSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
  ::sigaction(SIGINT, &action, &previousInt);
  ::sigaction(SIGTERM, &action, &previousTerm);

  bool shown = false;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      shown = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (closeSignal.load() != 0) {
      ::kill(-child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      shown = true;
      break;
    }
    ::usleep(20 * 1000);
  }

  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
  if (const int signal = closeSignal.exchange(0); signal != 0) ::raise(signal);
  return shown;
}

// Bytes of UTF-8 that continue a character.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

}  // namespace

std::array<std::uint32_t, MESSAGE_BOX_COLOURS> messageBoxColours() { return COLOURS; }

std::string wrapText(const std::string& text, int columns) {
  columns = std::max(1, columns);
  std::string result;
  std::string line;  // the line being filled
  int lineColumns = 0;
  std::string word;
  int wordColumns = 0;
  auto endLine = [&] {
    result += line;
    result += '\n';
    line.clear();
    lineColumns = 0;
  };
  auto placeWord = [&] {
    if (word.empty()) return;
    if (lineColumns > 0 && lineColumns + 1 + wordColumns > columns) endLine();
    if (lineColumns > 0) {
      line += ' ';
      ++lineColumns;
    }
    line += word;
    lineColumns += wordColumns;
    word.clear();
    wordColumns = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      placeWord();
      endLine();
    } else if (c == ' ') {
      placeWord();
    } else {
      // A word longer than a line fills lines of its own.
      if (!isContinuation(c) && wordColumns == columns) {
        if (lineColumns > 0) endLine();
        line = word;
        lineColumns = wordColumns;
        endLine();
        word.clear();
        wordColumns = 0;
      }
      word += c;
      if (!isContinuation(c)) ++wordColumns;
    }
  }
  placeWord();
  result += line;
  return result;
}

void showErrorMessageBox(const std::string& caption, const std::string& text) {
  if (hasDisplay()) {
    SDL_Window* owner = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_ShowCursor(SDL_ENABLE);
      owner = SDL_GetKeyboardFocus();
    }
    const int width = screenWidth(owner);
    if (owner && !holdsBox(owner, width)) owner = nullptr;
    const int columns = std::max(MINIMUM_COLUMNS, width * SCREEN_SHARE_PERCENT / 100 / CHARACTER_WIDTH);
    if (showInChild(caption, wrapText(text, columns), owner)) return;
  }
  std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace platform
