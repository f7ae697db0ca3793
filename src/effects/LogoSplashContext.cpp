/*
 * Sets up the whole splash in the constructor: a single sprite fades and removes itself by its own
 * lifetime, while the context ends separately by its duration.
 */
#include "effects/LogoSplashContext.h"

#include "core/Logger.h"
#include "render/FadingSprite.h"
#include "render/NamedResources.h"
#include "render/ScreenRegistry.h"

namespace {

constexpr UColor BLACK{0xff000000u};
// The logo keeps its proportions on any window.
constexpr std::int32_t ASPECT_KEPT = 1;

Context* makeLogoSplash() { return new LogoSplashContext; }
// Hands the factory to the registry during static initialisation.
const ScreenRegistry::Filler logoSplash(ScreenRegistry::LOGO_SPLASH, &makeLogoSplash);

}  // namespace

LogoSplashContext::LogoSplashContext() {
  duration = DURATION;
  bAutoDelete = true;
  bSkippable = true;
  bShowPointer = false;
  clearColor = BLACK;
  auto* logo = new FadingSprite;
  logo->scaleMode = ASPECT_KEPT;
  logo->setSkin(findSkin(u"morrowkin:0"));
  logo->delay = 0.0;
  logo->lifetime = LOGO_LIFETIME;
  logo->fadeInTime = LOGO_FADE_IN;
  // The fade-out ends with the lifetime, so it starts at 2.5 - 0.5 = 2 s.
  logo->fadeOutTime = LOGO_FADE_OUT;
  logo->bDeleteWhenDone = true;
  addChild(logo);
}

void LogoSplashContext::onActivate(bool bFirst) {
  Context::onActivate(bFirst);
  XAF_LOG(u"Showing the logo splash.");
}
