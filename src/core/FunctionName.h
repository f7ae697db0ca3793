#pragma once
// The qualified name of the enclosing function ("ResourceManager::addResource"), as log lines and
// fatal reports print it.

#include <string_view>

constexpr std::string_view qualifiedFunctionName(std::string_view pretty) {
  // __PRETTY_FUNCTION__ reads "<return type> <qualified name>(<parameters>) <qualifiers>"; the
  // name itself may hold parentheses ("(anonymous namespace)::f", "operator()") and templates.
  constexpr std::string_view anonymous = "(anonymous namespace)";
  std::size_t open = pretty.find('(');
  while (open != std::string_view::npos && pretty.substr(open).starts_with(anonymous))
    open = pretty.find('(', open + anonymous.size());
  if (open == std::string_view::npos) return pretty;
  if (pretty.substr(0, open).ends_with("operator") && pretty.substr(open).starts_with("()(")) open += 2;
  // The name starts after the last blank outside brackets.
  int depth = 0;
  for (std::size_t i = open; i-- > 0;) {
    char c = pretty[i];
    if (c == '>' || c == ')')
      ++depth;
    else if ((c == '<' || c == '(') && depth > 0)
      --depth;
    else if (c == ' ' && depth == 0)
      return pretty.substr(i + 1, open - i - 1);
  }
  return pretty.substr(0, open);
}

#define XAF_FUNCTION (qualifiedFunctionName(__PRETTY_FUNCTION__))
