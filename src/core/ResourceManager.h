#pragma once
// Maps the names of loaded resources (textures, fonts, sounds, music streams, data blocks) to the
// resources and back. It owns nothing: the resources belong to the game globals' resource holder,
// so the registry must not be used once the game globals are gone.

#include <unordered_map>

#include "core/RuntimeClass.h"
#include "core/UString.h"

class XafBase;

class ResourceManager {
  XAF_DECLARE_ROOT_CLASS(ResourceManager)

 public:
  // Logs "Starting...".
  ResourceManager();
  // Logs the number of resources added; deletes none of them.
  virtual ~ResourceManager();

  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Registers the resource under its name; a name registered before is a fatal assertion.
  void addResource(XafBase* resource, const UString& name);
  // The resource of that name (names compare exactly). An unknown name ends the program with
  // "Could not find resource '%s'." when bFatal is set, and gives null otherwise.
  XafBase* find(bool bFatal, const UString& name) const;
  // The resource's name, or an empty text when it is not registered.
  UString getName(const XafBase* resource) const;
  // The number of resources added.
  int getCount() const { return count; }

 private:
  std::unordered_map<UString, XafBase*> byName;
  std::unordered_map<const XafBase*, UString> byResource;
  int count = 0;
};
