/*
 * Makes the bevelled theme, hands its maker to the theme seam, and dresses a widget by looking its
 * style up in a table of frame textures. The tab styles first change the widget's margins, which
 * setFrameTexture then uses as the borders of the new frames. The thick frame also changes a
 * metric of the theme itself.
 */
#include "frontend/GUIthemeStandard.h"

#include "core/ErrorManager.h"
#include "frontend/ThemedWidget.h"
#include "render/Global.h"
#include "render/NamedResources.h"

namespace {

// The frame texture of styles 1 to 11.
constexpr const char16_t* STYLE_TEXTURES[] = {
    u"gui-invisible",          u"gui-standard-generic",      u"gui-standard-thickframe",
    u"gui-standard-thinframe", u"gui-standard-groove",       u"gui-standard-panel-bevelinner",
    u"gui-standard-editbox",   u"gui-standard-button",       u"gui-standard-button-nogroove",
    u"gui-standard-tab",       u"gui-standard-tab-selected",
};
constexpr std::int32_t STYLE_COUNT = static_cast<std::int32_t>(std::size(STYLE_TEXTURES));
constexpr std::int32_t STYLE_THICK_FRAME = 3;
constexpr std::int32_t STYLE_TAB = 10;
constexpr std::int32_t STYLE_TAB_SELECTED = 11;

// The game globals make the theme once the fonts are loaded.
GuiThemeBase* makeStandardTheme() { return new GUIthemeStandard(global ? global->fontSmall : nullptr); }
const GuiThemeStandardSeam::Filler standardThemeSeam(&makeStandardTheme);

}  // namespace

GUIthemeStandard::GUIthemeStandard(FontQuad* fontSmall) {
  firstMetric = 20;
  secondMetric = 3;
  thirdMetric = 1;
  marginLeft = marginTop = marginRight = marginBottom = 5;
  font = fontSmall;
}

void GUIthemeStandard::setStyle(ThemedWidget* widget, std::int32_t style) {
  if (style == 0) return;
  if (style < 1 || style > STYLE_COUNT) XAF_FATAL(u"Unhandled style");
  // The tabs' frames are cut with their own margins.
  if (style == STYLE_TAB || style == STYLE_TAB_SELECTED) {
    widget->marginLeft = 10;
    widget->marginTop = 5;
    widget->marginRight = 5;
    widget->marginBottom = 10;
  }
  // Styles count from 1 and the table from 0, so style 10 takes entry 9, "gui-standard-tab".
  setFrameTexture(widget, findTexture(STYLE_TEXTURES[style - 1]));
  // The metric belongs to the theme, so it stays 2 for the styles set after this one.
  if (style == STYLE_THICK_FRAME) thirdMetric = 2;
}
