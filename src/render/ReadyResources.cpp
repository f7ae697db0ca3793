/*
 * Walks the resource holder's list and does the pending work of each texture, sound and music
 * stream it can serve. No position is kept between calls: each starts again at the first child and
 * skips what is already done, so repeated slices make progress.
 */
#include "render/ReadyResources.h"

#include "render/Global.h"
#include "render/Texture.h"
#include "runtime/AudioAccess.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

// Readies the resources in order while hasTime() allows; a sound being decoded elsewhere is waited
// for, or passed over. Whether every resource is ready.
bool readyResources(const std::function<bool()>& hasTime, bool bWaitForDecoding) {
  if (!global || !global->resourceHolder) return true;
  const bool bGraphics = xaf && xaf->pXafGraphics && xaf->pXafGraphics->dxDevice;
  const bool bAudio = activeAudio() != nullptr;
  bool bAllReady = true;
  for (BasicLink* link = global->resourceHolder->firstChild; link; link = link->next) {
    auto* resource = static_cast<XafBase*>(link);
    if (auto* texture = xafCast<Texture>(resource)) {
      // Resources that cannot be served here do not clear bAllReady, so true means that nothing is
      // left to do now, not that everything is loaded.
      if (!bGraphics || texture->fileName.empty() || texture->isResident()) continue;
      // Asked only once work is known to be needed, so finished resources use up no slice.
      if (!hasTime()) return false;
      texture->makeResident();
    } else if (auto* sound = xafCast<Sound>(resource)) {
      if (!bAudio || sound->pSample) continue;
      if (!bWaitForDecoding && sound->isBeingDecoded()) {
        // The walk goes on, so one busy sound does not hold up the resources behind it.
        bAllReady = false;
        continue;
      }
      if (!hasTime()) return false;
      sound->readySample();
    } else if (auto* stream = dynamic_cast<SoundStream*>(resource)) {
      if (!bAudio || stream->pStream) continue;
      if (!hasTime()) return false;
      stream->recreateSoundStream();
    }
  }
  return bAllReady;
}

}  // namespace

void readyRegisteredResources() {
  // With time always granted and waiting on, no path returns false, so the result is dropped.
  readyResources([] { return true; }, true);
}

bool readyRegisteredResourcesWhile(const std::function<bool()>& hasTime) { return readyResources(hasTime, false); }
