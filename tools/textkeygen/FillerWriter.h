#pragma once
// Writes the language fillers: one source file per language whose Language::fill<name> stores the
// address of a constant UTF-16 literal into every entry of its row, in index order, as a straight
// run of assignments (no call, no branch, no allocation); and Language::fillEmpty, which does
// nothing.

#include <string>
#include <vector>

#include "LanguageFile.h"

class FillerWriter {
 public:
  // sourceName: how the generated file names its source.
  explicit FillerWriter(std::string sourceName);

  // "generated/Language<name>.cpp": the filler of one language over its resolved row.
  std::string writeFiller(const LanguageInfo& language, const std::vector<std::u16string>& row) const;
  // "generated/LanguageFillEmpty.cpp".
  std::string writeFillEmpty() const;

  // A text as the body of a u"..." literal: printable ASCII as it is, backslash and quote escaped,
  // every other character as a universal character name, so the source does not depend on the
  // compiler's idea of its encoding.
  static std::string literalBody(const std::u16string& text);

 private:
  std::string banner() const;

  std::string sourceName;
};
