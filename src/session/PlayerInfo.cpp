/*
 * Turns one player's input into ship controls and keeps that player's counters in step across
 * machines. On the owning client a tick gathers devices into a target position and latches, and
 * each network tick sends them; the receiving record turns them into edges that its server tick
 * ends again. A counter changes through a sender, whose call runs the matching local_ body. Bodies
 * call senders in turn, so added points can lead to an extra life, its bonus and more points.
 * Replication and saved games share one block of counters, whose order is part of both formats.
 */
#include "session/PlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "platform/InputTypes.h"
#include "player/GameControllerInterface.h"
#include "player/PeerValues.h"
#include "player/PlayerObject.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/MovingTextLabel.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfoCalls.h"
#include "session/TargetSnapshot.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(PlayerInfo, XafBase, 0x42d74159)

const PlayerInfo::Bonus PlayerInfo::BONUSES[12] = {
    {0x800080ffu, u"bonusBeep"}, {0x80ff0000u, u"extraLife"}, {0x80ff0000u, u"extraMissile"},
    {0x80ffffffu, u"bonusBeep"}, {0x80ff8000u, u"bonusBeep"}, {0x80ff8000u, u"bonusBeep"},
    {0x80ff00ffu, u"bonusBeep"}, {0x80808080u, u"bonusBeep"}, {0x80ffff00u, u"bonusBeep"},
    {0x8000ff00u, u"bonusBeep"}, {0x8000ffffu, u"bonusBeep"}, {0xc00000ffu, u"bonusBeep"},
};

namespace {

const char16_t* text(int key) {
  XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
  return xaf->pLanguage->getText(key);
}

// The lowest input code that went down in this frame among those the server reads from a
// player's key code: Escape, Pause and the two joystick pause buttons (0 binds none); 0 for none.
// Only these are read, not every code the input knows.
std::int32_t pressedPauseCode(const XafInput& input, const GameConfiguration& config) {
  std::int32_t found = 0;
  const auto take = [&](std::int32_t code) {
    // Comparing with found makes the result independent of the order of the calls below: with
    // Escape (1) and Pause (197) pressed in one frame, 1 comes out either way.
    if (code > 0 && (found == 0 || code < found) && input.wasKeyPressed(code)) found = code;
  };
  take(platform::DIK_ESCAPE);
  take(platform::DIK_PAUSE);
  for (const std::int32_t button : config.joystickMenu) take(button);
  return found;
}

// The session's running time on this machine: its role's clock.
double runningTime() {
  const NetRole* role = THEROLE;
  return role ? role->roleTime : 0.0;
}

std::int32_t engineFrame() { return xaf ? xaf->frameNumber : 0; }

// The role of the second player of a two-player game on one computer: its own control set, and no
// mouse, touch, key codes or characters.
bool isSecondLocalRole(const NetRole& role) { return role.gameType == NetRole::GAME_DOUBLE && role.bSecondClient; }

// A velocity component brakes toward 0 by the step, and never beyond the speed either way.
void brake(float& value, float step, float maxSpeed) {
  // Stopping at 0 keeps a small velocity from changing direction: 30 braked by 50 gives 0, not
  // -20. A value of exactly 0 takes neither branch and stays.
  if (value > 0.0f)
    value = std::min(std::max(value - step, 0.0f), maxSpeed);
  else if (value < 0.0f)
    value = std::max(std::min(value + step, 0.0f), -maxSpeed);
}

float planarLength(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A chat line as others see it: control characters and the log's column mark would let a player
// forge lines in the console and the message list.
UString cleanChatText(const UString& text) {
  UString clean;
  // Unwanted characters are dropped, not replaced: "a|b" becomes "ab", and a line made up of
  // nothing else becomes empty.
  for (char16_t c : text)
    if (c >= 0x20 && c != u'|') clean.push_back(c);
  return clean;
}

}  // namespace

PlayerInfo::PlayerInfo() {
  NetRole* role = THEROLE;
  if (role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) bPointerSteering = false;
}

PlayerInfo::~PlayerInfo() {
  // The reference may already be empty, so the ship is deleted only if it is still there.
  if (XafBase* shipObject = ship.get()) shipObject->netDelete();
}

bool PlayerInfo::isLocal() const {
  NetRole* role = THEROLE;
  // hostID holds the host's unsigned 32 bits in a signed field, so the role's ID is cast the same
  // way before comparing. Without a role no record counts as local.
  return role && static_cast<std::int32_t>(role->hostUID) == hostID;
}

// ---- replication ----

void PlayerInfo::tick(double time, double dt) {
  // Each scope object lives for its own if statement, so the server's is gone before the client's
  // is made. On a machine with both sides, both halves run, the server's first.
  if (ServerSideScope side; side.runs()) tickServer();
  if (ClientSideScope side; side.runs() && isLocal()) tickOwner(dt);
  PlayerRecord::tick(time, dt);
}

void PlayerInfo::tickServer() {
  // The streak ends once more than a second has passed since the last kill, and counts only in a
  // wave without missiles. Four kills earn 100 * 4 = 400 points, three earn nothing, yet both can
  // raise largestMultikill. The count goes back to 0 in either case.
  if (runningTime() > lastKillTime + MULTIKILL_GAP) {
    Stats& stats = GC->waveStats;
    if (stats.missilesUsed == 0) {
      if (multikillCount > MULTIKILL_MIN_BONUS) giveBonus(BONUS_MULTIKILL, multikillCount);
      stats.largestMultikill = std::max(stats.largestMultikill, multikillCount);
    }
    multikillCount = 0;
  }
  NetRole* role = THEROLE;
  if (role->bNetTick && role->netTickCount % RELAY_TICKS == 0) relayControls(controls.pointer);
  if (role->bNetTick && role->netTickCount % PING_TICKS == 0 && static_cast<std::uint32_t>(hostID) != NO_PING_HOST_ID) {
    // The player's node may have gone in this very frame, before its record.
    if (const Node* node = role->findNode(static_cast<std::uint32_t>(hostID))) setPing(static_cast<float>(node->ping));
  }
  // Edges and key codes live for the frame their controls arrived in: the records tick before the
  // game controller and the ships, which read them in that frame.
  if (bControlsConsumed || engineFrame() > lastControlsFrame) {
    // The held states bFire and bMissile stay as they are; just the changes and codes end here.
    // Otherwise one press would count again in later frames until new controls came in.
    controls.bFirePressed = controls.bFireReleased = false;
    controls.bMissilePressed = controls.bMissileReleased = false;
    controls.keyPressed = 0;
    controls.character = 0;
    bControlsConsumed = false;
  }
}

void PlayerInfo::tickOwner(double dt) {
  NetRole* role = THEROLE;
  XafInput* input = xaf ? xaf->pXafInput : nullptr;
  // The mouse position is followed even while the chat entry or an overlay has the keys. For
  // touch, readTouch() sets localPointer instead.
  if (input && input->inputMode == INPUT_MODE_MOUSE && global && global->contextManager &&
      global->contextManager->pointerLayer)
    localPointer = global->contextManager->pointerLayer->pointerPos;
  // While the chat entry or an overlay takes the keys, nothing is read and the latches keep what
  // they hold; the controls still go out, so the server keeps hearing from this player.
  const auto* root = xafCast<const MyRootObject>(SessionRoot::current());
  const bool bInputTaken = root && (root->chatEntry || root->contextOverlay);
  if (input && global && !bInputTaken) readInput(dt);
  // A world a peer left without a controller has no play area to keep to.
  if (const GameControllerInterface* session = GameControllerAccess::find()) {
    const GameControllerInterface::PlayArea& area = session->playArea;
    // The stored target itself is clamped, not a copy, so pushing against an edge builds up no
    // hidden distance that would have to be undone on the way back.
    localTarget.x = std::clamp(localTarget.x, area.left, area.right);
    localTarget.y = std::clamp(localTarget.y, area.bottom, area.top);
  }
  // Runs before this tick's snapshot is added; the present position enters the calculation as
  // localTarget.
  updateLagTarget(dt);
  if (role->bNetTick) {
    // On the network's clock, the one the connection's round-trip time is measured on.
    targetHistory.addChild(new TargetSnapshot(role->now(), localTarget));
    // The latches collect presses from all frames since the last network tick, so a tap between
    // two ticks is still sent. They are cleared after sending, never before.
    setControls(localPointer, localTarget, bFireLatch, bMissileLatch, keyLatch, charLatch);
    bFireLatch = bMissileLatch = false;
    keyLatch = charLatch = 0;
  }
}

// Relies on tickOwner() having checked that the input and global exist. It only sets latches and
// never clears them, since they must last until the next network tick.
void PlayerInfo::readInput(double dt) {
  NetRole* role = THEROLE;
  XafInput& input = *xaf->pXafInput;
  const GameConfiguration& config = *global->gameConfiguration;
  const bool bSecond = isSecondLocalRole(*role);
  const std::size_t set = bSecond ? 1 : 0;
  const auto step = static_cast<float>(dt);

  // Keys and the joystick's hat accelerate, and the velocity brakes by half as much.
  const float acceleration = ACCELERATION_BASE + ACCELERATION_RANGE * (static_cast<float>(config.sensitivity) / 4.0f);
  const std::int32_t joystick = config.joystickNumber[set];
  const Vector3f hat = input.getJoystickPOV(joystick);
  // At sensitivity 2 the acceleration is 2048 + 8192 * 2 / 4 = 6144 units per second squared. The
  // braking below takes back 3072, so a held key gains 3072 net until maxSpeed. Opposite keys held
  // together cancel out.
  if (input.isKeyDown(config.keyLeft[set]) || hat.x < 0.0f) keyVelocity.x -= acceleration * step;
  if (input.isKeyDown(config.keyRight[set]) || hat.x > 0.0f) keyVelocity.x += acceleration * step;
  if (input.isKeyDown(config.keyUp[set]) || hat.y > 0.0f) keyVelocity.y += acceleration * step;
  if (input.isKeyDown(config.keyDown[set]) || hat.y < 0.0f) keyVelocity.y -= acceleration * step;
  brake(keyVelocity.x, acceleration * 0.5f * step, maxSpeed);
  brake(keyVelocity.y, acceleration * 0.5f * step, maxSpeed);

  // The stick's axes give a velocity directly, without build-up or braking, while keyVelocity
  // carries over from frame to frame. maxSpeed scales the one and caps the other, and the two add
  // up.
  const Vector3f stickVelocity = input.getJoystickAxes(joystick) * maxSpeed;
  localTarget += (stickVelocity + keyVelocity) * step;

  if (input.isKeyDown(config.keyFire[set]) || input.isKeyDown(config.joystickFire[set])) bFireLatch = true;
  if (input.isKeyDown(config.keyMissile[set]) || input.isKeyDown(config.joystickMissile[set])) bMissileLatch = true;
  if (bSecond) return;

  // Keys or the stick take over from the pointer; a new press hands it back.
  if (bPointerSteering && (planarLength(keyVelocity) > 1.0f || planarLength(stickVelocity) > 1.0f))
    bPointerSteering = false;
  // Tested after the hand-over above, so a new press wins over a key held in the same frame.
  if (!bPointerSteering && input.isAnyContactPressed()) bPointerSteering = true;

  const bool bMouse = input.inputMode == INPUT_MODE_MOUSE;
  // INPUT_MODE_KEYS is the mode in which contacts are read as fingers.
  const bool bTouch = input.inputMode == INPUT_MODE_KEYS;

  // Has to come before the goal is worked out below, because a steering finger sets localPointer
  // in there.
  if (bTouch) readTouch(input, config);

  // A finger would hide the ship: the target stands above it.
  pointerOffsetY = bMouse ? 0 : 50;
  // With CONTROL_DRAG, readTouch() has already moved the target by the finger's movement; going to
  // the pointer as well would undo that.
  if (bPointerSteering && (bMouse || config.controlMethod == GameConfiguration::CONTROL_TOUCH)) {
    const Vector3f goal = getPointerTarget(localPointer);
    if (bTouch) {
      const float dx = goal.x - localTarget.x;
      const float dy = goal.y - localTarget.y;
      // The limit keeps the target from jumping to a finger set down far away. With a step of 1/64
      // second the reach is 16 units: a goal 100 away comes 16 nearer, and one 10 away is taken
      // exactly, without overshooting.
      const float reach = TOUCH_FOLLOW_SPEED * step;
      if (std::sqrt(dx * dx + dy * dy) > reach) {
        const float heading = std::atan2(dy, dx);
        localTarget.x += reach * std::cos(heading);
        localTarget.y += reach * std::sin(heading);
      } else {
        localTarget = goal;
      }
    } else {
      // The mouse has no speed limit: the target is at the pointer at once.
      localTarget = goal;
    }
  }

  if (bMouse) {
    // A setting above 3 names no button.
    const auto held = [&](std::int32_t button) {
      return button >= 0 && button < XafInput::MOUSE_BUTTONS && input.mouseButtons[static_cast<std::size_t>(button)];
    };
    if (held(config.mouseFireButton)) bFireLatch = true;
    if (held(config.mouseMissileButton)) bMissileLatch = true;
  }
  // The first code since the last send is kept; a later one in the same interval does not replace
  // it. The typed character below follows the same rule.
  if (keyLatch == 0) keyLatch = pressedPauseCode(input, config);
  if (charLatch == 0) charLatch = input.typedChar;
}

void PlayerInfo::readTouch(XafInput& input, const GameConfiguration& config) {
  // Fingers are placed on the HUD, among its buttons; a world without one has nothing to touch.
  const GameControllerInterface* session = GameControllerAccess::find();
  const Context* hud = session ? session->hud : nullptr;
  if (!hud || !hud->pCamera) return;
  const auto nearButton = [](const Vector3f& point, const Vector3f& button) {
    const float dx = point.x - button.x;
    const float dy = point.y - button.y;
    // Squares are compared, which saves the root. A touch 40 across and 30 up from a button is 50
    // away: 2500 is within 55 * 55 = 3025, so it hits.
    return dx * dx + dy * dy <= TOUCH_BUTTON_RADIUS * TOUCH_BUTTON_RADIUS;
  };
  const std::int32_t firing = config.firingMode;
  const bool bFireButton =
      firing == GameConfiguration::FIRING_BUTTON_LEFT || firing == GameConfiguration::FIRING_BUTTON_RIGHT;

  for (ChildIterator it(&input.contactRoot, 0); !it.bDone; it.next()) {
    auto& contact = *static_cast<TouchContact*>(it.current);
    // A contact not yet down has no position yet.
    if (contact.userTag != TOUCH_UNTAGGED || contact.state == TouchContact::STATE_IDLE) continue;
    const Vector3f at = hud->screenToWorld(contact.position);
    // Where the circles of two buttons overlap, the first one tested wins: missile, then pause,
    // then fire. The fire button takes part only in the two modes that have one.
    if (nearButton(at, HudContext::touchMissileButtonPos)) {
      contact.userTag = TOUCH_MISSILE;
    } else if (nearButton(at, HudContext::touchMenuButtonPos)) {
      contact.userTag = TOUCH_PAUSE;
    } else if (bFireButton && nearButton(at, HudContext::touchFireButtonPos)) {
      contact.userTag = TOUCH_FIRE;
    } else {
      // Asked afresh for each contact, because an earlier one in this same pass may just have
      // become the steering finger. A second finger fires in FIRING_TWO_FINGERS; in other modes it
      // stays untagged and waits.
      const std::int32_t steering = input.countContactsWithTag3();
      if (steering == 0)
        contact.userTag = TOUCH_STEER;
      else if (steering == 1 && firing == GameConfiguration::FIRING_TWO_FINGERS)
        contact.userTag = TOUCH_FIRE;
    }
  }

  const auto levels = static_cast<std::int32_t>(std::size(DRAG_FACTORS));
  // The setting picks an array entry, so it is forced into range: -1 is read as 0 (factor 0.75)
  // and 7 as 4 (factor 4).
  const auto dragLevel = static_cast<std::size_t>(std::clamp(config.dragSensitivity, 0, levels - 1));
  for (ChildIterator it(&input.contactRoot, 0); !it.bDone; it.next()) {
    const auto& contact = *static_cast<const TouchContact*>(it.current);
    switch (contact.userTag) {
      case TOUCH_PAUSE:
        // Pause and missile act on the press alone, so a resting finger does not repeat them. A
        // fire finger sets its latch in each frame its contact is in the list.
        if (contact.bPressed) keyLatch = TOUCH_PAUSE_KEY;
        break;
      case TOUCH_MISSILE:
        if (contact.bPressed) bMissileLatch = true;
        break;
      case TOUCH_FIRE:
        bFireLatch = true;
        break;
      case TOUCH_STEER: {
        localPointer = hud->screenToWorld(contact.position);
        if (config.controlMethod == GameConfiguration::CONTROL_DRAG) {
          // Both ends of the movement are taken to world space and subtracted, because delta is in
          // screen units. At level 2 a finger movement of 10 world units moves the target by 20.
          const Vector3f moved = localPointer - hud->screenToWorld(contact.position - contact.delta);
          localTarget += moved * DRAG_FACTORS[dragLevel];
        }
        // In automatic mode the steering finger also fires, so lifting it stops both.
        if (firing == GameConfiguration::FIRING_AUTOMATIC) bFireLatch = true;
        break;
      }
      default:
        break;
    }
  }
}

Vector3f PlayerInfo::getPointerTarget(const Vector3f& pointer) const {
  return pointer + Vector3f(0.0f, static_cast<float>(pointerOffsetY), 0.0f);
}

void PlayerInfo::updateLagTarget(double dt) {
  NetRole* role = THEROLE;
  if (!role || role->nodes.empty()) return;
  const double now = role->now();
  // t is the moment one round trip ago, by the ping of the first node. The rest of the method
  // finds where the target was then.
  const double t = now - role->nodes.front()->ping;
  const Vector3f previous = lagTarget;
  // Zeroed first, so that the return without any history leaves no old velocity behind.
  lagVelocity = Vector3f();
  // Drops snapshots more than a second older than t. The list is taken as oldest first, so the
  // first one young enough ends the loop, which also counts on delete taking the snapshot out of
  // the list.
  while (auto* oldest = static_cast<TargetSnapshot*>(targetHistory.firstChild)) {
    if (oldest->time >= t - 1.0) break;
    delete oldest;
  }
  if (!targetHistory.firstChild) return;

  const auto fraction = [](double part, double whole) {
    // Two snapshots with the same time would divide by zero; the older one is then used as it is.
    return whole == 0.0 ? 0.0f : static_cast<float>(std::clamp(part / whole, 0.0, 1.0));
  };
  const TargetSnapshot* newer = nullptr;
  const TargetSnapshot* older = nullptr;
  // Walks back from the newest snapshot to the first one before t. After that, older and newer are
  // the neighbours on either side of t, and either may be missing.
  for (BasicLink* link = targetHistory.lastChild; link; link = link->prev) {
    auto* snapshot = static_cast<const TargetSnapshot*>(link);
    if (snapshot->time < t) {
      older = snapshot;
      break;
    }
    newer = snapshot;
  }
  if (!older) {
    // The history does not reach back to t yet, so its oldest position stands in.
    lagTarget = static_cast<const TargetSnapshot*>(targetHistory.firstChild)->target;
  } else if (newer) {
    // For t = 9.95 between snapshots at 9.90 and 10.00 the fraction is 0.5, which gives the
    // midpoint.
    lagTarget = older->target + (newer->target - older->target) * fraction(t - older->time, newer->time - older->time);
  } else {
    // t is later than the newest snapshot, so the present target serves as the far end. With a
    // ping of 0.02 and a snapshot 0.05 seconds old, the fraction is 0.03 / 0.05 = 0.6.
    lagTarget = older->target + (localTarget - older->target) * fraction(t - older->time, now - older->time);
  }
  // This is the distance moved in one tick, not per second; steer() divides by dt.
  lagVelocity = lagTarget - previous;

  const auto steer = [&](float change) {
    const float perSecond = dt > 0.0 ? change / static_cast<float>(dt) : 0.0f;
    // Maps -maxSpeed to maxSpeed onto -1 to 1 and cuts off what lies beyond: half of maxSpeed
    // gives 2 * 0.75 - 1 = 0.5. A dt of 0 counts as standing still.
    return 2.0f * std::clamp((perSecond + maxSpeed) / (2.0f * maxSpeed), 0.0f, 1.0f) - 1.0f;
  };
  steerX = steer(lagVelocity.x);
  steerY = steer(lagVelocity.y);
}

void PlayerInfo::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  // The fields pass through locals in both directions. When writing, these hold the present
  // values; when reading, they keep the peer's values apart from the record until the checks are
  // done.
  auto raw = static_cast<std::uint32_t>(hostID);
  XafBase* shipObject = ship.get();
  UString newName = name;
  std::int32_t newPlayerID = playerID;
  bool bNewOut = bOut;
  SavedCounters counters = savedCounters();
  packet.doUInt32(raw);
  packet.doPointer2(shipObject);
  // The record deletes its ship with itself: from a peer, anything but a ship (another record
  // naming this one, say) would go round deleting for ever.
  if (!packet.isWriting() && shipObject && !xafCast<PlayerObject>(shipObject)) packet.markMalformed();
  packet.doUString(newName, MAX_NAME_LENGTH);
  packet.doInt(newPlayerID);
  if (!packet.isWriting() && !PeerValues::isPlayerID(newPlayerID)) packet.markMalformed();
  packet.doBool(bNewOut);
  counters.serialize(packet);
  // A record a peer sent is taken whole or not at all: a refused one keeps the ID the session's
  // other objects know it by.
  if (packet.isWriting() || packet.isMalformed()) return;
  hostID = static_cast<std::int32_t>(raw);
  ship.set(shipObject);
  name = std::move(newName);
  playerID = newPlayerID;
  bOut = bNewOut;
  takeCounters(counters);
}

int PlayerInfo::listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const {
  // The count is 1 even when the ship reference is empty; the entry is then null.
  owned[0] = ship.get();
  return 1;
}

void PlayerInfo::SavedCounters::serialize(Packet& packet) {
  // This order is the format of saved games as well as of replication, so changing it would make
  // existing saves load into the wrong counters.
  for (std::int32_t* counter : {&score, &lives, &food, &missiles, &nextExtraLife, &extraLifeStep})
    packet.doInt(*counter);
}

PlayerInfo::SavedCounters PlayerInfo::savedCounters() const {
  // Values are matched to the struct by position, and all six have the same type, so a swapped
  // pair would still compile.
  return {score, lives, food, missiles, nextExtraLife, extraLifeStep};
}

// Changes this machine's copy alone and sends nothing; serializeSavegame() follows it with the
// senders.
void PlayerInfo::takeCounters(const SavedCounters& counters) {
  score = counters.score;
  lives = counters.lives;
  food = counters.food;
  missiles = counters.missiles;
  nextExtraLife = counters.nextExtraLife;
  extraLifeStep = counters.extraLifeStep;
}

void PlayerInfo::serializeSavegame(std::int32_t part, Packet& packet) {
  if (part == 0) {
    SavedCounters counters = savedCounters();
    if (packet.isWriting()) {
      // The profile gets the present lives first, because loading compares the saved lives with
      // it.
      if (ServerSideScope side; side.runs()) SessionRoot::profiles().setSoloLives(lives);
      counters.serialize(packet);
    } else {
      counters.serialize(packet);
      // A saved game never gives back lives lost after it was saved.
      const std::int32_t profileLives = SessionRoot::profiles().getSoloLives();
      // Saved with 5 lives while the profile has since gone down to 2: the game resumes with 2. A
      // profile with more lives than the save changes nothing.
      if (profileLives < counters.lives) counters.lives = profileLives;
      if (!packet.isMalformed()) takeCounters(counters);
    }
  }
  if (!packet.isWriting() && !packet.isMalformed()) {
    // Reached after any part that was read, not just part 0. For the other parts this sends the
    // counters as they already stand.
    setScore(score);
    setLives(lives);
    setFood(food);
    setMissiles(missiles);
    setExtraLife(nextExtraLife, extraLifeStep);
  }
  // In part 0 the ship's data follows the counters, and in other parts it comes first, so this
  // call has to stay last.
  if (auto* playerShip = dynamic_cast<PlayerObject*>(ship.get())) playerShip->serializeSavegame(part, packet);
}

// ---- senders ----

void PlayerInfo::construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName) {
  PlayerConstructRpc(this, newHostID, newPlayerID, newName).send();
}
void PlayerInfo::setLives(std::int32_t n) { PlayerSetLivesRpc(this, n).send(); }
void PlayerInfo::setExtraLife(std::int32_t next, std::int32_t step) { PlayerSetExtraLifeRpc(this, next, step).send(); }
void PlayerInfo::addScore(std::int32_t points) { PlayerAddScoreRpc(this, points).send(); }
void PlayerInfo::setScore(std::int32_t n) { PlayerSetScoreRpc(this, n).send(); }
void PlayerInfo::giveBonus(std::int32_t type, std::int32_t count) { PlayerGiveBonusRpc(this, type, count).send(); }
void PlayerInfo::setFood(std::int32_t n) { PlayerSetFoodRpc(this, n).send(); }
void PlayerInfo::setMissiles(std::int32_t n) { PlayerSetMissilesRpc(this, n).send(); }
void PlayerInfo::setControls(const Vector3f& pointer, const Vector3f& target, bool bFire, bool bMissile,
                             std::int32_t key, std::int32_t character) {
  PlayerSetControlsRpc(this, pointer, target, bFire, bMissile, key, character).send();
}
void PlayerInfo::relayControls(const Vector3f& pointer) { PlayerRelayControlsRpc(this, pointer).send(); }
void PlayerInfo::setPing(float seconds) { PlayerSetPingRpc(this, seconds).send(); }
void PlayerInfo::sendChatMessage(const UString& text) {
  PlayerSendChatMessageRpc(this, text.substr(0, static_cast<std::size_t>(MAX_CHAT_LENGTH))).send();
}

void PlayerInfo::registerKill() {
  lastKillTime = runningTime();
  multikillCount += 1;
  if (ServerSideScope side; side.runs()) {
    const Stats& stats = GC->waveStats;
    // enemiesKilled must still be 0 here, so the wave's count may go up only after this call;
    // otherwise the first kill would never be recognised.
    if (stats.enemiesKilled == 0 && stats.playTime < EARLY_BIRD_TIME) giveBonus(BONUS_EARLY_BIRD, 0);
  }
}

// ---- bodies ----

void PlayerInfo::local_construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName) {
  // The difficulty picks an entry from a table of three, so it is checked before both uses.
  XAF_ASSERT(GC->difficulty <= 2);
  XAF_ASSERT(GC->difficulty >= 0);
  nextExtraLife = EXTRA_LIFE_STEPS[GC->difficulty];
  extraLifeStep = EXTRA_LIFE_STEPS[GC->difficulty];
  hostID = newHostID;
  playerID = newPlayerID;
  name = newName;
  // Made after the identity is set, because the ship is handed this record.
  ship.set(createObject<PlayerObject>(GC->playerLayer, this));
  if (ServerSideScope side; side.runs()) {
    auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current());
    XAF_ASSERT(root != NULL);
    // kind also serves as the part number, so savedGames[0] brings the counters, including an
    // extra-life threshold that replaces the one set above. Empty entries are skipped.
    for (std::int32_t kind = 0; kind < MyRootObject::SAVEGAME_KINDS; ++kind)
      if (root->savedGames[kind]) serializeSavegame(kind, *root->savedGames[kind]);
  }
}

void PlayerInfo::local_setLives(std::int32_t n) {
  // A player who is out cannot come back through this body, not even by an extra life earned in
  // the meantime.
  if (bOut) return;
  lives = n;
  if (ServerSideScope side; side.runs() && THEROLE->gameType == NetRole::GAME_LOCAL)
    SessionRoot::profiles().setSoloLives(n);
  if (lives <= 0) bOut = true;
}

void PlayerInfo::local_setExtraLife(std::int32_t next, std::int32_t step) {
  nextExtraLife = next;
  extraLifeStep = step;
}

void PlayerInfo::local_addScore(std::int32_t points) {
  if (bOut) return;
  score = Stats::wrappingAdd(score, points);
  GameControllerInterface* session = GC;
  // The wave's statistics take the same points, so they too miss whatever an out player would have
  // scored.
  session->waveStats.score = Stats::wrappingAdd(session->waveStats.score, points);
  // A step of 0 (a record restored without one) would never pass the score.
  while (extraLifeStep > 0 && score >= nextExtraLife) {
    // The threshold goes up before the bonus is given, because the bonus adds 50000 points through
    // addScore(), whose body runs this same check and must not find the old threshold still
    // reached. On difficulty 0, a score of 1000000 moves it to 2000000.
    setExtraLife(Stats::wrappingAdd(nextExtraLife, extraLifeStep), extraLifeStep);
    giveBonus(BONUS_EXTRA_LIFE, 0);
    setLives(Stats::wrappingAdd(lives, 1));
  }
  if (ClientSideScope side; side.runs() && THEROLE->gameType == NetRole::GAME_LOCAL && points > 0 &&
                            SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_POINTS_INDICATOR)) {
    // Display only: 250 points show as a green "+250" at the ship's position, and nothing in the
    // record changes.
    auto* shipObject = dynamic_cast<Renderable*>(ship.get());
    if (shipObject) {
      auto* font = findFont(u"fontSmallOutline");
      session->effectLayer->addChild(new MovingTextLabel(font, shipObject->position, formatString(u"+%d", points),
                                                         UColor(0xff00ff00u), Vector3f(0.0f, 64.0f, 0.0f), 0.75));
    }
  }
}

// Unlike local_addScore() this checks no threshold, so restoring a score of 2500000 does not hand
// out its extra lives again.
void PlayerInfo::local_setScore(std::int32_t n) { score = n; }

void PlayerInfo::local_giveBonus(std::int32_t type, std::int32_t count) {
  // type selects both a text and an entry of BONUSES, so it is checked before either is used.
  if (!PeerValues::isBonusType(type)) XAF_FATAL(u"Unknown bonus");
  UString bonusName = text(BONUSNAME0 + type);
  UString line;
  if (type == BONUS_WEAPON_SWITCH) {
    XAF_ASSERT(PeerValues::isWeaponType(count));
    // For a weapon switch, count is the weapon's type, and the weapon's name replaces the bonus's.
    bonusName = text(WEAPONNAME0 + count);
  } else if (type == BONUS_CAREER_MEDALS) {
    // Career medals earn no points, so this line is not overwritten by the points below.
    line = formatString(u"(\x0c%d)", count);
  }
  const std::int32_t points = bonusPoints(type, count, GC->planet);
  if (points > 0) {
    // For a player already out the score body ignores these points, but the notice and sound below
    // still come.
    addScore(points);
    line = formatNumber(points);
  }
  if (isLocal()) {
    if (ClientSideScope side; side.runs()) {
      // A HUD of another class gets no popup, while the sound is played all the same.
      if (auto* hud = dynamic_cast<HudContext*>(GC->hud))
        hud->addBonusPopup(UColor(BONUSES[type].colour), bonusName, line);
      playSound(BONUSES[type].sound);
    }
  }
}

void PlayerInfo::local_setFood(std::int32_t n) {
  food = n;
  // Any surplus is dropped: 52 food gives one missile and leaves 0, not 2. The food is set
  // directly because this is already the body of the call.
  if (n >= FOOD_PER_MISSILE) {
    setMissiles(missiles + 1);
    giveBonus(BONUS_EXTRA_MISSILE, 0);
    food = 0;
  }
}

void PlayerInfo::local_setMissiles(std::int32_t n) { missiles = n; }

void PlayerInfo::local_setControls(const Vector3f& pointer, const Vector3f& target, bool bFire, bool bMissile,
                                   std::int32_t key, std::int32_t character) {
  const std::int32_t frame = engineFrame();
  // Later controls in the same frame leave bPrevFire and bPrevMissile at the previous frame's
  // state. If fire was up and two sets arrive with it down, both yield bFirePressed; otherwise the
  // second would wipe out the press.
  if (frame > lastControlsFrame) {
    bPrevFire = controls.bFire;
    bPrevMissile = controls.bMissile;
    controls.keyPressed = key;
    controls.character = character;
  } else if (controls.keyPressed == 0) {
    controls.keyPressed = key;
    controls.character = character;
  }
  const float dx = target.x - controls.target.x;
  const float dy = target.y - controls.target.y;
  // Compares with the target of the previous controls, so it must run before that is overwritten
  // below. A move of less than one unit counts as still.
  controls.bTargetStill = dx * dx + dy * dy < 1.0f;
  controls.pointer = pointer;
  controls.target = target;
  controls.bFire = bFire;
  controls.bMissile = bMissile;
  controls.bFirePressed = controls.bFire && !bPrevFire;
  controls.bFireReleased = bPrevFire && !controls.bFire;
  controls.bMissilePressed = controls.bMissile && !bPrevMissile;
  controls.bMissileReleased = bPrevMissile && !controls.bMissile;
  // tickServer() compares against this frame number to tell when the edges have run out.
  lastControlsFrame = frame;
}

void PlayerInfo::local_relayControls(const Vector3f& pointer) { remotePointer = Vector3f(pointer.x, pointer.y, 0.0f); }

void PlayerInfo::local_setPing(float seconds) { ping = seconds; }

void PlayerInfo::local_sendChatMessage(const UString& text) {
  // Cleaned once, ahead of all its uses: the log, the message list and the speech bubble get the
  // same text.
  const UString clean = cleanChatText(text);
  SessionRoot::printLine(u"PlayerInfo::local_sendChatMessage", formatString(u"Chat message: %s", clean));
  auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current());
  XAF_ASSERT(root != NULL);
  root->addSystemMessage(true, formatString(u"%s: %s", name, clean));
  if (auto* shipObject = dynamic_cast<PlayerObject*>(ship.get())) shipObject->say(0, clean, 0.0);
}

std::int32_t PlayerInfo::bonusPoints(std::int32_t type, std::int32_t count, std::int32_t planet) {
  // In 64 bits, then wrapped to the counter's 32: a count comes from a peer.
  const std::int64_t n = count;
  std::int64_t points = 0;
  switch (type) {
    case BONUS_PECKING_ORDER:
      points = 500 * n;
      break;
    case BONUS_EXTRA_LIFE:
      points = 50000;
      break;
    case BONUS_MAX_POWER:
      points = 100000;
      break;
    case BONUS_WEAPON_SWITCH:
      // Weapon types count from 0, so the first one is worth 1000 points and not nothing.
      points = 1000 * (n + 1);
      break;
    case BONUS_FIREPOWER:
      points = 100 * (n + 10);
      break;
    case BONUS_MULTIKILL:
      points = 100 * n;
      break;
    case BONUS_CLEAN_SWEEP:
      points = 50 * n;
      break;
    case BONUS_EARLY_BIRD:
      // Depends on the planet alone: 3000 points on planet 3, whatever the count.
      points = 1000 * static_cast<std::int64_t>(planet);
      break;
    // Types without a case, such as BONUS_EXTRA_MISSILE, are worth 0, and local_giveBonus() then
    // adds no score.
    default:
      break;
  }
  // A count of 5000000 for BONUS_PECKING_ORDER makes 2500000000, which wraps to -1794967296;
  // local_giveBonus() adds nothing unless the result is positive.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(points));
}
