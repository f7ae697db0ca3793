#pragma once
// The qualified name of the enclosing function ("ResourceManager::addResource"), as log lines and
// fatal reports print it.

#include <string_view>

constexpr std::string_view qualifiedFunctionName(std::string_view pretty) {
  // __PRETTY_FUNCTION__ reads "<return type> <qualified name>(<parameters>) <qualifiers>".
  std::size_t open = pretty.find('(');
  if (open == std::string_view::npos) return pretty;
  // "operator()" keeps its own parentheses.
  if (pretty.substr(0, open).ends_with("operator") && pretty.substr(open).starts_with("()(")) open += 2;
  std::string_view head = pretty.substr(0, open);
  std::size_t space = head.rfind(' ');
  return space == std::string_view::npos ? head : head.substr(space + 1);
}

#define XAF_FUNCTION (qualifiedFunctionName(__PRETTY_FUNCTION__))
