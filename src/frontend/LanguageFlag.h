#pragma once
// One national flag of the language selection: the skin of its language's ISO code in the texture
// "languageFlags", scaled by the static configuration's hq2x. A pointer press on it (or Enter, by
// the menu's simulated click) stores its language in the engine's defaultLanguage and finishes the
// screen on top, the selection itself.

#include <cstdint>

#include "core/Vector3f.h"
#include "frontend/NavigableItem.h"

class LanguageFlag : public NavigableItem {
 public:
  // skinIndex: the flag's place among the skins of "languageFlags"; one outside them ends the
  // program through an assertion.
  LanguageFlag(std::int32_t languageIndex, std::int32_t skinIndex);

  // A pointer press inside the flag chooses its language; the flag has no children to tick.
  void tick(double time, double dt) override;
  // The flag's centre while it is selectable.
  Vector3f getNavigationPoint(std::int32_t i) override;

  // --- fields, in their documented order ---
  std::int32_t languageIndex;
  bool bSelectable = true;
};
