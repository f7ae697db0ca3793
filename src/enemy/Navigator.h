#pragma once
// The movement controller of an enemy: a queue of movement steps (its children, the first one
// current) whose position and heading become a local placement, placed relative to a followed
// object with a weight between 0 (ignore it) and 1 (move rigidly with it). The owner copies
// outPosition and outAngle into its own placement after each tick.
//
// Every machine ticks the current step from its own frame time; only the server decides that a
// step is finished, and commits it through remote calls, so every machine holds the same queue. A
// step is queued on the server, which announces it to the clients:
//
//   createObjectWith<MotionLine>(navigator, [](MotionLine& step) { step.setTarget(100.0f, false, target); });
//
// The Navigator, its queued steps and its finished ones (the children of doneSteps) live outside
// the world tree: the owner ticks the Navigator and deletes it with itself.

#include <cstdint>
#include <typeinfo>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "core/XafBase.h"
#include "render/InterpolatedAngle.h"

class GameObject;
class NavigatorHolder;
class NavigatorStep;

// How the local angle follows the current step's heading h.
enum NavigatorAngleMode : std::int32_t {
  ANGLE_NONE = 0,          // always 0
  ANGLE_TILT = 1,          // -0.5 cos h: a small tilt for sprites that stay upright
  ANGLE_SMALL_TILT = 2,    // -0.25 cos h
  ANGLE_HEADING = 3,       // h (the default)
  ANGLE_HEADING_ALSO = 4,  // h
};

class Navigator : public XafBase {
  XAF_DECLARE_CLASS(Navigator)

 public:
  Navigator();
  // doneSteps goes through its netDelete, then the queued steps with the children.
  ~Navigator() override;

  // --- operations replaced ---
  // The server commits a finished step (at most one per tick), every machine ticks the current
  // step and takes its placement, and the output is computed. Neither the state machine nor any
  // other child is ticked.
  void tick(double time, double dt) override;
  // The current step's debug drawing only.
  void render() override;
  // The child list (the queued steps), followed, the angle blend, doneSteps, the output and local
  // placement (x and y only; z reads as 0 on both ends), then bLoop, bRemoveWhenDone, angleMode.
  void serializeFields(Packet& packet) override;
  // doneSteps.
  int listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const override;

  // --- remote calls on every machine ---
  void construct();
  void clear();
  // The placement's z is not sent: it becomes 0 everywhere, the sender included.
  void setPlacement(const Vector3f& newPosition, float newAngle, float newWeight);
  void setLoop(bool flag);
  void setAngleMode(std::int32_t mode);
  void setRemoveWhenDone(bool flag);
  // Bodies. local_construct makes and registers doneSteps; it needs a role that takes new objects.
  void local_construct();
  void local_clear();
  void local_setPlacementFrom(const Vector3f& newPosition, float newAngle, float newWeight);
  void local_setLoop(bool flag) { bLoop = flag; }
  void local_setAngleMode(std::int32_t mode) { angleMode = mode; }
  void local_setRemoveWhenDone(bool flag) { bRemoveWhenDone = flag; }

  // --- placement ---
  // The output from the local placement and the followed object; bShortest makes a blended angle
  // turn the shorter way (a step that starts now), else it stays continuous with the last one.
  void local_setPlacement(bool bShortest);
  // The followed object's Navigator's output angle (0 when it has none).
  float getFollowedAngle() const;
  // A local point in the followed object's world frame (the point itself when nothing is followed).
  Vector3f toFollowedFrame(const Vector3f& point) const;

  // --- the queue ---
  // The first queued step; null when the queue is empty or a peer put something else first.
  NavigatorStep* getCurrentStep() const;
  bool isEmpty() const { return firstChild == nullptr; }

  // --- fields, in their documented order ---
  // Always a game object with a Navigator of its own (NavigatorHolder); null when none.
  WatchedPointerTo<GameObject> followed;
  Vector3f outPosition;
  float outAngle = 0.0f;
  Vector3f position;
  float angle = 0.0f;
  float parentWeight = 0.0f;
  // The owner removes itself once the queue is empty.
  bool bRemoveWhenDone = false;
  std::int32_t angleMode = ANGLE_HEADING;
  // Finished steps return to the queue, in the order they finished, when it runs empty.
  bool bLoop = false;
  InterpolatedAngle angleBlend{1, true};
  // A plain holder whose children are the finished steps; made by local_construct. Watched, so a
  // peer deleting the holder leaves no dangling pointer.
  WatchedPointer doneSteps;

 private:
  // Server side: the finished step leaves the queue, the end placement is re-sent, and an empty
  // queue deletes or re-queues the finished steps.
  void commit(NavigatorStep* step);
  // The local angle from a step's heading by angleMode.
  void takeHeading(float heading);

  // The followed object as a NavigatorHolder, asked every tick: the cross-cast is made again only
  // when another object, or one of another class, is followed. An object of the same class at the
  // same address gives the same answer, so a deleted and replaced one is never mistaken.
  const NavigatorHolder* followedHolder() const;
  mutable const GameObject* holderCastFrom = nullptr;
  mutable const std::type_info* holderCastType = nullptr;
  mutable const NavigatorHolder* holderCast = nullptr;
};
