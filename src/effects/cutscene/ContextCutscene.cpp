/*
 * Provides the stage on which a cutscene script plays: a layer for actors and bubbles, a layer
 * with three narrator lines, and helpers for camera, music and screen fade. Each tick hands the
 * scene to the script first and then ticks the children, so they already see what the script
 * changed. The helpers mostly start something and return at once; the bubbles, camera moves and
 * fades then run by themselves.
 */
#include "effects/cutscene/ContextCutscene.h"

#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneScript.h"
#include "frontend/WidgetHelpers.h"
#include "platform/AudioMixer.h"
#include "render/BlenderCamera.h"
#include "render/CameraMove.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/ScreenTransition.h"
#include "runtime/AudioAccess.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

ContextCutscene::ContextCutscene() {
  actorLayer = new XafBase;
  addChild(actorLayer);
  textLayer = new Context;
  addChild(textLayer);

  FontQuad* font = findFont(u"fontLarge");
  // Heights are measured from the screen's centre, so the lowest line sits NARRATOR_BOTTOM above
  // the bottom edge and the others stack upwards from it.
  const float lowest = static_cast<float>(NARRATOR_BOTTOM - screenHalfHeight());
  const float spacing = static_cast<float>(font->fontHeight + NARRATOR_GAP);
  for (std::int32_t i = 0; i < 3; ++i) {
    auto* messenger = new Messenger;
    messenger->pFont = font;
    messenger->position = Vector3f(0.0f, lowest + spacing * static_cast<float>(i), 0.0f);
    messenger->bAnimated = true;
    // The narrator's lines stay for the whole scene, empty or not.
    messenger->bRemoveWhenEmpty = false;
    textLayer->addChild(messenger);
    messengers[i] = messenger;
  }

  // Without a context manager there is no overlay to take, which is why fadeOut tests the pointer.
  if (global && global->contextManager) transition = global->contextManager->transitionOverlay;
}

ContextCutscene::~ContextCutscene() = default;

void ContextCutscene::onActivate(bool) {
  if (music) switchMusic(music);
}

// Asking for the music that is already current changes nothing, so a scene that is activated again
// does not restart its own track.
void ContextCutscene::switchMusic(SoundStream* newMusic) {
  XafAudio* audio = activeAudio();
  if (!audio || audio->pCurrentMusic == newMusic) return;
  // A music that a scene faded out is no longer current but may still be sliding to silence; a
  // playing stream does not start again, so it is stopped and starts afresh instead.
  if (newMusic->pStream && audio->getMixer().channelIsActive(newMusic->pStream) != platform::AUDIO_ACTIVE_STOPPED)
    audio->getMixer().channelStop(newMusic->pStream);
  audio->setCurrentMusic(newMusic);
}

UString ContextCutscene::textOf(std::int32_t key) { return UString(xaf->pLanguage->getText(key)); }

std::int32_t ContextCutscene::screenHalfWidth() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return (graphics ? graphics->screenWidth : 800) / 2;
}

std::int32_t ContextCutscene::screenHalfHeight() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return (graphics ? graphics->screenHeight : 480) / 2;
}

void ContextCutscene::onDeactivate(bool) {}

void ContextCutscene::tickContents(double time, double dt) {
  if (script) script->run(*this, time, dt);
  XafBase::tick(time, dt);
}

// Splits the text at each bar and gives the pieces to narrator lines from the top down. With
// firstMessenger 0, "A|B" puts A on messenger 2 and B on messenger 1, the lowest; with
// firstMessenger 3 they go to 3 and 2.
void ContextCutscene::sayLine(std::int32_t firstMessenger, const UString& text, double seconds) {
  std::vector<UString> pieces;
  // The added bar ends the last piece, so the loop needs no special case after it. An empty text
  // becomes one empty piece.
  const UString cut = text + u'|';
  std::size_t start = 0;
  for (std::size_t bar = cut.find(u'|'); bar != UString::npos; bar = cut.find(u'|', start)) {
    pieces.push_back(cut.substr(start, bar - start));
    start = bar + 1;
  }
  // Piece numbers must stay within 1 to 3: four pieces with firstMessenger 0 would begin at
  // messenger 4, which is fatal in narratorHelper.
  const std::int32_t first = firstMessenger > 0 ? firstMessenger : static_cast<std::int32_t>(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k)
    narratorHelper(first - static_cast<std::int32_t>(k), pieces[k], seconds);
}

void ContextCutscene::narratorHelper(std::int32_t messenger, const UString& text, double seconds) {
  Messenger* line = getMessenger(messenger);
  if (!line) XAF_FATAL(u"Unknown messenger.");
  line->setText(text, seconds);
}

// Messengers are numbered from 1 at the bottom; other numbers give null.
Messenger* ContextCutscene::getMessenger(std::int32_t number) const {
  return number >= 1 && number <= 3 ? messengers[number - 1] : nullptr;
}

Vector3f ContextCutscene::between(const Vector3f& from, const Vector3f& to, float t, std::int32_t curve) {
  Vector3f at;
  at.setInterpolated(from, to, t, curve);
  return at;
}

// Places the bubble up and to the right of the speaker, or up and to the left when mirrored. The
// place is worked out once, so the bubble does not follow a speaker who walks on. Without a
// speaker nothing happens.
void ContextCutscene::addSpeechBubble(bool bMirrored, const UString& text, double seconds) {
  if (!speaker) return;
  const Vector3f& at = speaker->position;
  addBubbleAt(Vector3f(at.x + (bMirrored ? -BUBBLE_OFFSET : BUBBLE_OFFSET), at.y + BUBBLE_OFFSET, at.z), bMirrored,
              text, seconds);
}

// The bubble marks itself deleted when its time runs out, so the returned pointer must not be kept
// beyond that unless bRemoveWhenDone is cleared. Seconds of 0 or less let the text's length
// decide.
SpeechBubble* ContextCutscene::addBubbleAt(const Vector3f& at, bool bMirrored, const UString& text, double seconds) {
  auto* bubble = new SpeechBubble(0);
  bubble->setPosition(at);
  if (bMirrored) bubble->setScale(-1.0f, 1.0f, 1.0f);
  bubble->setText(0.0f, text, seconds);
  actorLayer->addChild(bubble);
  playSound(u"speechBeep");
  return bubble;
}

void ContextCutscene::addCameraMove(const Vector3f& target, std::int32_t curve, double seconds) {
  BlenderCamera* camera = getBlenderCamera();
  auto* move = new CameraMove;
  // The camera keeps its own z, so the z of the given target is ignored.
  move->position = Vector3f(target.x, target.y, camera->position.z);
  move->target.x = target.x;
  move->target.y = target.y;
  move->curveType = curve;
  move->duration = seconds;
  camera->addChild(move);
}

void ContextCutscene::shakeCamera(double amplitude, double seconds) {
  BlenderCamera* camera = getBlenderCamera();
  camera->shakeAmplitude = amplitude;
  camera->shakeDuration = seconds;
  // Resetting the elapsed time makes a new shake run its full length even if one is still under
  // way.
  camera->shakeElapsed = 0.0;
}

void ContextCutscene::fadeOut() {
  if (transition) transition->target = 1.0f;
}

void ContextCutscene::musicOut(double fadeSeconds) {
  XafAudio* audio = activeAudio();
  if (!audio || !audio->pCurrentMusic) return;
  audio->pCurrentMusic->setVolume(0.0f, static_cast<float>(fadeSeconds));
  // The fading stream stops being current at once, so switchMusic will accept the same music again
  // and stop its fading remainder first.
  audio->pCurrentMusic = nullptr;
}
