#pragma once
// Locale variables a test case sets for the system-language detection.

#include <cstdlib>
#include <optional>
#include <string>

// The locale variables as a case sets them (null: unset), put back at the end of the case.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* values[3] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(NAMES[i]);
      saved[i] = old ? std::optional<std::string>(old) : std::nullopt;
      set(NAMES[i], values[i]);
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) set(NAMES[i], saved[i] ? saved[i]->c_str() : nullptr);
  }

 private:
  static void set(const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  static constexpr const char* NAMES[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved[3];
};
