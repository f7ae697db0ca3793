#pragma once
// A GUI theme: given a style number, it chooses the frame texture that a widget's three frames are
// cut from, and for some styles the widget's margins. The game globals keep one standard and one
// minimal theme from the end of loading until they are deleted (each made through its seam, which
// the theme's source file fills); no screen applies one.

#include <cstdint>

#include "runtime/GuiThemeBase.h"

class FontQuad;
class Texture;
class ThemedWidget;

class GUItheme : public GuiThemeBase {
 public:
  ~GUItheme() override = default;
  GUItheme(const GUItheme&) = delete;
  GUItheme& operator=(const GUItheme&) = delete;

  // Dresses the widget for a style; style 0 leaves it as it is. A style the theme does not know
  // ends the program ("Unhandled style"), as does a frame texture that is not loaded.
  virtual void setStyle(ThemedWidget* widget, std::int32_t style) = 0;

  // Replaces the widget's frames by new ones on the texture's skins 1 (frame 1), 0 (frame 3) and
  // 2 (frame 2), each with the widget's margins as its borders. The texture must have three skins.
  static void setFrameTexture(ThemedWidget* widget, Texture* texture);

  // --- fields, in their documented order ---
  std::int32_t firstMetric = 0;
  std::int32_t secondMetric = 0;
  std::int32_t thirdMetric = 0;
  // In the order of a widget's margins: left, top, right, bottom.
  std::int32_t marginLeft = 0;
  std::int32_t marginTop = 0;
  std::int32_t marginRight = 0;
  std::int32_t marginBottom = 0;
  FontQuad* font = nullptr;  // not owned

 protected:
  GUItheme() = default;
};
