#pragma once
// A context whose camera is a BlenderCamera: it can travel along timed camera moves and be
// shaken. The base of the background and cutscene screens.

#include "core/RuntimeClass.h"
#include "render/Context.h"

class BlenderCamera;

class ContextBlender : public Context {
  XAF_DECLARE_CLASS(ContextBlender)

 public:
  // The default camera replaced by a BlenderCamera at home on the default position.
  ContextBlender();
  ~ContextBlender() override;

  // The context's camera as the BlenderCamera it is.
  BlenderCamera* getBlenderCamera() const;
};
