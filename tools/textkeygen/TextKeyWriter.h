#pragma once
// Writes the code generated from the key list: the TextKey enumeration, the table of key strings
// and the key registrations of Language.

#include <string>
#include <vector>

#include "KeyList.h"

class TextKeyWriter {
 public:
  // keys: a checked list; listName: how the generated files name their source.
  TextKeyWriter(const std::vector<TextKeyEntry>& keys, std::string listName);

  // "generated/TextKey.h": one enumerator per key, valued by its place in the list.
  std::string writeEnumeration() const;
  // "generated/TextKeyTable.h": each key string with its enumerator, placeholders and marks, in
  // list order.
  std::string writeTable() const;
  // "generated/TextKeyRegistrations.cpp": one registerTextKey function per key and
  // Language::registerKeys, which calls them in index order.
  std::string writeRegistrations() const;

 private:
  std::string banner() const;

  const std::vector<TextKeyEntry>& keys;
  std::string listName;
};
