/*
 * Finds registered resources by name through one template, findOfKind, to which each typed finder
 * passes its class, the word for it and whether a missing name is fatal. The registry is fetched
 * from the core services on each call, so no pointer is cached here.
 */
#include "render/NamedResources.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "render/FontQuad.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"

namespace {

// The core services must hold the registry before the first lookup.
ResourceManager& resources() {
  ResourceManager* registry = coreServices().resourceManager;
  XAF_ASSERT(registry != nullptr);
  return *registry;
}

// What a resource is, in the words of the messages.
UString kindOf(const XafBase& resource) {
  // The first match wins, so a class derived from another one listed must be tested before it, or
  // the message would name the base kind.
  if (dynamic_cast<const Quad*>(&resource)) return u"quad";
  if (dynamic_cast<const Skin*>(&resource)) return u"skin";
  if (dynamic_cast<const Texture*>(&resource)) return u"texture";
  if (dynamic_cast<const FontQuad*>(&resource)) return u"font";
  if (dynamic_cast<const Sound*>(&resource)) return u"sound";
  if (dynamic_cast<const SoundStream*>(&resource)) return u"sound stream";
  if (dynamic_cast<const SourceData*>(&resource)) return u"data block";
  return resource.getClass()->getName();
}

// The resource of that name as a T (a kind called kindName); null for a missing name unless bFatal.
template <class T>
T* findOfKind(const UString& name, const char16_t* kindName, bool bFatal) {
  XafBase* found = resources().find(bFatal, name);
  if (!found) return nullptr;
  // Derived classes pass the cast too: findSkin also accepts a NinePatchFrame. Asking findTexture
  // for a sound stream named "musicMenu" gives "Resource 'musicMenu' is a sound stream, not a
  // texture."
  auto* resource = dynamic_cast<T*>(found);
  if (!resource) XAF_FATAL(formatString(u"Resource '%s' is a %s, not a %s.", name, kindOf(*found), kindName));
  return resource;
}

}  // namespace

Skin* findSkin(const UString& name) { return findOfKind<Skin>(name, u"skin", true); }

Texture* findTexture(const UString& name) { return findOfKind<Texture>(name, u"texture", true); }

Quad* findQuad(const UString& name) { return findOfKind<Quad>(name, u"quad", true); }

Sound* findSound(const UString& name) { return findOfKind<Sound>(name, u"sound", true); }

SoundStream* findSoundStream(const UString& name) { return findOfKind<SoundStream>(name, u"sound stream", true); }

FontQuad* findFont(const UString& name) { return findOfKind<FontQuad>(name, u"font", true); }

SourceData* findDataBlock(const UString& name) { return findOfKind<SourceData>(name, u"data block", true); }

Texture* findOptionalTexture(const UString& name) { return findOfKind<Texture>(name, u"texture", false); }

bool isResourceRegistered(const UString& name) { return resources().find(false, name) != nullptr; }

// The result needs no null test, because findSound treats a missing name as fatal.
void playSound(const UString& name) { findSound(name)->play(); }

void playSoundAtFrequency(const UString& name, float factor) { findSound(name)->playAtFrequency(factor); }
