#include "render/ContextBlender.h"

#include "render/BlenderCamera.h"

// Replicated: the game world of a session is one.
XAF_REGISTER_REPLICATED_CLASS(ContextBlender, Context)

ContextBlender::ContextBlender() {
  delete pCamera;
  pCamera = new BlenderCamera;
}

ContextBlender::~ContextBlender() = default;

BlenderCamera* ContextBlender::getBlenderCamera() const { return static_cast<BlenderCamera*>(pCamera); }
