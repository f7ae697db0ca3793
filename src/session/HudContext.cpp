#include "session/HudContext.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "player/GameEffects.h"
#include "render/FontQuad.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(HudContext, Context, 0xeabb58a6)

namespace {

std::unique_ptr<XafBase> makeLine(const char16_t* fontName, float y, bool bAnimated) {
  ResourceManager* resources = coreServices().resourceManager;
  XAF_ASSERT(resources != NULL);
  auto* font = static_cast<FontQuad*>(resources->find(true, fontName));
  return std::unique_ptr<XafBase>(
      GameEffects::get(u"makeMessenger").makeMessenger(font, Vector3f(0.0f, y, 0.0f), bAnimated, false));
}

}  // namespace

HudContext::HudContext() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const std::int32_t halfHeight = (graphics ? graphics->screenHeight : 480) / 2;
  messenger1 = makeLine(u"fontMedium", 105.0f, true);
  messenger2 = makeLine(u"fontLarge", 50.0f, true);
  messenger3 = makeLine(u"fontMedium", 10.0f, true);
  messenger8 = makeLine(u"fontSmall", static_cast<float>(30 - halfHeight), false);
  messenger9 = makeLine(u"fontSmall", static_cast<float>(10 - halfHeight), false);
}

HudContext::~HudContext() = default;

bool HudContext::isClientRole() {
  NetRole* role = THEROLE;
  return role && !role->isServerRole();
}

XafBase* HudContext::getMessenger(std::int32_t number) const {
  switch (number) {
    case 1: return messenger1.get();
    case 2: return messenger2.get();
    case 3: return messenger3.get();
    case 8: return messenger8.get();
    case 9: return messenger9.get();
    default: return nullptr;
  }
}

void HudContext::tickContents(double time, double dt) {
  if (!isClientRole()) return;
  XafBase::tick(time, dt);
  for (XafBase* line : {messenger1.get(), messenger2.get(), messenger3.get(), messenger8.get(), messenger9.get()})
    line->tick(time, dt);
}

void HudContext::renderContents() {
  if (!isClientRole()) return;
  XafBase::render();
  NetRole* role = THEROLE;
  if (role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) return;
  for (XafBase* line : {messenger1.get(), messenger2.get(), messenger3.get(), messenger8.get(), messenger9.get()})
    line->render();
}
