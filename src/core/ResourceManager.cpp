/*
 * Keeps two maps in step, from name to resource and from resource to name, both filled only by
 * addResource. Lookups change neither map. Entries are not removed one by one, so a registered
 * pointer stays in them until the registry is destroyed.
 */
#include "core/ResourceManager.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"

XAF_REGISTER_CLASS_NO_FACTORY(ResourceManager, ResourceManager)

ResourceManager::ResourceManager() { XAF_LOG(u"Starting..."); }

ResourceManager::~ResourceManager() { XAF_LOG(formatString(u"Destroying %d resources.", count)); }

void ResourceManager::addResource(XafBase* resource, const UString& name) {
  // The report names the check as "map.find(key) == map.end()".
  const auto& map = byName;
  const UString& key = name;
  XAF_ASSERT(map.find(key) == map.end());
  byName.emplace(name, resource);
  byResource.try_emplace(resource, name);  // a resource under two names keeps its first
  // Counts names, not distinct objects: one resource added under two names counts as 2.
  ++count;
}

XafBase* ResourceManager::find(bool bFatal, const UString& name) const {
  auto found = byName.find(name);
  if (found != byName.end()) return found->second;
  if (bFatal) XAF_FATAL(formatString(u"Could not find resource '%s'.", name));
  return nullptr;
}

UString ResourceManager::getName(const XafBase* resource) const {
  auto found = byResource.find(resource);
  return found == byResource.end() ? UString() : found->second;
}
