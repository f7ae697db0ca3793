#pragma once
// What the game globals know of a GUI theme: they make the standard and the minimal theme through
// their seams once every asset is loaded, and delete them when they go. The themes themselves
// derive from this class in a later folder.

#include "runtime/Seam.h"

class GuiThemeBase {
 public:
  virtual ~GuiThemeBase() = default;
};

// Make the two themes; while empty the globals keep none.
using GuiThemeStandardSeam = Seam<struct GuiThemeStandardSeamTag, GuiThemeBase* (*)()>;
using GuiThemeMinimalSeam = Seam<struct GuiThemeMinimalSeamTag, GuiThemeBase* (*)()>;
