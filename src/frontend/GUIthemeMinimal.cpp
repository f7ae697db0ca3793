/*
 * Makes the plain theme, hands its maker to the theme seam, and dresses a widget by picking one of
 * two frame textures for the inherited setFrameTexture to cut the frames from.
 */
#include "frontend/GUIthemeMinimal.h"

#include "core/ErrorManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"

namespace {

constexpr std::int32_t STYLE_INVISIBLE = 1;
constexpr std::int32_t LAST_STYLE = 11;

// The game globals make the theme once the fonts are loaded.
GuiThemeBase* makeMinimalTheme() { return new GUIthemeMinimal(global ? global->fontTiny : nullptr); }
const GuiThemeMinimalSeam::Filler minimalThemeSeam(&makeMinimalTheme);

}  // namespace

GUIthemeMinimal::GUIthemeMinimal(FontQuad* fontTiny) {
  firstMetric = 10;
  secondMetric = 1;
  thirdMetric = 0;
  marginLeft = marginTop = marginRight = marginBottom = 3;
  font = fontTiny;
}

void GUIthemeMinimal::setStyle(ThemedWidget* widget, std::int32_t style) {
  if (style == 0) return;
  // Style 12 is fatal here, while 2 and 11 both end up with the same generic frame.
  if (style < 1 || style > LAST_STYLE) XAF_FATAL(u"Unhandled style");
  setFrameTexture(widget, findTexture(style == STYLE_INVISIBLE ? u"gui-invisible" : u"gui-minimal-generic"));
}
