#pragma once
// The story between planets as an in-game overlay: the scenes of one stack type, played one after
// the other on each client (the scene table lists them; CutscenePlayer plays them). The game
// controller creates a stack, gives it its type and opens it through the session root:
//
//   Context* stack = StoryOverlay::create();     // an OverlayStack, by its class ID
//   dynamic_cast<StoryOverlay*>(stack)->setType(3);   // the map to planet 2, then its scene
//
// Each client lists the scenes once the stack is post-replicated (a late joiner once it has the
// stack), covers the screen and fades each scene in as it starts. A released fire key, fire
// button or touch skips the scene that plays; the overlay's close keys close the whole stack, and
// so does the end of the list. The first client to close it closes it for everyone.

#include <cstdint>
#include <memory>

#include "effects/cutscene/CutscenePlayer.h"
#include "frontend/ContextOverlay.h"
#include "session/StoryOverlay.h"

class OverlayStack : public ContextOverlay, public StoryOverlay {
  XAF_DECLARE_CLASS(OverlayStack)

 public:
  // Type 0, no scenes, no navigation.
  OverlayStack();
  ~OverlayStack() override;

  // --- StoryOverlay ---
  // Sends the type to every machine; a type outside 1 to 14 from this program ends it ("Unknown
  // overlay stack").
  void setType(std::int32_t newType) override;
  // The body: stores the type.
  void local_setType(std::int32_t newType);

  // --- XafBase operations replaced ---
  // The child list, then the type (a peer's type outside 1 to 14 makes the packet malformed).
  void serializeFields(Packet& packet) override;
  // Clients: lists the type's scenes once and covers the screen at once.
  void netPostReplicate() override;

  // --- Context operations replaced ---
  // The overlay's tick, then one step of the scenes (skipped by a release, unless the chat entry
  // is open); finished once none is left.
  void tickContents(double time, double dt) override;
  // The menu, then the scene that plays.
  void renderContents() override;
  // The scene that plays ends, and the current music fades out over a second.
  void onDeactivate(bool bFinal) override;

  // Whether a player's fire key or fire button went up, or a touch was released, in this frame.
  static bool wasSkipReleased();

  // --- fields, in their documented order ---
  std::int32_t type = 0;  // replicated
  // The scenes still to play, with the one activated last; null until the stack is listed.
  std::unique_ptr<CutscenePlayer> player;
};
