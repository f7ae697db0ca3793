#include "render/ReadyResources.h"

#include "render/Global.h"
#include "render/Texture.h"
#include "runtime/AudioAccess.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

void readyRegisteredResources() {
  if (!global || !global->resourceHolder) return;
  const bool bGraphics = xaf && xaf->pXafGraphics && xaf->pXafGraphics->dxDevice;
  const bool bAudio = activeAudio() != nullptr;
  for (BasicLink* link = global->resourceHolder->firstChild; link; link = link->next) {
    auto* resource = static_cast<XafBase*>(link);
    if (auto* texture = xafCast<Texture>(resource); texture && bGraphics && !texture->fileName.empty())
      texture->makeResident();
    else if (auto* sound = xafCast<Sound>(resource); sound && bAudio)
      sound->readySample();
    else if (auto* stream = dynamic_cast<SoundStream*>(resource); stream && bAudio)
      stream->recreateSoundStream();
  }
}
