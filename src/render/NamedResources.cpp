#include "render/NamedResources.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "render/FontQuad.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/Sound.h"

namespace {

// The resource of that name, which must be of the given kind.
XafBase* findOfKind(const UString& name, const RuntimeClass& kind) {
  ResourceManager* resources = coreServices().resourceManager;
  XAF_ASSERT(resources != nullptr);
  XafBase* found = resources->find(true, name);
  XAF_ASSERT(found->getClass()->isKindOf(&kind));
  return found;
}

}  // namespace

Skin* findSkin(const UString& name) { return static_cast<Skin*>(findOfKind(name, Skin::staticClass())); }

Texture* findTexture(const UString& name) { return static_cast<Texture*>(findOfKind(name, Texture::staticClass())); }

Quad* findQuad(const UString& name) { return static_cast<Quad*>(findOfKind(name, Quad::staticClass())); }

Sound* findSoundByName(const UString& name) { return static_cast<Sound*>(findOfKind(name, Sound::staticClass())); }

FontQuad* findFont(const UString& name) { return static_cast<FontQuad*>(findOfKind(name, FontQuad::staticClass())); }

Sound* findSound(const UString& name) { return static_cast<Sound*>(findOfKind(name, Sound::staticClass())); }
