#include "core/ErrorManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

ErrorManager::Handler& installedHandler() {
  static ErrorManager::Handler handler = &ErrorManager::runFatalSequence;
  return handler;
}

}  // namespace

ErrorManager::ErrorManager() {}

ErrorManager::~ErrorManager() {}

void ErrorManager::errorV(std::u16string_view format, std::span<const FormatArg> args) {
  UString text = formatStringV(format, args);
  installedHandler()(text);
  // A handler that returns breaks the contract; end the program anyway.
  std::exit(-1);
}

ErrorManager::Handler ErrorManager::setHandler(Handler handler) {
  Handler previous = std::move(installedHandler());
  installedHandler() = std::move(handler);
  return previous;
}

void ErrorManager::runFatalSequence(const UString& text) {
  std::fprintf(stderr, "Error\n%s\n", toUtf8(text).c_str());
  std::exit(-1);
}

void ErrorManager::throwFatalError(const UString& text) { throw FatalError(text); }
