/*
 * The first tick that finds a global object does the whole job and sets bFinished, after which a
 * tick runs nothing beyond the base class's.
 */
#include "render/StandInLoader.h"

#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

StandInLoader::StandInLoader() : StandInScreen(ScreenRegistry::LOADER) {
  bClosable = false;
  bShowPointer = false;
}

void StandInLoader::tickContents(double time, double dt) {
  StandInScreen::tickContents(time, dt);
  if (bFinished || !global) return;
  // The option is copied before applyConfiguration, so that the configuration applied agrees with
  // the device's present mode.
  if (xaf && xaf->pXafGraphics) global->gameConfiguration->bFullScreen = xaf->pXafGraphics->bFullScreen;
  global->applyConfiguration(-1, -1);
  // The persistent background that initPostLoader makes shows these.
  registerTexture(new Texture(0, u"gfx/starfield.jpg"), u"starfield");
  registerTexture(new Texture(Texture::TEXTURE_FORCEALPHA, u"gfx/starfield-hyperspace.jpg"), u"starfieldHyperspace");
  global->initPostLoader();
  bFinished = true;
}
