#include "render/StandInScreen.h"

#include "core/Logger.h"
#include "core/TextFormat.h"

StandInScreen::StandInScreen(const UString& name) : name(name) { bAutoDelete = true; }

void StandInScreen::onActivate(bool bFirst) {
  Context::onActivate(bFirst);
  XAF_LOG(formatString(u"Stand-in screen '%s' activated.", name));
}
