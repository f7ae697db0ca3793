/*
 * The destructor clears the netManager field when it points at this screen, since it would dangle
 * otherwise; a null or other global fails the cast.
 */
#include "render/StandInScreen.h"

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "render/GameGlobal.h"

StandInScreen::StandInScreen(const UString& name) : name(name) { bAutoDelete = true; }

StandInScreen::~StandInScreen() {
  if (auto* game = dynamic_cast<GameGlobal*>(global); game && game->netManager == this) game->netManager = nullptr;
}

void StandInScreen::onActivate(bool bFirst) {
  Context::onActivate(bFirst);
  XAF_LOG(formatString(u"Stand-in screen '%s' activated.", name));
}
