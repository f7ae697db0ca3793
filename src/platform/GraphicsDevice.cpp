/*
 * Keeps the two-way tie between a device and its resources, so that either may be destroyed first.
 */
#include "platform/GraphicsDevice.h"

#include <algorithm>

namespace platform {

GraphicsResource::GraphicsResource(GraphicsDevice* device, Kind kind) : owner(device), resourceKind(kind) {
  if (owner) owner->resources.push_back(this);
}

GraphicsResource::~GraphicsResource() {
  if (!owner) return;
  auto& list = owner->resources;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  owner->resourceDestroyed(this);
}

GraphicsDevice::GraphicsDevice() = default;

GraphicsDevice::~GraphicsDevice() { detachResources(); }

void GraphicsDevice::detachResources() {
  std::vector<GraphicsResource*> detached;
  detached.swap(resources);
  for (GraphicsResource* resource : detached) {
    // The owner is cleared only after the release, and from then on the resource's destructor
    // returns early instead of reaching a dead device.
    resource->releaseDeviceObjects();
    resource->owner = nullptr;
  }
}

}  // namespace platform
