/*
 * Shows one flag skin and, when it is pressed, writes its language into the engine and ends the
 * screen on top. The constructor picks and scales the skin; tick does the hit test and makes the
 * choice.
 */
#include "frontend/LanguageFlag.h"

#include "core/ErrorManager.h"
#include "frontend/WidgetHelpers.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

LanguageFlag::LanguageFlag(std::int32_t languageIndex, std::int32_t skinIndex) : languageIndex(languageIndex) {
  bHasInvXform = true;
  Texture* tex = findTexture(u"languageFlags");
  XAF_ASSERT(skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < tex->skins.size());
  setSkin(tex->skins[static_cast<std::size_t>(skinIndex)].get());
  const auto hq2x = static_cast<float>(xaf->hq2x);
  setScale(hq2x, hq2x, scale.z);
}

void LanguageFlag::tick(double, double) {
  const Context* context = Context::getCurrent();
  if (!context || !isPointInside(context->pointerPos) || !xaf->pXafInput->isAnyContactPressed()) return;
  xaf->defaultLanguage = languageIndex;
  XAF_ASSERT(global && global->contextManager && global->contextManager->getTop());
  // The language is stored first, so it is in place when the loader becomes the top screen again
  // and runs its next step.
  global->contextManager->getTop()->bFinished = true;
}

Vector3f LanguageFlag::getNavigationPoint(std::int32_t i) { return getCentreNavigationPoint(*this, bSelectable, i); }
