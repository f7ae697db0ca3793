/*
 * Plays a queue of movement steps and turns the current one into an output placement. In a tick
 * the server first retires a finished step; then the first queued step is ticked, its position,
 * heading and weight are copied in, and local_setPlacement blends them with the followed object's
 * transform. The public setters send remote calls, whose bodies are the local_ methods. The
 * construct call must have run before a step finishes, because commit moves that step into the
 * doneSteps holder.
 */
#include "enemy/Navigator.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/NavigatorCalls.h"
#include "enemy/NavigatorHolder.h"
#include "enemy/NavigatorStep.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameObject.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Navigator, XafBase, 0x7aa0cb6b)

Navigator::Navigator() : followed(this), doneSteps(this) {}

Navigator::~Navigator() {
  if (XafBase* holder = doneSteps.get()) holder->netDelete();
}

// ---- operations replaced ----

void Navigator::tick(double time, double dt) {
  // The check comes before the step's tick, so a step that reaches progress 1 stays current until
  // the next tick and its end placement is output first.
  if (ServerSideScope side; side.runs()) {
    NavigatorStep* finished = getCurrentStep();
    if (finished && finished->progress >= 1.0f) commit(finished);
  }
  bool bShortest = false;
  if (NavigatorStep* step = getCurrentStep()) {
    // Read before the step's tick, which may move progress off 0 and hide that this is its first.
    bShortest = step->progress == 0.0f;
    step->tick(time, dt);
    position = step->position;
    takeHeading(step->heading);
    parentWeight = step->weight;
  }
  // This runs with an empty queue too, since the followed object may have moved while the local
  // placement stood still.
  local_setPlacement(bShortest);
}

void Navigator::render() {
  if (NavigatorStep* step = getCurrentStep()) step->render();
}

int Navigator::listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const {
  // The slot is counted even when the holder is null, as it is before local_construct.
  owned[0] = doneSteps.get();
  return 1;
}

void Navigator::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  GameObject* followedObject = followed.get();
  packet.doPointer(followedObject);
  if (!packet.isWriting()) {
    // Only an object with a Navigator of its own has an angle to follow.
    if (followedObject && !dynamic_cast<NavigatorHolder*>(followedObject)) {
      packet.markMalformed();
      followedObject = nullptr;
    }
    followed.set(followedObject);
  }
  angleBlend.serializeFields(packet);
  XafBase* holder = doneSteps.get();
  packet.doPointer2(holder);
  if (!packet.isWriting()) {
    // The holder is a plain object outside the tree: the navigator deletes it with itself.
    if (holder && (holder->getClass() != &XafBase::staticClass() || holder->parent)) {
      packet.markMalformed();
      holder = nullptr;
    }
    doneSteps.set(holder);
  }
  packet.doPlanar(outPosition);
  packet.doFloat16(outAngle);
  packet.doPlanar(position);
  packet.doFloat16(angle);
  packet.doFloat16(parentWeight);
  packet.doBool(bLoop);
  packet.doBool(bRemoveWhenDone);
  packet.doInt(angleMode);
}

// ---- remote calls ----

void Navigator::construct() { NavigatorConstructRpc(this).send(); }

void Navigator::clear() { NavigatorClearRpc(this).send(); }

void Navigator::setPlacement(const Vector3f& newPosition, float newAngle, float newWeight) {
  NavigatorSetPlacementRpc(this, newPosition, newAngle, newWeight).send();
}

void Navigator::setLoop(bool flag) { NavigatorSetLoopRpc(this, flag).send(); }

void Navigator::setAngleMode(std::int32_t mode) { NavigatorSetAngleModeRpc(this, mode).send(); }

void Navigator::setRemoveWhenDone(bool flag) { NavigatorSetRemoveWhenDoneRpc(this, flag).send(); }

void Navigator::local_construct() { doneSteps.set(registerNewObject()); }

void Navigator::local_clear() {
  // Queued and finished steps both go, so a looping Navigator cannot bring old steps back. The
  // holder itself stays, ready for steps queued later.
  rpcDeleteChildren();
  if (XafBase* holder = doneSteps.get()) holder->rpcDeleteChildren();
}

void Navigator::local_setPlacementFrom(const Vector3f& newPosition, float newAngle, float newWeight) {
  position = newPosition;
  angle = newAngle;
  parentWeight = newWeight;
  // A placement set from outside may jump, so a blended angle takes the shorter way instead of
  // continuing from the last one.
  local_setPlacement(true);
}

// ---- placement ----

void Navigator::local_setPlacement(bool bShortest) {
  const GameObject* frame = followed.get();
  const float w = parentWeight;
  // At weight 0 the local placement is the output unchanged, and the followed object is not
  // consulted.
  if (!frame || w == 0.0f) {
    outPosition = position;
    outAngle = angle;
    return;
  }
  const Vector3f transformed = frame->xform.transformCoord(position);
  const float followedAngle = getFollowedAngle() + angle;
  // At exactly 1 the blend is skipped, so the follower moves rigidly with the followed object.
  if (w == 1.0f) {
    outPosition = transformed;
    outAngle = followedAngle;
    return;
  }
  // With position x 10, transformed x 30 and weight 0.25, the output x is 15.
  outPosition = position + (transformed - position) * std::clamp(w, 0.0f, 1.0f);
  angleBlend.setRange(angle, followedAngle, bShortest);
  outAngle = angleBlend.getValueAt(w);
}

float Navigator::getFollowedAngle() const {
  // Only a follower with a weight asks: what it follows may hold a Navigator of its own.
  const NavigatorHolder* holder = followedHolder();
  const Navigator* theirs = holder ? holder->getNavigator() : nullptr;
  return theirs ? theirs->outAngle : 0.0f;
}

const NavigatorHolder* Navigator::followedHolder() const {
  const GameObject* frame = followed.get();
  if (!frame) return nullptr;
  const std::type_info& type = typeid(*frame);
  if (frame != holderCastFrom || &type != holderCastType) {
    holderCastFrom = frame;
    holderCastType = &type;
    // A failed cast is remembered as null as well, so it is not repeated for the same object and
    // class.
    holderCast = dynamic_cast<const NavigatorHolder*>(frame);
  }
  return holderCast;
}

Vector3f Navigator::toFollowedFrame(const Vector3f& point) const {
  const GameObject* frame = followed.get();
  return frame ? frame->xform.transformCoord(point) : point;
}

// ---- the queue ----

NavigatorStep* Navigator::getCurrentStep() const { return xafCast<NavigatorStep>(static_cast<XafBase*>(firstChild)); }

// Runs on the server only, from tick. The step leaves the queue before it joins the holder, and
// the queue is tested for emptiness only after that.
void Navigator::commit(NavigatorStep* step) {
  XafBase* holder = doneSteps.get();
  XAF_ASSERT(holder != NULL);
  rpcRemoveChild(step);
  holder->rpcAddChild(step);
  // Machines tick with their own frame times and can end slightly apart. Re-sending the placement
  // lets the next step, which reads the Navigator's position on its first tick, start from the
  // same point everywhere.
  setPlacement(position, angle, parentWeight);
  if (!isEmpty()) return;
  if (!bLoop) {
    holder->rpcDeleteChildren();
    return;
  }
  // The loop ends because each pass takes the first child off the holder. Steps finished as A, B
  // are re-queued as A, B.
  while (auto* again = static_cast<XafBase*>(holder->firstChild)) {
    holder->rpcRemoveChild(again);
    // Without the reset the server would commit the step again on a later tick, and its first-tick
    // work would not run. A targetWeight that was negative stays at the value it was given on the
    // first pass.
    if (auto* finished = xafCast<NavigatorStep>(again)) finished->setProgress(0.0f);
    rpcAddChild(again);
  }
}

void Navigator::takeHeading(float heading) {
  switch (angleMode) {
    case ANGLE_NONE:
      angle = 0.0f;
      break;
    case ANGLE_TILT:
      angle = -0.5f * std::cos(heading);
      // Heading 0 gives -0.5, a quarter turn gives 0 and a half turn gives 0.5.
      break;
    case ANGLE_SMALL_TILT:
      angle = -0.25f * std::cos(heading);
      break;
    case ANGLE_HEADING:
    case ANGLE_HEADING_ALSO:
      angle = heading;
      break;
    // An unknown mode keeps the last angle.
    default:
      break;
  }
}
