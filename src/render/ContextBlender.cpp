#include "render/ContextBlender.h"

#include "render/BlenderCamera.h"

XAF_REGISTER_CLASS(ContextBlender, Context)

ContextBlender::ContextBlender() {
  delete pCamera;
  pCamera = new BlenderCamera;
}

ContextBlender::~ContextBlender() = default;

BlenderCamera* ContextBlender::getBlenderCamera() const { return static_cast<BlenderCamera*>(pCamera); }
