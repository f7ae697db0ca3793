#pragma once
// The framed, bevelled theme: a frame texture of its own for each of the styles 1 to 11.

#include "frontend/GUItheme.h"

class GUIthemeStandard : public GUItheme {
 public:
  // Metrics 20, 3, 1, margins 5 on every side; font: the loaded "fontSmall".
  explicit GUIthemeStandard(FontQuad* fontSmall);

  // 1 invisible; 2 generic; 3 thick frame (the third metric becomes 2); 4 thin frame; 5 groove;
  // 6 inner bevel panel; 7 edit box; 8 button; 9 button without groove; 10 tab and 11 selected
  // tab, both with the widget's margins set to 10, 5, 5, 10 (left, top, right, bottom) first.
  void setStyle(ThemedWidget* widget, std::int32_t style) override;
};
