#pragma once
// The plain theme: one generic frame for every visible style.

#include "frontend/GUItheme.h"

class GUIthemeMinimal : public GUItheme {
 public:
  // Metrics 10, 1, 0, margins 3 on every side; font: the loaded "fontTiny".
  explicit GUIthemeMinimal(FontQuad* fontTiny);

  // 1 invisible; 2 to 11 the generic frame. Margins and metrics stay as they are.
  void setStyle(ThemedWidget* widget, std::int32_t style) override;
};
