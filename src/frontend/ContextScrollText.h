#pragma once
// Lines of text rolling slowly up the screen, fading in above the bottom edge and out below the
// top: the credits roll and the intro story. A line is plain centred text, two columns whose gap
// sits on the screen's centre line, or a title. On high detail each text line has a grey copy a
// little deeper, and a title always has two, which gives the roll its depth.
//
// The lines are added at construction time, each one below the last; they then rise, and each is
// removed once it has left the top. The context never finishes by itself.

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "render/Context.h"

class FontQuad;
class TextLabel;

class ContextScrollText : public Context {
 public:
  // The line labels' distance from an edge over which they fade.
  static constexpr float FADE_DISTANCE = 128.0f;
  // How far above the bottom edge a line stays invisible before it fades in.
  static constexpr float BOTTOM_MARGIN = 32.0f;
  // How far past the top edge a line goes before it is removed.
  static constexpr float REMOVAL_MARGIN = 64.0f;

  // An empty roll; the camera looks at y = -H/2, so the roll's y = 0 is the screen's top edge.
  ContextScrollText();

  // --- Context operations replaced ---
  void onActivate(bool /*bFirst*/) override {}
  void onDeactivate(bool /*bFinal*/) override {}
  // The children, then every line rises, takes the alpha of its distance from the edges, and is
  // marked deleted once it is well past the top.
  void tickContents(double time, double dt) override;

  // --- building the roll ---
  // One text line: a centred text when right is empty, else two columns (swapped in right-to-left
  // reading order); on high detail with a grey copy 5 units deeper. Moves the cursor down a line.
  void addText(const UString& left, const UString& right);
  // One title in the large font in three layers (grey and silver behind white), whatever the
  // detail. Moves the cursor down a line of the large font.
  void addTitle(const UString& title);
  // One label at the cursor, which stays where it is.
  void addLine(float depth, UColor colour, const UString& left, const UString& right);
  // The whole credits roll from the current language's texts.
  void fillCredits();

  // --- fields, in their documented order ---
  XafBase* lines;                        // a child; its children are the line labels
  Vector3f velocity{0.0f, 20.0f, 0.0f};  // units per second
  float cursor;                          // y of the next line

 private:
  // The lines object's new label, without drop shadow.
  TextLabel* attachLabel(const Vector3f& at, const UString& text, FontQuad& font, UColor colour);
};
