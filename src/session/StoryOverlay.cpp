/*
 * Creates the object registered under CLASS_ID, deleting it and returning null if it is not also a
 * StoryOverlay.
 */
#include "session/StoryOverlay.h"

#include "core/RuntimeClass.h"
#include "render/Context.h"

Context* StoryOverlay::create() {
  const RuntimeClass* record = RuntimeClassManager::getInstance()->findByID(CLASS_ID);
  Context* made = record ? record->create<Context>() : nullptr;
  if (made && !dynamic_cast<StoryOverlay*>(made)) {
    delete made;
    return nullptr;
  }
  return made;
}
