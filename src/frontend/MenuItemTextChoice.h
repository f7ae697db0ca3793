#pragma once
// A choice that shows its value as a text: either the text table's key textBase + value, or the
// value-th string of a list the screen keeps. A long text shrinks to fit the frame. Since the
// item shows the value clamped to its range, it reads only the texts or strings of minimum to
// maximum, whatever a saved file put into the variable.

#include <cstdint>
#include <vector>

#include "frontend/MenuItemChoice.h"

class MenuItemTextChoice : public MenuItemChoice {
 public:
  // Step 1; the value v shows the text of key textBase + v.
  MenuItemTextChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
                     std::int32_t textBase, const UString& caption, const UString& hint);
  // Step 1; the value v shows (*strings)[v].
  MenuItemTextChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
                     const std::vector<UString>* strings, const UString& caption, const UString& hint);

  // The text of the shown value, shrunk to fit.
  void renderValue(float x, float y, float z) override;
  // The text of the shown value; empty where the key or the string does not exist.
  UString getValueText() const;

  // Exactly one of them is used: the text base when it is not 0.
  std::int32_t textBase = 0;
  const std::vector<UString>* strings = nullptr;  // not owned
};
