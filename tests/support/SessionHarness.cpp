/*
 * Runs a server and its clients in one process on a scripted engine and checks tick by tick that
 * their worlds agree. At each network tick of the server a probe stores an image of its world and
 * sends a mark with the tick's number; a client that executes the mark has its own world compared
 * with that image. What differs gathers until worldsIdentical asks for it and empties the list.
 * Around this stand recording doubles for profiles, stories and effects, wave builders and
 * runners, and an autopilot that plays with keys and steering. The doubles go into their seams
 * before the session starts, and the session ends before they are taken out.
 */
#include "support/SessionHarness.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <span>
#include <typeindex>
#include <unordered_map>

#include "core/ChildIterator.h"
#include "core/CoreServices.h"
#include "core/LittleEndian.h"
#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "effects/OverlayStack.h"
#include "enemy/Asteroid.h"
#include "enemy/Bugle.h"
#include "enemy/Chicken.h"
#include "enemy/ChickenBalloon.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/Comet.h"
#include "enemy/EggShip.h"
#include "enemy/FlyingSaucer.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/GroupRandomMotion.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "enemy/Navigator.h"
#include "enemy/Present.h"
#include "enemy/Rocket.h"
#include "enemy/RocketGuided.h"
#include "enemy/boss/BossSphereship.h"
#include "enemy/boss/BossYolkB.h"
#include "enemy/boss/UfoTentacle.h"
#include "generated/TextKey.h"
#include "net/Node.h"
#include "net/RPC.h"
#include "platform/InputTypes.h"
#include "player/Addon.h"
#include "player/Collectible.h"
#include "player/CollectibleFood.h"
#include "player/CollisionCircle.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "player/Weapon.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/StoryOverlay.h"

namespace sessiontest {

// RPCs and overlays are created by the roles and have no other way to reach the fixture. SetUp
// sets this before the session starts and TearDown clears it once the session is gone, so the code
// that uses it checks for null.
SessionHarness* SessionHarness::current = nullptr;

// ---- the harness's own calls ----

// Clients only: the server's network tick whose commands stand before it.
class TickMarkRpc : public RPC {
  XAF_DECLARE_CLASS(TickMarkRpc)

 public:
  explicit TickMarkRpc(XafBase* target = nullptr, std::int32_t tick = 0)
      : RPC(false, true, false, target), tick(tick) {}
  void serialize(Packet& packet) override {
    RPC::serialize(packet);
    // Writing and reading go through this one function, so the order of the calls is the format:
    // the base's part first, then the tick.
    packet.doInt(tick);
  }
  void execute() override {
    // THEROLE is the client that executes the call, so one mark sent by the server is counted and
    // compared for each client separately.
    if (SessionHarness::current) SessionHarness::current->markTick(*THEROLE, tick);
  }
  std::int32_t tick;
};

// Server and clients: runs one of the harness's shared bodies.
class SharedBodyRpc : public RPC {
  XAF_DECLARE_CLASS(SharedBodyRpc)

 public:
  explicit SharedBodyRpc(XafBase* target = nullptr, std::int32_t index = 0)
      : RPC(true, true, false, target), index(index) {}
  void serialize(Packet& packet) override {
    RPC::serialize(packet);
    // Only the number of the body travels. The function itself stays in the harness, which works
    // because the roles live in the same process.
    packet.doInt(index);
  }
  void execute() override {
    SessionHarness* harness = SessionHarness::current;
    // On failure ASSERT_TRUE also returns from this function, so a bad index is reported as a test
    // failure and does not reach the vector below.
    ASSERT_TRUE(harness && index >= 0 && static_cast<std::size_t>(index) < harness->sharedBodies.size());
    harness->sharedBodies[static_cast<std::size_t>(index)](*THEROLE);
  }
  std::int32_t index;
};

XAF_REGISTER_GAME_CLASS(TickMarkRpc, RPC, 0x7e575001)
XAF_REGISTER_GAME_CLASS(SharedBodyRpc, RPC, 0x7e575002)
XAF_REGISTER_REPLICATED_GAME_CLASS(RecordingStoryOverlay, Context, 0x7e575004)

namespace {

// The last child of the server role, after the root: it runs once the world has ticked, right
// before the role sends the tick's commands.
class ServerProbe : public XafBase {
 public:
  explicit ServerProbe(std::function<void()> onNetTick) : onNetTick(std::move(onNetTick)) {}
  void tick(double, double) override {
    // The probe ticks in every frame of the server, but an image is wanted only in the frames that
    // send commands.
    if (THEROLE->bNetTick) onNetTick();
  }
  std::function<void()> onNetTick;
};

std::string narrow(const UString& text) { return toUtf8(text); }

}  // namespace

// ---- recording doubles ----

std::unique_ptr<Packet> RecordingProfiles::loadSavegamePacket(std::int32_t kind) {
  // The read is counted before the bytes are looked at, so asking for an empty place counts as
  // well. A kind outside the array makes at() throw.
  savegameReads.at(static_cast<std::size_t>(kind)) += 1;
  const std::vector<std::uint8_t>& bytes = savedGames.at(static_cast<std::size_t>(kind));
  if (bytes.empty()) return nullptr;
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1);
  std::copy(bytes.begin(), bytes.end(), packet->getData());
  // The bytes were copied straight into the packet's buffer; setting the received length makes
  // them readable like a packet that came in.
  packet->setReceived(static_cast<std::int32_t>(bytes.size()));
  return packet;
}

void RecordingProfiles::clearSavegame(std::int32_t kind) {
  savegameClears.at(static_cast<std::size_t>(kind)) += 1;
  savedGames.at(static_cast<std::size_t>(kind)).clear();
}

void RecordingProfiles::saveSavegamePacket(std::int32_t kind, const Packet& packet) {
  savegameWrites.at(static_cast<std::size_t>(kind)) += 1;
  // A packet still being written is as long as what has been written so far; one being read is
  // taken whole, however far the reading has got.
  const std::int32_t length = packet.isWriting() ? packet.getOffset() : packet.getSize();
  savedGames.at(static_cast<std::size_t>(kind)).assign(packet.getData(), packet.getData() + length);
}

Stats RecordingProfiles::careerStats() const {
  Stats stats;
  stats.load(career.data());
  return stats;
}

// Resets the records in place, counters included, so pointers to this manager stay good from one
// part of a test to the next.
void RecordingProfiles::clear() {
  difficulty = 0;
  profileName = u"Pilot";
  for (auto& bytes : savedGames) bytes.clear();
  savegameReads = {};
  savegameWrites = {};
  savegameClears = {};
  medals = {};
  career = {};
  careerWrites = 0;
  profileLives = 5;
  livesWrites = 0;
  lastPowerLevel = 0;
  powerLevelWrites = 0;
  bPointsIndicator = false;
  bProgressIndicator = false;
  bDamageIndicator = false;
  bRedHerring = false;
  bForkWeapon = false;
}

// Plants a saved game for a test. Unlike saveSavegamePacket it leaves savegameWrites alone, so the
// counters show only what the game itself did.
void RecordingProfiles::saveGame(std::int32_t kind, const std::function<void(Packet&)>& write) {
  Packet packet(PACKET_FILTER_1);
  write(packet);
  savedGames.at(static_cast<std::size_t>(kind)).assign(packet.getData(), packet.getData() + packet.getLength());
}

void RecordingStoryOverlay::setType(std::int32_t newType) {
  type = newType;
  // Only a call of setType is noted, together with the role that made it. A copy that receives its
  // type through serializeFields adds no entry.
  if (SessionHarness::current) SessionHarness::current->storyOverlays.push_back({THEROLE, newType});
}

void RecordingStoryOverlay::serializeFields(Packet& packet) {
  Context::serializeFields(packet);
  packet.doInt(type);
}

void RecordingStoryOverlay::tickContents(double time, double dt) {
  Context::tickContents(time, dt);
  openFor += dt;
  // The open time is summed from dt, so with storySeconds at 2 and frames of 1/60 second the
  // request goes out after about 120 frames. The flag set below keeps each copy from asking again
  // while the overlay is still open.
  if (bCloseRequested || !SessionHarness::current || openFor < SessionHarness::current->storySeconds) return;
  bCloseRequested = true;
  if (auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current())) root->requestCloseContextOverlay(objectUID);
}

void RecordingStoryOverlay::renderContents() {
  if (GameControllerInterface* game = GameControllerAccess::find()) game->draw();
}

BonusNotice* RecordingEffects::makeBonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& name,
                                              const UString& line) {
  // On a client the entry carries the ID of the player who sits there; on the server, or before
  // that player's record exists, it carries -1.
  auto* root = dynamic_cast<MyRootObject*>(SessionRoot::current());
  PlayerInfo* local = root && THEROLE->isClient() ? root->findLocalPlayerInfo() : nullptr;
  auto* notice = new Notice;
  popups.push_back(Popup{THEROLE, local ? local->playerID : -1, colour.argb, side, bNarrow, name, line, notice});
  return notice;
}

void RecordingEffects::Notice::tick(double time, double dt) {
  // The anchor is noted before the base class ticks, so the list holds the places as they stood at
  // the start of each tick.
  anchors.push_back(anchor);
  BonusNotice::tick(time, dt);
}

void RecordingEffects::addSystemMessage(NetRole& client, const UString& text) {
  messages.push_back(Message{&client, text});
}

std::vector<UString> RecordingEffects::messagesOf(const NetRole& role) const {
  std::vector<UString> found;
  for (const Message& message : messages)
    if (message.role == &role) found.push_back(message.text);
  return found;
}

// A bare object stands in for the messenger. It keeps no text of its own: what it was told to show
// is found in messengerTexts under its pointer.
XafBase* RecordingEffects::makeMessenger(FontQuad*, const Vector3f&, bool, bool) { return new XafBase; }

void RecordingEffects::setMessengerText(XafBase& messenger, const UString& text, double seconds) {
  messengerTexts.push_back(Shown{THEROLE, &messenger, text, seconds});
}

Renderable* RecordingEffects::makeSpeechBubble(std::int32_t, bool) { return new Renderable; }

ShipExhaust* RecordingEffects::makeShipExhaust() { return new RecordingExhaust; }

XafBase* RecordingEffects::makeParticleBurst(std::int32_t count, const Vector3f& position, float rangeMin,
                                             float rangeMax, float direction, float spread, UColor colour,
                                             float lifetime) {
  // The arguments are kept in the list and the object returned is blank, so a test reads the burst
  // from the list and not from the world.
  particleBursts.push_back(
      Burst{THEROLE, count, position, rangeMin, rangeMax, direction, spread, colour.argb, lifetime});
  return new Renderable;
}

Renderable* RecordingEffects::makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind) {
  laserFlashes.push_back(LaserFlash{THEROLE, origin, length, angle, kind});
  return new Renderable;
}

Renderable* RecordingEffects::makeGreenLaserBeam(const Vector3f& origin, float length, float angle) {
  greenBeams.push_back(LaserFlash{THEROLE, origin, length, angle, 0});
  return new Renderable;
}

RecordingSoundEmitter::~RecordingSoundEmitter() { delete channel; }

// The emitter owns one channel. A new sound deletes the one before it and starts its own, while
// the list of voices keeps both starts in order. Deleting null is harmless, so the first sound
// needs no special case.
void RecordingSoundEmitter::play(Sound* sound, const Vector3f& position, float pitch, double fadeIn) {
  effects.voices.push_back(RecordingEffects::Voice{THEROLE, this, true, sound, pitch, fadeIn});
  delete channel;
  channel = new SoundChannel(sound);
  pan = position;
}

void RecordingSoundEmitter::stop(double fade) {
  // A stop is noted even if nothing was playing; the false marks it as a stop, and the sound is
  // null.
  effects.voices.push_back(RecordingEffects::Voice{THEROLE, this, false, nullptr, 0.0f, fade});
  delete channel;
  channel = nullptr;
}

void RecordingEffects::setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) {
  bubbleTexts.push_back(Shown{THEROLE, &bubble, text, seconds});
}

Renderable* RecordingEffects::makeStarfield(bool bHyperspace) {
  auto* layer = new Renderable;
  starfieldLayers.push_back(Made{THEROLE, layer, bHyperspace, Vector3f(), 0.0f});
  return layer;
}

Renderable* RecordingEffects::makeWarningStrip(const Vector3f& position, float radius, bool bSafe) {
  auto* strip = new Renderable;
  warningStrips.push_back(Made{THEROLE, strip, bSafe, position, radius});
  return strip;
}

MissileExhaust* RecordingEffects::makeMissileExhaust() { return new RecordingMissileExhaust; }

Renderable* RecordingEffects::makeShockwaveRing(const Vector3f& position, UColor colour, float radius, double ringStart,
                                                double rate) {
  shockwaveRings.push_back(Ring{THEROLE, position, colour.argb, radius, ringStart, rate});
  return new Renderable;
}

Renderable* RecordingEffects::makeBigFlare(const Vector3f& position, double rate) {
  auto* flare = new Renderable;
  // The rate goes into the last place of the entry, the one that makeWarningStrip fills with a
  // radius.
  bigFlares.push_back(Made{THEROLE, flare, false, position, static_cast<float>(rate)});
  return flare;
}

Renderable* RecordingEffects::makeEggBreak(const Vector3f& position) {
  auto* sprite = new Renderable;
  eggBreaks.push_back(Sprite{THEROLE, sprite, position, 0.0f, 0.0f});
  return sprite;
}

Renderable* RecordingEffects::makeEggSplat(const Vector3f& position, float size) {
  auto* sprite = new Renderable;
  eggSplats.push_back(Sprite{THEROLE, sprite, position, 0.0f, size});
  return sprite;
}

Renderable* RecordingEffects::makeFeather(const Vector3f& position, float direction, float distance) {
  auto* sprite = new Renderable;
  feathers.push_back(Sprite{THEROLE, sprite, position, direction, distance});
  return sprite;
}

Renderable* RecordingEffects::makeFallingClothing(Skin& skin, const Vector3f& position) {
  auto* piece = new Renderable;
  piece->setSkin(&skin);
  // The skin is kept by pointer next to the piece, so a test can compare it with the skin it
  // passed in.
  fallingClothes.push_back(Clothing{THEROLE, piece, &skin, position});
  return piece;
}

// ---- world images ----

namespace {

// What the image leaves out of an object, or places elsewhere, by the object's own class: found
// once for each class with casts, which a world of a few hundred objects would take at every tick.
struct Kinds {
  bool bCircle = false;       // a CollisionCircle: what it leaves out follows its owner
  bool bFollowsShip = false;  // a ship or a ship's add-on
  bool bShip = false;         // a PlayerObject
  bool bFood = false;         // a CollectibleFood
  bool bTurned = false;       // rocks, comets, presents and rockets
  bool bSphere = false;       // a BossSphereship
  bool bYolk = false;         // a BossYolkB
  bool bTentacle = false;     // a UfoTentacle
  bool bMotionLine = false;   // a MotionLine
};

const Kinds& kindsOf(const XafBase& object) {
  // The key is the object's most derived class, since typeid looks through the reference. The
  // returned reference stays good when the map grows, because an unordered_map does not move its
  // elements; ofObjects relies on this when it holds the kinds of an object and of its owner
  // together.
  static std::unordered_map<std::type_index, Kinds> known;
  const std::type_index type(typeid(object));
  if (auto found = known.find(type); found != known.end()) return found->second;
  Kinds kinds;
  const XafBase* o = &object;
  kinds.bCircle = dynamic_cast<const CollisionCircle*>(o);
  kinds.bShip = dynamic_cast<const PlayerObject*>(o);
  // Uses bShip, so that has to be set first.
  kinds.bFollowsShip = kinds.bShip || dynamic_cast<const Addon*>(o);
  kinds.bFood = dynamic_cast<const CollectibleFood*>(o);
  kinds.bTurned = dynamic_cast<const Asteroid*>(o) || dynamic_cast<const Comet*>(o) ||
                  dynamic_cast<const Present*>(o) || dynamic_cast<const Rocket*>(o);
  kinds.bSphere = dynamic_cast<const BossSphereship*>(o);
  kinds.bYolk = dynamic_cast<const BossYolkB*>(o);
  kinds.bTentacle = dynamic_cast<const UfoTentacle*>(o);
  kinds.bMotionLine = dynamic_cast<const MotionLine*>(o);
  return known.emplace(type, kinds).first->second;
}

// The object is a ship, a ship's add-on or the circle of either.
bool followsShip(const XafBase* object) {
  if (!object) return false;
  const Kinds& kinds = kindsOf(*object);
  // A circle has no answer of its own and passes the question to its owner. A circle whose owner
  // is gone passes null, which counts as not following a ship.
  if (kinds.bCircle) return followsShip(static_cast<const CollisionCircle*>(object)->owner.get());
  return kinds.bFollowsShip;
}

// Whether a byte offset is one of a field's offsets, asked of increasing offsets in turn.
class OffsetWalk {
 public:
  explicit OffsetWalk(std::span<const std::int32_t> written) : offsets(written) {
    // The usual case is a sorted list, which is used where it lies. Otherwise the span is turned
    // to the object's own sorted copy, so an OffsetWalk is to be used where it was built and not
    // copied.
    if (!std::is_sorted(offsets.begin(), offsets.end())) {
      sorted.assign(offsets.begin(), offsets.end());
      std::sort(sorted.begin(), sorted.end());
      offsets = sorted;
    }
  }
  bool holds(std::size_t offset) const {
    const auto wanted = static_cast<std::int32_t>(offset);
    while (next < offsets.size() && offsets[next] < wanted) ++next;
    // The position only moves forward, which makes a walk over a whole object linear. With offsets
    // 4 and 10, asking for 4 gives true, 5 moves on to 10 and gives false, and 10 gives true;
    // asking for 4 again after that would give false.
    return next < offsets.size() && offsets[next] == wanted;
  }

 private:
  std::span<const std::int32_t> offsets;
  std::vector<std::int32_t> sorted;
  mutable std::size_t next = 0;
};

std::string nameOf(const RuntimeClass* type) { return narrow(type->getName()); }

// Two records with one name count as the same class, so a class that is known through two records
// is not reported as a difference.
bool sameClass(const RuntimeClass* a, const RuntimeClass* b) { return a == b || a->getName() == b->getName(); }

}  // namespace

WorldImage WorldImage::of(NetRole& role) {
  WorldImage image;
  of(role, image);
  return image;
}

void WorldImage::of(NetRole& role, WorldImage& into) {
  std::vector<XafBase*> registered;
  registered.reserve(role.objectMap.size());
  for (const auto& [uid, object] : role.objectMap) registered.push_back(object);
  ofObjects(role, registered, into);
  // The generator and the next UID belong to the image: two worlds with equal objects would still
  // part at the next draw or the next registration if these differed.
  into.random = role.netRandom;
  into.nextObjectUID = role.nextObjectUID;
}

WorldImage WorldImage::ofBuild(NetRole& role, std::int32_t firstUID, std::int32_t endUID, std::int32_t asIfFirstUID) {
  std::vector<XafBase*> built;
  // The range leaves out endUID, and a UID without an object is passed over.
  for (std::int32_t uid = firstUID; uid < endUID; ++uid)
    if (XafBase* object = role.findObjectOrNull(uid)) built.push_back(object);
  // The pointers among the built objects are written as their UIDs: moved for the image, they read
  // as the other build's.
  const std::int32_t shift = asIfFirstUID - firstUID;
  // Example: a build that starts at UID 200, imaged as if it started at 50, has a shift of -150.
  // Object 205 is written as 55, and a next UID of 230 is stored as 80. Until the loop below takes
  // the shift back, the objects do not carry the UIDs under which the role's map holds them, so
  // nothing may look them up in between.
  for (XafBase* object : built) object->objectUID += shift;
  WorldImage image;
  ofObjects(role, built, image);
  for (XafBase* object : built) object->objectUID -= shift;
  image.random = role.netRandom;
  image.nextObjectUID = role.nextObjectUID + shift;
  return image;
}

void WorldImage::ofObjects(NetRole& role, std::vector<XafBase*>& registered, WorldImage& image) {
  // The objects' serializeFields may ask for the current role, and this can run outside a tick or
  // inside another role's.
  NetRole::CurrentScope scope(&role);
  // Clearing keeps the memory, so an image that is filled again and again soon stops allocating.
  image.objects.clear();
  image.bytes.clear();
  image.float16Offsets.clear();
  image.float32Offsets.clear();
  image.objects.reserve(registered.size());
  // One buffer for every object, and the offsets of each object's floats, counted from its first
  // byte, gathered after the last.
  Packet packet(PACKET_FILTER_1);
  std::vector<std::int32_t> float16s, float32s;
  std::vector<BasicLink*> order;
  std::vector<std::pair<Vector3f*, Vector3f>> drawn;
  // firstDifferenceFrom walks two images side by side and needs both in the order of their UIDs.
  // The caller's vector is sorted in place.
  std::sort(registered.begin(), registered.end(),
            [](const XafBase* a, const XafBase* b) { return a->objectUID < b->objectUID; });
  for (XafBase* object : registered) {
    Object entry;
    entry.uid = object->objectUID;
    entry.type = object->getClass();
    const XafBase* parent = object->getParentObject();
    // An object directly below the role and one without a parent both get 0, since the role itself
    // is not part of the comparison.
    entry.parentUID = !parent || parent == &role ? 0 : parent->objectUID;
    // A machine's own unregistered children (effects on a client) are no part of the shared
    // world, but their mere presence sets the child list's bit: they step aside meanwhile.
    order.clear();
    bool bOwnChildren = false;
    for (BasicLink* link = object->firstChild; link; link = link->next) {
      // The whole list is noted, registered children included, because putting one child back in
      // the middle takes the order of its neighbours too.
      order.push_back(link);
      bOwnChildren = bOwnChildren || static_cast<XafBase*>(link)->objectUID <= 0;
    }
    if (bOwnChildren)
      for (BasicLink* link : order)
        if (static_cast<XafBase*>(link)->objectUID <= 0) object->BasicLink::removeChild(link);
    packet.clear();
    float16s.clear();
    float32s.clear();
    packet.float16Offsets = &float16s;
    packet.float32Offsets = &float32s;
    const Kinds& kinds = kindsOf(*object);
    // Has no flag set. It lets ownerKinds refer to something when the object is no circle or its
    // owner is gone, so the tests below need no null check.
    const Kinds none;
    const XafBase* owner = kinds.bCircle ? static_cast<CollisionCircle*>(object)->owner.get() : nullptr;
    const Kinds& ownerKinds = owner ? kindsOf(*owner) : none;
    // Where a ship is drawn is each machine's own (the server's controls, the owner's prediction,
    // the other clients' interpolation), and with it where its circle and its add-ons are. The
    // image leaves those places out; the ship's tests check them directly.
    drawn.clear();
    if (kinds.bCircle ? followsShip(owner) : kinds.bFollowsShip) {
      if (kinds.bCircle) {
        auto* circle = static_cast<CollisionCircle*>(object);
        // An entry pairs a field's address with its true value. The values are collected before
        // the loop below clears the first field, so a field that got into the list twice would
        // still be restored correctly.
        drawn.emplace_back(&circle->position, circle->position);
      }
      if (auto* placed = dynamic_cast<GameObject*>(object)) drawn.emplace_back(&placed->position, placed->position);
      if (kinds.bShip) {
        auto* ship = static_cast<PlayerObject*>(object);
        drawn.emplace_back(&ship->netPosition, ship->netPosition);
      }
    }
    // A food item spins by a rate each machine draws for itself.
    if (kinds.bFood) {
      auto* food = static_cast<CollectibleFood*>(object);
      drawn.emplace_back(&food->rotation, food->rotation);
    }
    // Rocks and presents are tilted and spun by each machine's own draws, and a rocket turns on the
    // clients only.
    if (kinds.bTurned) {
      auto* turned = static_cast<Renderable*>(object);
      drawn.emplace_back(&turned->rotation, turned->rotation);
    }
    if (kinds.bCircle) {
      auto* circle = static_cast<CollisionCircle*>(object);
      // A present's circle stands off its centre, where that machine's tilt puts it; so does the
      // circle of the yolk boss's second form and of a UFO's arm (below).
      if (ownerKinds.bTurned || ownerKinds.bYolk || ownerKinds.bTentacle)
        drawn.emplace_back(&circle->position, circle->position);
    }
    // The sphere ship rolls on clients by their own frames.
    if (kinds.bSphere) {
      auto* sphere = static_cast<BossSphereship*>(object);
      drawn.emplace_back(&sphere->rotation, sphere->rotation);
    }
    // The yolk boss's second form is sized, spun and wobbled by each client from its health, and
    // its circle (off its centre) goes where that puts it.
    if (kinds.bYolk) {
      auto* egg = static_cast<BossYolkB*>(object);
      drawn.emplace_back(&egg->rotation, egg->rotation);
      drawn.emplace_back(&egg->scale, egg->scale);
    }
    // Where a UFO's gun is follows each machine's own swing of its arm, from the bend and the aim
    // that the image holds: a swing that starts a network tick later puts a gun on an arm 246 long
    // far from the server's.
    if (kinds.bTentacle) {
      auto* arm = static_cast<UfoTentacle*>(object);
      drawn.emplace_back(&arm->position, arm->position);
      drawn.emplace_back(&arm->rotation, arm->rotation);
    }
    // With these fields at zero on both sides, the bytes written for them are equal on the server
    // and the client, and the rest of the object is still compared.
    for (auto& [field, value] : drawn) *field = Vector3f();
    // A straight move that the server queued in a tick after its navigator had ticked (a balloon
    // chicken's fall, from a kill by a shot) starts in the server's next tick; a client that
    // applied the tick has started it in its own tick already. Until it has started, it is
    // compared where it starts: where its navigator stands.
    auto* line = kinds.bMotionLine ? static_cast<MotionLine*>(object) : nullptr;
    const Navigator* lineNavigator = line ? line->getNavigator() : nullptr;
    if (lineNavigator && line->progress == 0.0f && lineNavigator->getCurrentStep() == line) {
      // Added after the loop that clears the fields, so the navigator's place stays in them for
      // the writing, while the loop after it restores them like the others.
      drawn.emplace_back(&line->position, line->position);
      drawn.emplace_back(&line->start, line->start);
      line->position = line->start = lineNavigator->position;
    }
    object->serializeFields(packet);
    // Restored straight after the writing, before another object is looked at: a later circle or
    // add-on may read its owner's fields.
    for (auto& [field, value] : drawn) *field = value;
    packet.float16Offsets = nullptr;
    packet.float32Offsets = nullptr;
    // Back in their order.
    if (bOwnChildren)
      for (BasicLink* link : order) {
        // Each child is taken out if it is still in the list and added again at the end, which
        // rebuilds the old order. With children A, x, B and x unregistered, the list goes from A,
        // B to B, A, then B, A, x, and at last A, x, B.
        if (link->parent) object->BasicLink::removeChild(link);
        object->BasicLink::addChild(link);
      }
    const std::uint8_t* data = packet.getData();
    // The bytes of all objects lie in one array and an entry holds its range. The float offsets
    // count from the object's own first byte, so they still fit when the same object starts
    // elsewhere in the other image.
    entry.fieldsBegin = image.bytes.size();
    image.bytes.insert(image.bytes.end(), data, data + packet.getLength());
    entry.fieldsEnd = image.bytes.size();
    entry.float16Begin = image.float16Offsets.size();
    image.float16Offsets.insert(image.float16Offsets.end(), float16s.begin(), float16s.end());
    entry.float16End = image.float16Offsets.size();
    entry.float32Begin = image.float32Offsets.size();
    image.float32Offsets.insert(image.float32Offsets.end(), float32s.begin(), float32s.end());
    entry.float32End = image.float32Offsets.size();
    image.objects.push_back(entry);
  }
}

// The strict comparison, without tolerances, for two builds that should be identical. Objects are
// paired by their place in the list, so a different number of objects ends it at once. An empty
// string means no difference.
std::string WorldImage::firstByteDifferenceFrom(const WorldImage& other) const {
  if (objects.size() != other.objects.size())
    return std::to_string(objects.size()) + " objects, then " + std::to_string(other.objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Object& a = objects[i];
    const Object& b = other.objects[i];
    const std::span<const std::uint8_t> ours = fieldsOf(a), theirs = other.fieldsOf(b);
    if (a.uid != b.uid || !sameClass(a.type, b.type) || a.parentUID != b.parentUID ||
        !std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end()))
      return "UID " + std::to_string(a.uid) + " (" + nameOf(a.type) + ") differs";
  }
  if (!(random == other.random)) return "NetRandom differs";
  if (nextObjectUID != other.nextObjectUID) return "nextObjectUID differs";
  return {};
}

std::string WorldImage::firstDifferenceFrom(const WorldImage& server, float float16Tolerance,
                                            float float32Tolerance) const {
  auto describe = [](const Object& o) { return "UID " + std::to_string(o.uid) + " (" + nameOf(o.type) + ")"; };
  std::size_t s = 0, c = 0;
  // A merge of two lists sorted by UID. With 3, 5 on the server and 3, 4, 5 on the client, the
  // first step pairs the 3s; the second sees 4 against 5 and reports that 4 exists only on the
  // client. The loop's condition guarantees that at least one of the two pointers is set.
  while (s < server.objects.size() || c < objects.size()) {
    const Object* ours = c < objects.size() ? &objects[c] : nullptr;
    const Object* theirs = s < server.objects.size() ? &server.objects[s] : nullptr;
    if (!ours || (theirs && theirs->uid < ours->uid)) return describe(*theirs) + " exists only on the server";
    if (!theirs || ours->uid < theirs->uid) return describe(*ours) + " exists only on the client";
    if (!sameClass(ours->type, theirs->type))
      return "UID " + std::to_string(ours->uid) + " is " + nameOf(theirs->type) + " on the server and " +
             nameOf(ours->type) + " on the client";
    if (ours->parentUID != theirs->parentUID)
      return describe(*ours) + " has parent " + std::to_string(theirs->parentUID) + " on the server and " +
             std::to_string(ours->parentUID) + " on the client";
    const std::span<const std::uint8_t> ourFields = fieldsOf(*ours), theirFields = server.fieldsOf(*theirs);
    ++s;
    ++c;
    // Most objects are byte for byte the server's: nothing in them can differ.
    if (std::equal(ourFields.begin(), ourFields.end(), theirFields.begin(), theirFields.end())) continue;
    // The offsets come in the order the fields were written: walked alongside the bytes.
    const OffsetWalk floats(std::span<const std::int32_t>(server.float16Offsets)
                                .subspan(theirs->float16Begin, theirs->float16End - theirs->float16Begin));
    const OffsetWalk singles(std::span<const std::int32_t>(server.float32Offsets)
                                 .subspan(theirs->float32Begin, theirs->float32End - theirs->float32Begin));
    const std::size_t length = std::max(ourFields.size(), theirFields.size());
    for (std::size_t i = 0; i < length; ++i) {
      // Both sides must hold the whole value. One that is cut off at the end falls through to the
      // byte comparison below, which reports where the shorter side stops.
      if (floats.holds(i) && i + 1 < ourFields.size() && i + 1 < theirFields.size()) {
        // What may differ is the larger of the general tolerance and the object's own allowance,
        // plus the rounding of the format. With a tolerance of 1 and a server value of 512, the
        // client may be off by 1 + 512 / 1024, which is 1.5.
        const float a = Packet::decodeFloat16(readUInt16LE(theirFields.data() + i));
        const float b = Packet::decodeFloat16(readUInt16LE(ourFields.data() + i));
        // The format keeps 10 bits of mantissa.
        if (std::fabs(a - b) > std::max(float16Tolerance, theirs->float16Allowance) + std::fabs(a) / 1024.0f)
          return describe(*ours) + ": the 16-bit float at byte " + std::to_string(i) + " is " + std::to_string(a) +
                 " on the server and " + std::to_string(b) + " on the client";
        // Together with the loop's own step this passes both bytes of the value, so the second is
        // not compared as a plain byte.
        i += 1;
        continue;
      }
      if (singles.holds(i) && i + 3 < ourFields.size() && i + 3 < theirFields.size()) {
        auto single = [i](std::span<const std::uint8_t> bytes) {
          return std::bit_cast<float>(readUInt32LE(bytes.data() + i));
        };
        const float a = single(theirFields), b = single(ourFields);
        // Equal bits pass first, because a NaN on both sides would fail a comparison of numbers.
        // The negated test below then catches a NaN on one side only, for which a plain
        // greater-than would be false.
        const bool bSameBits = std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        if (!bSameBits && !(std::fabs(a - b) <= float32Tolerance))
          return describe(*ours) + ": the float at byte " + std::to_string(i) + " is " + std::to_string(a) +
                 " on the server and " + std::to_string(b) + " on the client";
        i += 3;
        continue;
      }
      // Bytes outside the noted floats must match exactly, and so must the lengths.
      if (i >= ourFields.size() || i >= theirFields.size() || ourFields[i] != theirFields[i]) {
        auto byteAt = [i](std::span<const std::uint8_t> bytes) {
          return i < bytes.size() ? std::to_string(bytes[i]) : std::string("(end)");
        };
        return describe(*ours) + ": the fields differ at byte " + std::to_string(i) + " (server " +
               byteAt(theirFields) + ", client " + byteAt(ourFields) + ")";
      }
    }
  }
  // Looked at last, so a difference in an object is named before its likely companion, a generator
  // that has drifted.
  if (!(random == server.random)) return "NetRandom differs";
  if (nextObjectUID != server.nextObjectUID)
    return "nextObjectUID is " + std::to_string(server.nextObjectUID) + " on the server and " +
           std::to_string(nextObjectUID) + " on the client";
  return {};
}

// ---- the fixture ----

SessionHarness::SessionHarness() {
  options.createRoot = [] { return new MyRootObject; };
  // Keeps the console lines of the roles, so a test can read them afterwards.
  options.consoleSink = [this](const UString& line) { console.push_back(line); };
}

SessionHarness::~SessionHarness() = default;

void SessionHarness::SetUp() {
  createInputSystem = [this] {
    auto made = std::make_unique<platform::ScriptedInputSystem>();
    // The engine takes over the input system; this pointer is kept so that the tests and the
    // autopilot can set its keys.
    input = made.get();
    return made;
  };
  startEngine();
  // Every engine frame takes one game frame.
  engine->timer->previousFrameStart = 0.0;
  engine->timer->frameStart = FRAME;
  // A scripted audio device: sounds load and start voices, and nothing is heard.
  SessionResources::useScriptedAudio(*engine);
  previousTexts = engine->pLanguage;
  engine->pLanguage = &texts;
  // The globals make their profile manager through its seam: the recording one, this once.
  const auto previousProfiles = ProfileManagerSeam::fill([]() -> ProfileManager* { return new RecordingProfiles; });
  const auto previousConfiguration =
      GameConfigurationSeam::fill([]() -> GameConfiguration* { return new RecordingConfiguration; });
  // The constructor makes the profile manager and the configuration through the two seams, so the
  // seams have to be filled before this line and can be put back right after it.
  globals = bGameGlobals ? std::make_unique<GameGlobal>() : std::make_unique<Global>();
  ProfileManagerSeam::fill(previousProfiles);
  GameConfigurationSeam::fill(previousConfiguration);
  // These casts rely on the seams filled above: the objects behind the two pointers are the
  // recording ones.
  records = static_cast<RecordingProfiles*>(globals->profileManager);
  configuration = static_cast<RecordingConfiguration*>(globals->gameConfiguration);
  // Found first by its ID, this record stands for the game's story stack while the fixture runs.
  if (bRecordingStories)
    storyOverlayClass = std::make_unique<RuntimeClass>(
        StoryOverlay::CLASS_ID, RuntimeClass::gameClassName(StoryOverlay::CLASS_ID),
        &RecordingStoryOverlay::staticClass(), runtime_class_detail::factoryOf<RecordingStoryOverlay>());
  globals->contextManager = new ContextManager;
  previousEffects = GameEffectsSeam::fill(&effects);

  fixtures = std::make_unique<SessionResources>(*engine, damagedSounds);
  fixtures->giveFontsTo(*globals);
  // Set before the session starts, because the server can already open a story overlay while it
  // starts, and the overlay reports to this pointer.
  current = this;
  startSession();
  // The steps run in the order in which they were added, and find the server running and no client
  // joined.
  for (const auto& step : setUpSteps) step();
}

void SessionHarness::startSession() {
  storyOverlays.clear();
  session = std::make_unique<reptest::Session>(options);
  // A restarted session keeps the link's emulation, for the server as for the clients that join.
  server().connection->setEmulation(latency, jitter, loss);
  server().addChild(new ServerProbe([this] {
    reptest::TestServer& host = server();
    // The oldest image kept lends its buffers to the new one once it is too old to be compared.
    WorldImage image;
    // Example at tick 1000: an oldest image of tick 599 is below 600, so it is taken out of the
    // map and its memory is used for the new one. An image of tick 600 would stay.
    if (!serverImages.empty() && serverImages.begin()->first < host.netTickCount - 400)
      image = std::move(serverImages.extract(serverImages.begin()).mapped());
    WorldImage::of(host, image);
    if (float16AllowanceOf)
      for (WorldImage::Object& object : image.objects)
        object.float16Allowance = float16AllowanceOf(*host.findObjectOrNull(object.uid));
    serverImages.insert_or_assign(host.netTickCount, std::move(image));
    // At tick 1000 this drops what lies below 600. A client that trails by more than 400 ticks
    // finds no image, which compareAt reports as a difference.
    serverImages.erase(serverImages.begin(), serverImages.lower_bound(host.netTickCount - 400));
    // Sent after the world's commands of this tick, so a client reaches the mark once it has
    // carried those out. The image is stored by then, ready for the comparison.
    TickMarkRpc(host.root, host.netTickCount).send();
  }));
  if (bStoryStates) return;
  // A new game's story is closed and its controller parked, before anyone joins.
  onServer([&] {
    GameController* gc = controller(server());
    if (!gc || gc->state != GameController::STATE_NEW_GAME) return;
    root(server())->closeContextOverlay();
    gc->rpcSetState(0, 0.0);
  });
  // Forgets the overlay that was just closed, so a test sees only the stories it causes itself.
  storyOverlays.clear();
}

void SessionHarness::restartSession() {
  // The session goes first, while the lists are still there for whatever its roles report on the
  // way out. The lists must be emptied after it: several are keyed by client pointers, and a new
  // client could be given an old one's address.
  session.reset();
  serverImages.clear();
  pendingComparisons.clear();
  differences.clear();
  comparisons.clear();
  waveAims.clear();
  startSession();
}

void SessionHarness::deleteGlobals() {
  globals.reset();
  // The recording manager belonged to the globals, so the pointer is cleared together with them.
  records = nullptr;
}

void SessionHarness::TearDown() {
  // The roles use the effects, the globals and the texts, so they go before all of these. The
  // other steps then undo what SetUp put in place, and the base class shuts the engine down last.
  session.reset();
  storyOverlayClass.reset();
  current = nullptr;
  GameEffectsSeam::fill(previousEffects);
  globals.reset();
  records = nullptr;
  engine->pLanguage = previousTexts;
  fixtures.reset();
  RenderTest::TearDown();
}

// ---- roles ----

void SessionHarness::alignWithServer(Client& joining) {
  // Both take their network ticks in the same frames, so a client applies each tick in the
  // frame the server sent it.
  joining.roleTime = server().roleTime;
  joining.nextNetTickTime = server().nextNetTickTime;
  // Gives a client that joins late the same link as those already there.
  joining.connection->setEmulation(latency, jitter, loss);
}

Client& SessionHarness::join(const UString& name) {
  Client& joining = session->addClient(name);
  // Has to come before the first frame of the new client, or its network ticks would already have
  // begun at times of their own.
  alignWithServer(joining);
  const bool joined = runUntil([&] {
    if (joining.nodes.empty()) return false;
    const auto hostID = static_cast<std::int32_t>(joining.hostUID);
    const MyRootObject* serverRoot = root(server());
    const MyRootObject* clientRoot = root(joining);
    // The player's record must exist on both machines. The server makes it first and the client
    // learns of it later, so waiting for one side would let a test start with half a player.
    return serverRoot && clientRoot && serverRoot->findPlayerInfoByHostID(hostID) &&
           clientRoot->findPlayerInfoByHostID(hostID);
  });
  EXPECT_TRUE(joined) << narrow(name) << " did not join";
  return joining;
}

Client& SessionHarness::joinSecondLocal(const UString& name) {
  EXPECT_EQ(NetRole::GAME_DOUBLE, options.gameType);
  Client& joining = session->addClient(name);
  // Set after the client was started but before its first frame.
  joining.bSecondClient = true;
  alignWithServer(joining);
  EXPECT_TRUE(runUntil([&] {
    return !joining.nodes.empty() && root(joining) &&
           root(joining)->findPlayerInfoByHostID(static_cast<std::int32_t>(joining.hostUID));
  }));
  return joining;
}

void SessionHarness::leave(Client& leaving) {
  // Entries keyed by the client are dropped while its pointer still means something. removeClient
  // deletes the client, so the caller's reference ends here.
  comparisons.erase(&leaving);
  std::erase_if(pendingComparisons, [&](const auto& pending) { return pending.first == &leaving; });
  session->removeClient(leaving);
  // The server learns of the departure over the link, so it keeps the node for some frames more.
  EXPECT_TRUE(runUntil([&] { return server().nodes.size() == session->clients.size(); }));
}

void SessionHarness::emulate(double newLatency, double newJitter, double newLoss) {
  // The values are kept as well as applied, since startSession and alignWithServer read them for a
  // restarted server and for later clients.
  latency = newLatency;
  jitter = newJitter;
  loss = newLoss;
  server().connection->setEmulation(latency, jitter, loss);
  for (auto& each : session->clients) each->connection->setEmulation(latency, jitter, loss);
}

// ---- time ----

void SessionHarness::frame() {
  // The hook comes before the input is polled, so keys that it sets count in this very frame.
  if (beforeFrame) beforeFrame();
  engine->frameNumber += 1;
  engine->pXafInput->poll();
  session->frame();
  if (!bStoryStates && !bWaveFlow) {
    onServer([&] {
      GameController* gc = controller(server());
      if (gc && gc->state == GameController::STATE_WAVE_CLEARED) {
        // The state is noted before the next line replaces it: playWave looks after the frame,
        // when the controller is already parked at 0.
        bWaveCleared = true;
        gc->rpcSetState(0, 0.0);
      }
    });
  }
  std::vector<std::pair<NetRole*, std::int32_t>> due;
  // Comparisons that were put off during the session's frame run now, after every client has
  // ticked. The list is swapped out first, so that it starts the next frame empty.
  due.swap(pendingComparisons);
  for (const auto& [client, tick] : due) compareAt(*client, tick);
  expectTransformsKept();
}

void SessionHarness::expectTransformsKept() {
  // A stale transform would turn up again in each later frame, so the first report ends the check
  // for the rest of the test.
  if (bStaleTransformReported) return;
  // A lambda cannot name itself, so it gets itself as its first argument. It returns false at the
  // first bad object, and that ends the walk on all levels.
  const auto walk = [&](const auto& self, BasicLink* parent, NetRole& role) -> bool {
    for (BasicLink* link = parent->firstChild; link; link = link->next) {
      auto* object = static_cast<XafBase*>(link);
      // Skips the children of a deleted object along with it.
      if (object->bDeleted) continue;
      if (auto* drawn = xafCast<Renderable>(object); drawn && !drawn->xformInputsKept()) {
        ADD_FAILURE() << "A " << nameOf(drawn->getClass()) << " on " << narrow(role.playerName)
                      << " has transform inputs written where they stand and not updated";
        return false;
      }
      if (!self(self, link, role)) return false;
    }
    return true;
  };
  bStaleTransformReported = !walk(walk, &server(), server());
  for (auto& each : session->clients)
    if (!bStaleTransformReported) bStaleTransformReported = !walk(walk, each.get(), *each);
}

void SessionHarness::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

// Unlike the session's own runUntil, this goes through the harness's frame, so polling,
// comparisons and the transform check go on during the wait.
bool SessionHarness::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

// ---- hooks ----

void SessionHarness::onServer(const std::function<void()>& body) {
  asRole(server(), [&] {
    // The body is skipped without a word where the scope does not let server code run.
    if (ServerSideScope side; side.runs()) body();
  });
}

void SessionHarness::shared(const std::function<void(NetRole& role)>& body) {
  // Bodies are added and not taken out again, because a client runs its copy some ticks later and
  // finds it by its index. Whatever a body captures by reference must live until then; the
  // server's own run is over when this function returns.
  sharedBodies.push_back(body);
  const auto index = static_cast<std::int32_t>(sharedBodies.size() - 1);
  asRole(server(), [&] { SharedBodyRpc(server().root, index).send(); });
}

void SessionHarness::asRole(NetRole& role, const std::function<void()>& body) { reptest::asRole(role, body); }

// ---- the session's objects ----

MyRootObject* SessionHarness::root(NetRole& role) { return dynamic_cast<MyRootObject*>(role.root); }

GameController* SessionHarness::controller(NetRole& role) {
  MyRootObject* found = root(role);
  return found ? found->gameController : nullptr;
}

PlayerInfo* SessionHarness::player(NetRole& role, std::int32_t playerID) {
  MyRootObject* found = root(role);
  if (!found || !found->playerInfoList) return nullptr;
  for (BasicLink* link = found->playerInfoList->firstChild; link; link = link->next) {
    auto* record = static_cast<PlayerInfo*>(link);
    // A deleted record can still hang in the list for a while, so it is passed over even if its ID
    // fits.
    if (!record->bDeleted && record->playerID == playerID) return record;
  }
  return nullptr;
}

PlayerObject* SessionHarness::ship(NetRole& role, std::int32_t playerID) {
  PlayerInfo* record = player(role, playerID);
  return record ? dynamic_cast<PlayerObject*>(record->ship.get()) : nullptr;
}

bool SessionHarness::goneFrom(NetRole& role, std::int32_t uid) {
  XafBase* object = role.findObjectOrNull(uid);
  // An object that is marked as deleted counts as gone, although the role can still find it.
  return !object || object->bDeleted;
}

void SessionHarness::setDifficulty(std::int32_t difficulty) {
  // Written on every machine directly and not sent, so it holds at once. Each machine must have
  // its controller by then.
  for (NetRole* role : machines()) controller(*role)->difficulty = difficulty;
}

void SessionHarness::setPlanet(std::int32_t planet, float progress) {
  for (NetRole* role : machines()) {
    controller(*role)->planet = planet;
    controller(*role)->waveProgress = progress;
  }
}

std::vector<NetRole*> SessionHarness::machines() {
  // The server comes first, then the clients in the order they joined.
  std::vector<NetRole*> all{&server()};
  for (auto& each : session->clients) all.push_back(each.get());
  return all;
}

void SessionHarness::steer(std::int32_t playerID, const Vector3f& target) {
  // The server steers by its own controls, the owner by its prediction. Both get the target, so
  // that neither waits for the other.
  player(server(), playerID)->controls.target = target;
  for (auto& each : session->clients) {
    PlayerInfo* own = player(*each, playerID);
    // The other clients also hold a record of this player, but they do not predict its ship, so
    // only the machine whose host ID fits is changed.
    if (!own || static_cast<std::int32_t>(each->hostUID) != own->hostID) continue;
    own->bPointerSteering = false;
    own->localTarget = target;
    own->lagTarget = target;
  }
}

int SessionHarness::voicesOf(const UString& sound) { return fixtures->voicesOf(sound); }

int SessionHarness::voicesOfAll(const UString& name, int count) {
  int voices = 0;
  // For a name "egg" and a count of 3 this adds up the voices of egg1, egg2 and egg3.
  for (int i = 1; i <= count; ++i) voices += voicesOf(name + formatString(u"%d", i));
  return voices;
}

// ---- waves ----

namespace {

// The enemies in play under the object, at any depth of formations; waiting ones are outside the
// tree.
void enemiesUnder(XafBase* object, std::vector<Enemy*>& found) {
  for (ChildIterator it(object, 0); !it.bDone; it.next()) {
    auto* child = static_cast<XafBase*>(it.current);
    // An enemy without health (a UFO boss's arm) only soaks up shots: it is never aimed at.
    if (auto* enemy = dynamic_cast<Enemy*>(child);
        enemy && enemy->bCountsAsEnemy && !enemy->bInvulnerable && enemy->health > 0)
      found.push_back(enemy);
    // Goes on below the enemy itself too, so one that hangs under another is found, also when the
    // upper one was not counted.
    enemiesUnder(child, found);
  }
}

// The wave's enemies are gone and the controller has left its states: built, introduced, running.
bool waveOver(const GameController* gc) {
  // An empty layer is not enough, for it is also empty before the wave has been built; hence the
  // look at the state below. A machine without a controller counts as not done.
  if (!gc || gc->enemyLayer->firstChild) return false;
  return gc->state != GameController::STATE_BUILD_WAVE && gc->state != GameController::STATE_WAVE_INTRO &&
         gc->state != GameControllerInterface::STATE_WAVE_RUNNING;
}

}  // namespace

SessionHarness::WaveRun SessionHarness::buildWave(std::int32_t wave) {
  setWave(wave);
  // setWave has waited until all machines know the number, so each of them builds the same wave
  // when the state arrives.
  onServer([&] { controller(server())->rpcSetState(GameController::STATE_BUILD_WAVE, 0.0); });
  return waveBeingBuilt();
}

SessionHarness::WaveRun SessionHarness::waveBeingBuilt() {
  compareAsWave();
  WaveRun run;
  const GameController* gc = controller(server());
  EXPECT_EQ(GameController::STATE_BUILD_WAVE, gc->state);
  // The wave group is the layer's last child: the previous wave's are gone.
  const auto* waveGroup = static_cast<const XafBase*>(gc->enemyLayer->lastChild);
  if (!waveGroup) return run;
  run.waveGroup = waveGroup->objectUID;
  run.firstUID = waveGroup->objectUID;
  // The group was registered first and its members after it, so the wave is the range from the
  // group's UID up to, but without, the next free one. This holds only while nothing else has been
  // registered, so the function is called right after the build.
  run.endUID = server().nextObjectUID;
  return run;
}

void SessionHarness::compareAsWave() {
  // The client is compared after its own tick and not in the middle of it, when the server's
  // commands are applied but its world has not yet moved.
  bCompareAfterClientTick = true;
  // A wave flies its chickens, eggs and shots at up to 600 units per second: the clients' copies
  // trail by a network tick and, compared after their own tick, lead a shot by a frame.
  float16Tolerance = std::max(float16Tolerance, WAVE_FASTEST * static_cast<float>(reptest::NET_TICK));
  // 384 * 0.05 + 1 gives 20.2. Taking the maximum leaves a wider tolerance in place that a test
  // has set before.
  float32Tolerance = std::max(float32Tolerance, 384.0f * static_cast<float>(reptest::NET_TICK) + 1.0f);
}

SessionHarness::WaveRun SessionHarness::buildWave(const WaveBuilder& builder) {
  return buildWave(std::vector<WaveBuilder>{builder});
}

SessionHarness::WaveRun SessionHarness::buildWave(const std::vector<WaveBuilder>& builders) {
  // The builders are captured by value, because the clients run the body when the caller's vector
  // may be gone. They run once on each machine and must build the same things in the same order
  // there.
  return buildWaveGroup([builders](GameController& gc, GroupDelay& waveGroup) {
    for (const WaveBuilder& builder : builders) waveGroup.addWaitingMember(builder(gc));
  });
}

SessionHarness::WaveRun SessionHarness::buildWaveGroup(const std::function<void(GameController&, GroupDelay&)>& fill) {
  compareAsWave();
  // The clients run the body after this returns: it holds its own copies.
  auto made = std::make_shared<WaveRun>();
  shared([this, fill, made](NetRole& role) {
    GameController& gc = *controller(role);
    gc.waveStats.reset();
    // Read before the group is registered, so the range starts with the group itself. On a client
    // the same counter has to stand at the same number, or the UIDs would part.
    const std::int32_t first = role.nextObjectUID;
    XAF_ASSERT(role.bAllowNewObjectRegistations);
    auto* waveGroup = new GroupDelay;
    role.registerObject(waveGroup, 0);
    waveGroup->construct(3.0, 0.001, 0.001);
    waveGroup->rpcPostReplicate();
    waveGroup->rpcPostConstruct();
    // Filled before the group is attached, so the group comes into play with its members already
    // waiting in it.
    fill(gc, *waveGroup);
    gc.enemyLayer->rpcAddChild(waveGroup);
    // The shared result is written by the server alone. It runs the body before shared returns, so
    // the result is ready for the caller; the clients come later and must not change it.
    if (!role.isServerRole()) return;
    made->waveGroup = waveGroup->objectUID;
    made->firstUID = first;
    made->endUID = role.nextObjectUID;
  });
  // Only now, with the group in the layer: a running wave with an empty layer would count as over.
  onServer([&] { controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0); });
  return *made;
}

void SessionHarness::steerUnderLowestEnemy(Client& owner) {
  if (!aimUnderLowestEnemy(owner)) return;
  // Both lookups succeeded inside aimUnderLowestEnemy, or it would have returned false, so they
  // are not checked again.
  const MyRootObject* own = root(owner);
  own->findPlayerInfoByHostID(static_cast<std::int32_t>(owner.hostUID))->bFireLatch = true;
}

bool SessionHarness::aimUnderLowestEnemy(Client& owner) {
  const MyRootObject* own = root(owner);
  PlayerInfo* record = own ? own->findPlayerInfoByHostID(static_cast<std::int32_t>(owner.hostUID)) : nullptr;
  GameController* gc = controller(owner);
  if (!record || !gc) return false;
  record->bPointerSteering = false;
  std::vector<Enemy*> enemies;
  enemiesUnder(gc->enemyLayer, enemies);
  // What is remembered belongs to one client, since each ship chases its own target. The velocity
  // below assumes one call per frame.
  WaveAim& aim = waveAims[&owner];
  std::map<std::int32_t, Vector3f> places;
  const Enemy* lowest = nullptr;
  const Enemy* kept = nullptr;
  for (const Enemy* enemy : enemies) {
    // Where its navigator flies it: a chicken's bob would make the lowest one change every frame.
    const Navigator* navigator = enemy->getNavigator();
    const Vector3f at = navigator ? navigator->outPosition : enemy->xform.transformCoord(Vector3f());
    // Noted before the filter below, so an enemy that has just come into reach already has a place
    // from the frame before and can be led at once.
    places[enemy->objectUID] = at;
    // Shots fly up: only what is above the ship and over the play area can be hit.
    if (at.y < WAVE_SHIP_Y + 60.0f || at.x < gc->playArea.left || at.x > gc->playArea.right) continue;
    if (enemy->objectUID == aim.target) kept = enemy;
    if (!lowest || at.y < places[lowest->objectUID].y) lowest = enemy;
  }
  // The enemy aimed at stays the target while it is about as low as the lowest.
  if (kept && lowest && places[kept->objectUID].y <= places[lowest->objectUID].y + 20.0f) lowest = kept;
  // After the swap aim.places holds this frame's places and places holds those of the frame
  // before.
  std::swap(aim.places, places);
  if (!lowest) return false;
  const Vector3f goal = aim.places[lowest->objectUID];
  auto before = places.find(lowest->objectUID);
  // The way covered in one frame times 60 gives units per second. An enemy seen for the first time
  // has no earlier place and is aimed at where it stands.
  const Vector3f velocity =
      before == places.end() ? Vector3f() : (goal - before->second) * static_cast<float>(1.0 / FRAME);
  aim.target = lowest->objectUID;
  // Projectiles are led by the flight of a default pellet (128 units per second, gaining 384 per
  // second) up to the target's height; the beams and the chains strike at once.
  const auto* ship = dynamic_cast<const PlayerObject*>(record->ship.get());
  const Weapon* weapon = ship ? ship->weapon.get() : nullptr;
  const std::int32_t type = weapon ? weapon->weaponType : WEAPON_DEFAULT;
  const bool bInstant = type == WEAPON_LASER || type == WEAPON_LIGHTNING || type == WEAPON_PLASMA;
  // The flight time t solves rise = 128 t + 192 t * t. For a rise of 320 the root is sqrt(16384 +
  // 245760) = 512, and (512 - 128) / 384 gives 1 second; an enemy moving sideways at 50 units per
  // second is then led by 50. The rise is kept from going below 0, so the time is not negative.
  const float rise = std::max(goal.y - WAVE_SHIP_Y, 0.0f);
  const float flight = bInstant ? 0.0f : (-128.0f + std::sqrt(128.0f * 128.0f + 768.0f * rise)) / 384.0f;
  // The lead is cut off at the edges of the play area, which the filter above also applied to the
  // enemies.
  const float aimX = std::clamp(goal.x + velocity.x * flight, gc->playArea.left, gc->playArea.right);
  record->localTarget = Vector3f(aimX, WAVE_SHIP_Y, 0.0f);
  // Fire is held while the ship is under its aim, so that it presses afresh when it gets there.
  return ship && std::fabs(ship->position.x - aimX) < WAVE_AIM_REACH;
}

bool SessionHarness::lureKamikazes(Client& owner) {
  const MyRootObject* own = root(owner);
  PlayerInfo* record = own ? own->findPlayerInfoByHostID(static_cast<std::int32_t>(owner.hostUID)) : nullptr;
  GameController* gc = controller(owner);
  if (!record || !gc) return false;
  std::vector<Enemy*> enemies;
  enemiesUnder(gc->enemyLayer, enemies);
  const ChickenKamikaze* low = nullptr;
  for (const Enemy* enemy : enemies) {
    // Measured where the enemy is drawn, not at its navigator as in aimUnderLowestEnemy.
    const Vector3f at = enemy->xform.transformCoord(Vector3f());
    if (at.x < gc->playArea.left || at.x > gc->playArea.right) continue;
    if (at.y >= WAVE_SHIP_Y + 60.0f) return false;  // one to shoot at
    // With several kamikazes low down, the last one found decides.
    if (const auto* kamikaze = dynamic_cast<const ChickenKamikaze*>(enemy)) low = kamikaze;
  }
  if (!low) return false;
  const float lowX = low->xform.transformCoord(Vector3f()).x;
  record->bPointerSteering = false;
  // The ship goes to the side away from the kamikaze, 40 units inside the edge and 20 below the
  // top: one at x = 100 sends it to the left, one at x = -100 or exactly 0 to the right.
  record->localTarget =
      Vector3f(lowX > 0.0f ? gc->playArea.left + 40.0f : gc->playArea.right - 40.0f, gc->playArea.top - 20.0f, 0.0f);
  return true;
}

bool SessionHarness::steerToReservedPickup(Client& owner) {
  const MyRootObject* own = root(owner);
  PlayerInfo* record = own ? own->findPlayerInfoByHostID(static_cast<std::int32_t>(owner.hostUID)) : nullptr;
  GameController* gc = controller(owner);
  const auto* ship = record ? dynamic_cast<const PlayerObject*>(record->ship.get()) : nullptr;
  if (!ship || !gc || !gc->pickupLayer) return false;
  const Collectible* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (ChildIterator it(gc->pickupLayer, 0); !it.bDone; it.next()) {
    const auto* pickup = dynamic_cast<const Collectible*>(static_cast<XafBase*>(it.current));
    // Only pickups kept for this player count; the others are left to their owners. The comparison
    // is by record, so the player must be looked up on the same machine as the pickup.
    if (!pickup || pickup->bDeleted || pickup->reservedFor.get() != record) continue;
    // One still above the screen is waited for under it.
    const float distance = std::hypot(pickup->position.x - ship->position.x, pickup->position.y - ship->position.y);
    if (!nearest || distance < nearestDistance) nearest = pickup, nearestDistance = distance;
  }
  if (!nearest) return false;
  record->bPointerSteering = false;
  record->localTarget = nearest->position;
  return true;
}

void SessionHarness::keepPlayersAlive(WaveRun& run) {
  onServer([&] {
    const MyRootObject* own = root(server());
    for (BasicLink* link = own->playerInfoList->firstChild; link; link = link->next) {
      auto* record = static_cast<PlayerInfo*>(link);
      // A player who is already out is not brought back; only one who runs low is filled up. The
      // help is noted in the run, so a test can tell a wave that was won alone from one that
      // needed it.
      if (record->bDeleted || record->bOut || record->lives >= WAVE_LIVES_LOW) continue;
      run.helps.push_back("wave " + std::to_string(run.wave) + " frame " + std::to_string(run.frames) + ": player " +
                          std::to_string(record->playerID) + " had " + std::to_string(record->lives) +
                          " lives, given " + std::to_string(WAVE_LIVES));
      std::printf("wave runner: %s\n", run.helps.back().c_str());
      record->setLives(WAVE_LIVES);
    }
  });
}

void SessionHarness::raiseWeapons(WaveRun& run) {
  // With EVERY standing for the interval, the help comes at AFTER, AFTER + EVERY, AFTER + 2 *
  // EVERY and so on. The first test is needed, because the remainder is also 0 at whole intervals
  // before AFTER.
  if (run.frames < AUTOPILOT_WEAPON_AFTER || (run.frames - AUTOPILOT_WEAPON_AFTER) % AUTOPILOT_WEAPON_EVERY != 0)
    return;
  onServer([&] {
    const MyRootObject* own = root(server());
    for (BasicLink* link = own->playerInfoList->firstChild; link; link = link->next) {
      auto* record = static_cast<PlayerInfo*>(link);
      auto* ship = dynamic_cast<PlayerObject*>(record->ship.get());
      if (record->bDeleted || !ship || !ship->weapon) continue;
      const std::int32_t level = ship->weapon->powerLevel;
      if (level >= Collectible::MAX_POWER_LEVEL) continue;
      // The last step may be shorter, so the level does not pass the maximum; a weapon that is
      // already there was skipped above.
      const std::int32_t raised = std::min(level + AUTOPILOT_WEAPON_STEP, Collectible::MAX_POWER_LEVEL);
      run.helps.push_back("wave " + std::to_string(run.wave) + " frame " + std::to_string(run.frames) + ": player " +
                          std::to_string(record->playerID) + "'s weapon raised from level " + std::to_string(level) +
                          " to " + std::to_string(raised));
      std::printf("wave runner: %s\n", run.helps.back().c_str());
      // The weapon is installed anew with its own type, so the player keeps the kind of weapon and
      // gains only the level.
      ship->installWeapon(ship->weapon->weaponType, raised);
    }
  });
}

void SessionHarness::supplyMissiles(WaveRun& run) {
  // The autopilot presses the missile key by the client's own count. The missile is therefore
  // given AUTOPILOT_SUPPLY_LEAD frames ahead of the press, which leaves it time to cross the link.
  const int press = run.frames + AUTOPILOT_SUPPLY_LEAD;
  if (press < AUTOPILOT_SUPPLY_AFTER || (press - AUTOPILOT_MISSILE_AFTER) % AUTOPILOT_MISSILE_EVERY != 0) return;
  onServer([&] {
    const MyRootObject* own = root(server());
    for (BasicLink* link = own->playerInfoList->firstChild; link; link = link->next) {
      auto* record = static_cast<PlayerInfo*>(link);
      // Only a player with none gets one, so missiles collected in play are used up first.
      if (record->bDeleted || record->bOut || record->missiles > 0) continue;
      run.helps.push_back("wave " + std::to_string(run.wave) + " frame " + std::to_string(run.frames) + ": player " +
                          std::to_string(record->playerID) + " given a missile");
      std::printf("wave runner: %s\n", run.helps.back().c_str());
      record->setMissiles(1);
    }
  });
}

void SessionHarness::playWave(WaveRun& run, int maxFrames) {
  // Left over from an earlier wave, this would set clearedFrame in the first frame.
  bWaveCleared = false;
  // The wave has ended when it is over on every machine. The clients follow the server by some
  // ticks, so asking the server alone would stop too soon.
  auto ended = [&] {
    if (!waveOver(controller(server()))) return false;
    for (auto& each : session->clients)
      if (!waveOver(controller(*each))) return false;
    return true;
  };
  while (run.frames < maxFrames && !ended()) {
    for (auto& each : session->clients) steerUnderLowestEnemy(*each);
    keepPlayersAlive(run);
    frame();
    run.frames += 1;
    GameController* gc = controller(server());
    // These two frames are noted once; a negative number means that it has not happened yet.
    if (run.emptyFrame < 0 && !gc->enemyLayer->firstChild) run.emptyFrame = run.frames;
    if (run.clearedFrame < 0 && (bWaveCleared || gc->state == GameController::STATE_WAVE_CLEARED))
      run.clearedFrame = run.frames;
    if (onWaveFrame) onWaveFrame(run);
    if (run.frames % waveCheckFrames == 0) {
      if (testing::AssertionResult same = worldsIdentical(); !same) {
        // A difference stops the wave at the first check that finds it, close to its cause, since
        // later ones would mostly follow from it.
        run.firstDifference = same.message();
        break;
      }
    }
  }
  // Asked again, because the loop also stops at the frame limit or at a difference.
  run.bEnded = ended();
  if (!run.firstDifference.empty()) return;
  // Every client applies a few more ticks before the last check. Over a lossy link one may still
  // be waiting for a datagram sent again: the check waits for each client's next tick as long as
  // the checks during the wave would have.
  frames(12);
  auto everyClientCompared = [&] {
    for (auto& each : session->clients)
      if (comparisons[each.get()] == 0) return false;
    return true;
  };
  for (int waited = 12; waited < waveCheckFrames && !everyClientCompared(); ++waited) frame();
  if (testing::AssertionResult same = worldsIdentical(); !same) run.firstDifference = same.message();
}

SessionHarness::WaveRun SessionHarness::runWave(std::int32_t wave, int maxFrames) {
  WaveRun run = buildWave(wave);
  playWave(run, maxFrames);
  return run;
}

SessionHarness::WaveRun SessionHarness::runWave(const WaveBuilder& builder, int maxFrames) {
  return runWave(std::vector<WaveBuilder>{builder}, maxFrames);
}

SessionHarness::WaveRun SessionHarness::runWave(const std::vector<WaveBuilder>& builders, int maxFrames) {
  WaveRun run = buildWave(builders);
  playWave(run, maxFrames);
  return run;
}

// ---- the same seeds ----

void SessionHarness::seedRandomSources(std::uint32_t seed) {
  localRandomSeed() = seed;
  std::minstd_rand seeds(seed);
  // The generator is captured by value and moves on inside the stored function; mutable allows
  // that. With the same seed and the same order of draws, two sessions get the same numbers.
  session->network.setRandomSource([seeds]() mutable { return static_cast<std::uint32_t>(seeds()); });
}

void SessionHarness::numberHostsByPlayer() {
  for (NetRole* role : machines()) {
    const MyRootObject* own = root(*role);
    for (BasicLink* link = own->playerInfoList->firstChild; link; link = link->next) {
      auto* record = static_cast<PlayerInfo*>(link);
      // Player 0 gets host 1 and player 1 gets host 2 on every machine. The clients' own hostUID
      // stays as it was, and join, steer and the aiming functions look records up by it, so this
      // belongs after the last use of those.
      record->hostID = record->playerID + 1;
    }
  }
}

// ---- the autopilot ----

int SessionHarness::waveFrameLimit(std::int32_t wave) {
  // Asked first, because 120 is also a multiple of 10 and would otherwise get the limit of an
  // ordinary boss. Wave 30 gets 4 times the base limit, wave 31 twice.
  if (wave == 120) return 6 * WAVE_FRAME_LIMIT;    // the last boss
  const bool bBoss = wave == 0 || wave % 10 == 0;  // each planet's last
  return bBoss ? 4 * WAVE_FRAME_LIMIT : 2 * WAVE_FRAME_LIMIT;
}

std::string SessionHarness::enemyLayerContents() {
  std::string contents;
  // A std::function, so that the lambda can call itself by name. Each level is indented by two
  // more spaces.
  const std::function<void(XafBase*, int)> list = [&](XafBase* object, int depth) {
    for (ChildIterator it(object, 0); !it.bDone; it.next()) {
      auto* child = static_cast<XafBase*>(it.current);
      contents += std::string(static_cast<std::size_t>(depth) * 2, ' ') + narrow(child->getClass()->getName()) + " " +
                  std::to_string(child->objectUID);
      if (const auto* enemy = dynamic_cast<const Enemy*>(child)) {
        const Vector3f at = enemy->xform.transformCoord(Vector3f());
        contents += " health " + std::to_string(enemy->health) + " at (" + std::to_string(static_cast<int>(at.x)) +
                    ", " + std::to_string(static_cast<int>(at.y)) + ")";
      }
      contents += "\n";
      list(child, depth + 1);
    }
  };
  list(controller(server())->enemyLayer, 1);
  return contents;
}

void SessionHarness::autopilot(Client& pilot, GameRun& game, const WaveRun* wave) {
  const GameConfiguration& config = *global->gameConfiguration;
  auto hold = [&](std::int32_t code, bool bDown) { input->keys[static_cast<std::size_t>(code)] = bDown ? 0x80 : 0; };
  // The keys are released at the start of each frame, so a key is down only in a frame that asks
  // for it below, and a return on the way leaves none pressed.
  hold(platform::DIK_ESCAPE, false);
  hold(config.keyFire[0], false);
  hold(config.keyMissile[0], false);
  const MyRootObject* own = root(pilot);
  if (!own) return;
  escapeWait = std::max(escapeWait - 1, 0);
  if (dynamic_cast<const StoryOverlay*>(own->contextOverlay)) {
    // A press, then time for the server's answer before the next one.
    const auto* stack = dynamic_cast<const OverlayStack*>(own->contextOverlay);
    const auto* recording = dynamic_cast<const RecordingStoryOverlay*>(own->contextOverlay);
    const std::int32_t type = stack ? stack->type : recording ? recording->type : 0;
    if (escapeWait == 0) {
      hold(platform::DIK_ESCAPE, true);
      // A story is noted when its type differs from the last one, so several presses on the same
      // overlay make one entry.
      if (game.stories.empty() || game.stories.back() != type) game.stories.push_back(type);
      // Counted down once per call before it is tested, so the next press comes 30 frames after
      // this one; the key is up in between.
      escapeWait = 30;
    }
    return;
  }
  PlayerInfo* record = own->findPlayerInfoByHostID(static_cast<std::int32_t>(pilot.hostUID));
  if (!record) return;
  const bool bPickup = steerToReservedPickup(pilot);
  // Needed even when a pickup is sought: it decides whether to fire, and it notes the enemies'
  // places for the next frame's velocity. Since it overwrites the target, the steering to the
  // pickup is done a second time below.
  const bool bAimed = aimUnderLowestEnemy(pilot);
  if (bPickup)
    steerToReservedPickup(pilot);  // the pickup's place stays the target
  else if (!bAimed)
    lureKamikazes(pilot);
  if (!bAutopilotFires) return;
  hold(config.keyFire[0], bAimed);
  if (wave && wave->frames >= AUTOPILOT_MISSILE_AFTER &&
      (wave->frames - AUTOPILOT_MISSILE_AFTER) % AUTOPILOT_MISSILE_EVERY < 3 && record->missiles > 0) {
    hold(config.keyMissile[0], true);
    // The key is held for three frames of each interval, and the press is counted in the first of
    // them alone.
    if ((wave->frames - AUTOPILOT_MISSILE_AFTER) % AUTOPILOT_MISSILE_EVERY == 0) game.missiles += 1;
  }
}

SessionHarness::GameRun SessionHarness::playGame(Client& pilot, const std::function<bool(const GameRun&)>& done,
                                                 int maxFrames) {
  GameRun game;
  compareAsWave();
  // Read by the server's probe from the next network tick on. Images stored before that keep the
  // allowances they were given.
  float16AllowanceOf = &SessionHarness::flightAllowance;
  escapeWait = 0;
  bool bFlying = false;  // a wave of the plan runs: game.waves.back()
  auto noteState = [&] {
    const std::int32_t now = controller(server())->state;
    // Only a change of state adds an entry, and it is looked at after each frame, so a state that
    // comes and goes within one frame leaves none.
    if (game.states.empty() || game.states.back() != now) game.states.push_back(now);
  };
  auto waveEnded = [&] {
    if (!waveOver(controller(server()))) return false;
    for (auto& each : session->clients)
      if (!waveOver(controller(*each))) return false;
    return true;
  };
  noteState();
  // A wave already running when the run begins is flown on from where it is.
  if (const GameController* gc = controller(server());
      gc->enemyLayer->firstChild &&
      (gc->state == GameController::STATE_WAVE_INTRO || gc->state == GameControllerInterface::STATE_WAVE_RUNNING)) {
    // The beginning of this wave was not seen, so its UID range stays unset and its frames count
    // from here.
    WaveRun resumed;
    resumed.wave = gc->wave;
    game.waves.push_back(resumed);
    bFlying = true;
  }
  int endCheck = -1;  // the frame of the check that follows a wave's end
  int endedAt = -1;   // the frame of the last wave's end
  int lastCheck = 0;
  // Every waveCheckFrames frames, and once soon after each wave's end.
  auto checkDue = [&] {
    // A regular check less than 6 frames earlier makes this one pointless: clients on a slow link
    // might not have applied a tick since, which worldsIdentical reports as a failure.
    const bool bEndCheck = game.frames == endCheck && game.frames - lastCheck >= 6;
    // An empty result stands for both no check due and no difference. When checking only after a
    // wave's end the interval plays no part; otherwise either reason is enough.
    if (bWaveEndChecksOnly ? !bEndCheck : game.frames - lastCheck < waveCheckFrames && !bEndCheck) return std::string();
    lastCheck = game.frames;
    testing::AssertionResult same = worldsIdentical();
    if (bEndCheck && onWaveEndChecked) onWaveEndChecked();
    return same ? std::string() : std::string(same.message());
  };
  while (!done(game)) {
    if (game.frames >= maxFrames) {
      game.failure = "the game was not done after " + std::to_string(game.frames) + " frames, in state " +
                     std::to_string(controller(server())->state) + " of wave " +
                     std::to_string(controller(server())->wave);
      break;
    }
    // Fetched anew in each turn, because the vector may move its elements when a wave is added.
    // Waves are added only while none is flying, so the pointer stays good to the end of the turn.
    WaveRun* wave = bFlying ? &game.waves.back() : nullptr;
    // Checking only after each wave's end, what the clients would compare before the last quarter
    // second of that check is dropped unread: they leave it.
    bComparisonsHeld = bWaveEndChecksOnly && !(game.frames >= endCheck - 15 && game.frames < endCheck);
    // The pilot plays by keys, which are polled at the start of the frame, so this has to come
    // before it. The other clients get their target and their fire flag set directly.
    autopilot(pilot, game, wave);
    for (auto& each : session->clients)
      if (each.get() != &pilot) steerUnderLowestEnemy(*each);
    if (wave && bAutopilotHelps) {
      keepPlayersAlive(*wave);
      raiseWeapons(*wave);
      supplyMissiles(*wave);
    }
    frame();
    game.frames += 1;
    noteState();
    // The check after a wave's end waits while the test's world has not settled.
    if (bWaveEndChecksOnly && game.frames == endCheck - 15 && waveEndSettled && !waveEndSettled() &&
        game.frames < endedAt + WAVE_SETTLE_LIMIT)
      endCheck += 1;
    // What differed while the last shots flew off is dropped: the last quarter second stands (the
    // next wave may be building by then).
    if (bWaveEndChecksOnly && game.frames == endCheck - 15) (void)worldsIdentical(), lastCheck = game.frames;
    GameController* gc = controller(server());
    if (!bFlying && gc->state == GameController::STATE_BUILD_WAVE) {
      // Called in the very frame in which the state is first seen, while the new group is still
      // the layer's last child and its UIDs are the newest.
      game.waves.push_back(waveBeingBuilt());
      game.waves.back().wave = gc->wave;
      bFlying = true;
      continue;
    }
    if (!wave) {
      game.failure = checkDue();
      if (!game.failure.empty()) break;
      continue;
    }
    wave->frames += 1;
    if (wave->emptyFrame < 0 && !gc->enemyLayer->firstChild) wave->emptyFrame = wave->frames;
    if (wave->clearedFrame < 0 && gc->state == GameController::STATE_WAVE_CLEARED) wave->clearedFrame = wave->frames;
    if (onWaveFrame) onWaveFrame(*wave);
    wave->firstDifference = checkDue();
    if (!wave->firstDifference.empty()) {
      game.failure = "wave " + std::to_string(wave->wave) + ": " + wave->firstDifference;
      break;
    }
    if (gc->state >= GameController::STATE_ALL_OUT) {
      // The game ended with the wave in play: it is left as it is.
      bFlying = false;
      game.helps.insert(game.helps.end(), wave->helps.begin(), wave->helps.end());
    } else if (waveEnded()) {
      wave->bEnded = true;
      bFlying = false;
      // Over a lossy link the shots still in flight trail by the ticks lost: they are gone a
      // second later.
      endCheck = game.frames + (bWaveEndChecksOnly ? 60 : 12);
      // Together with WAVE_SETTLE_LIMIT this bounds how long the check may be put off while the
      // test's world settles.
      endedAt = game.frames;
      game.helps.insert(game.helps.end(), wave->helps.begin(), wave->helps.end());
      std::printf("autopilot: wave %d ended after %d frames\n", wave->wave, wave->frames);
      if (onWaveEnd) onWaveEnd(*wave);
    } else if (bAutopilotFires && wave->frames >= waveFrameLimit(wave->wave)) {
      game.failure = "wave " + std::to_string(wave->wave) + " did not end within " + std::to_string(wave->frames) +
                     " frames; enemyLayer holds:\n" + enemyLayerContents();
      break;
    }
  }
  // Left on, this would make later checks outside this function fail for want of comparisons.
  bComparisonsHeld = false;
  // The loop can also be left in the middle of a wave. A wave that ended or was broken off has
  // cleared bFlying and handed its helps over already, so none is added twice.
  if (bFlying) game.helps.insert(game.helps.end(), game.waves.back().helps.begin(), game.waves.back().helps.end());
  for (auto* key : {&global->gameConfiguration->keyFire[0], &global->gameConfiguration->keyMissile[0]})
    input->keys[static_cast<std::size_t>(*key)] = 0;
  // The keys stay as the last frame left them unless they are released, and would go on playing
  // after the run.
  input->keys[platform::DIK_ESCAPE] = 0;
  return game;
}

namespace {

// How far from its group's centre the member of a wandering group stands in the group's frame,
// weighted by how far it is in it: now and, while it flies in, over what is left of its step.
float wanderingReach(const Navigator& own) {
  auto weighted = [](const Vector3f& point, float weight) { return std::hypot(point.x, point.y) * weight; };
  float reach = weighted(own.position, own.parentWeight);
  const auto* step = dynamic_cast<const MotionBezier*>(own.getCurrentStep());
  // Without a path, or with a negative target weight, the present reach is the answer.
  if (!step || step->path.getSegmentCount() == 0 || step->targetWeight < 0.0f) return reach;
  constexpr int SAMPLES = 16;
  for (int i = 0; i <= SAMPLES; ++i) {
    // Spreads 17 samples over what is left of the step: at a progress of 0.2 the ninth, i = 8,
    // stands at 0.2 + 0.8 * 0.5 = 0.6. The part already flown does not count.
    const float progress = step->progress + (1.0f - step->progress) * static_cast<float>(i) / SAMPLES;
    Vector3f point;
    step->path.evaluate(point, step->path.totalLength * progress, nullptr);
    reach = std::max(reach, weighted(point, step->startWeight + progress * (step->targetWeight - step->startWeight)));
  }
  return reach;
}

// The largest ratio of the speed a path really flies at to the even speed it is run at: a path
// runs its distance evenly, but within a segment the curve parameter, not the curve, runs evenly
// with it, so the true speed is the curve's derivative over the segment's length. Sampled along
// every segment, as its derivative at evenly spaced parameters.
float pathSpeedRatio(const BezierPath& path) {
  constexpr int SAMPLES = 16;
  float ratio = 1.0f;
  for (BasicLink* link = path.segments.firstChild; link; link = link->next) {
    const auto* segment = static_cast<const BezierSegment*>(link);
    // A segment without length would be divided by below.
    if (segment->length <= 0.0f) continue;
    const Vector3f toFirst = segment->startTangent;
    // The tangents are offsets from the ends, so the inner control points are start + startTangent
    // and end - endTangent, and this is the way from one to the other.
    const Vector3f between = (segment->end - segment->endTangent) - (segment->start + segment->startTangent);
    const Vector3f toEnd = segment->endTangent;
    for (int i = 0; i <= SAMPLES; ++i) {
      const float u = static_cast<float>(i) / SAMPLES, v = 1.0f - u;
      // The derivative of a cubic Bezier curve. On a straight segment 300 long with tangents of
      // 100 it is 300 throughout, a ratio of 1. With tangents of zero the middle part is 300 and
      // gives 6 * 0.25 * 300 = 450 halfway, a ratio of 1.5.
      const Vector3f derivative = toFirst * (3.0f * v * v) + between * (6.0f * v * u) + toEnd * (3.0f * u * u);
      ratio = std::max(ratio, std::hypot(derivative.x, derivative.y) / segment->length);
    }
  }
  return ratio;
}

}  // namespace

float SessionHarness::pathStepAllowance(const XafBase& object) {
  // The object may be the step itself, a navigator, an enemy or an enemy's circle. They are all
  // placed by the same step, so each is traced back to it and gets the same allowance. What is not
  // on such a path gets 0.
  const auto* step = dynamic_cast<const MotionBezier*>(&object);
  const XafBase* placed = &object;
  if (const auto* circle = dynamic_cast<const CollisionCircle*>(&object)) placed = circle->getOwner();
  const Navigator* own = dynamic_cast<const Navigator*>(placed);
  if (const auto* enemy = dynamic_cast<const Enemy*>(placed)) own = enemy->navigator.get();
  if (!step && own) step = dynamic_cast<const MotionBezier*>(own->getCurrentStep());
  if (!step || step->path.getSegmentCount() == 0) return 0.0f;
  // A rate counts in paths per second: 0.25 on a path 800 long is 200 units per second. With a
  // speed ratio of 1.5 and a tick of 0.05 seconds the allowance is then 15.
  const float evenSpeed = step->bIsRate ? step->speed * step->path.totalLength : step->speed;
  return std::fabs(evenSpeed) * pathSpeedRatio(step->path) * static_cast<float>(reptest::NET_TICK);
}

float SessionHarness::flightAllowance(const XafBase& object) {
  // The larger of the two is taken, not their sum.
  return std::max(wanderingAllowance(object), pathStepAllowance(object));
}

float SessionHarness::wanderingAllowance(const XafBase& object) {
  const Navigator* own = dynamic_cast<const Navigator*>(&object);
  const XafBase* placed = &object;
  if (const auto* circle = dynamic_cast<const CollisionCircle*>(&object)) placed = circle->getOwner();
  if (const auto* enemy = dynamic_cast<const Enemy*>(placed)) own = enemy->navigator.get();
  const auto* group = own ? dynamic_cast<const GroupRandomMotion*>(own->followed.get()) : nullptr;
  // The plan's wandering groups fly their legs in units per second.
  if (!group || group->bPathIsRate) return 0.0f;
  // The group's own motion counts more the further out a member stands, because a turn of the
  // group carries it along a wider arc. A member at the centre gets WAVE_FASTEST plus the plain
  // path speed.
  const float fastest = WAVE_FASTEST + group->pathSpeed * (1.0f + WANDER_TURN * wanderingReach(*own));
  return fastest * static_cast<float>(reptest::NET_TICK);
}

void SessionHarness::setWave(std::int32_t wave) {
  onServer([&] {
    GameController* gc = controller(server());
    // A running wave whose enemies go with the old wave would be cleared at once, and counted.
    if (!bStoryStates && !bWaveFlow && gc->state != 0) gc->rpcSetState(0, 0.0);
    gc->setWave(wave);
  });
  // The number reaches the clients over the link, so this runs frames until they all have it. Code
  // that builds a wave afterwards can then count on it.
  const bool bTaken = runUntil([&] {
    for (NetRole* role : machines())
      if (controller(*role)->wave != wave) return false;
    return true;
  });
  EXPECT_TRUE(bTaken) << "wave " << wave << " never reached every machine";
}

std::vector<SessionHarness::Built> SessionHarness::builtBy(const WaveRun& run, NetRole& role) {
  std::vector<Built> built;
  for (std::int32_t uid = run.firstUID; uid < run.endUID; ++uid) {
    const XafBase* object = role.findObjectOrNull(uid);
    char kind = 0;
    // The first class that fits gives the letter, so a derived class must be asked before its
    // base. A missing object fits none of them, since the casts of null are null, and it is left
    // out like the kinds without a letter.
    if (dynamic_cast<const GroupFirstN*>(object))
      kind = 'N';
    else if (dynamic_cast<const GroupDelay*>(object))
      kind = 'D';
    else if (dynamic_cast<const Group*>(object))
      kind = 'G';
    else if (dynamic_cast<const Chicken*>(object))
      kind = 'C';
    else if (dynamic_cast<const MotionLine*>(object))
      kind = 'L';
    else if (dynamic_cast<const MotionBezier*>(object))
      kind = 'B';
    else if (dynamic_cast<const MotionSpin*>(object))
      kind = 'S';
    else if (dynamic_cast<const RocketGuided*>(object))
      kind = 'R';
    else if (dynamic_cast<const Bugle*>(object))
      kind = 'U';
    else if (dynamic_cast<const ChickenBalloon*>(object))
      kind = 'A';
    else if (dynamic_cast<const FlyingSaucer*>(object))
      kind = 'F';
    else if (dynamic_cast<const EggShip*>(object))
      kind = 'E';
    if (kind) built.push_back({kind, uid});
  }
  return built;
}

std::string SessionHarness::kindsBuilt(const WaveRun& run, NetRole& role) {
  std::string kinds;
  // The letters follow the order of the UIDs, which is the order in which the objects were
  // registered, so a test can compare the whole build with one string.
  for (const Built& each : builtBy(run, role)) kinds += each.kind;
  return kinds;
}

std::string SessionHarness::repeated(const std::string& part, std::size_t count) {
  std::string whole;
  for (std::size_t i = 0; i < count; ++i) whole += part;
  return whole;
}

SessionHarness::Where SessionHarness::whereIs(std::int32_t uid, std::int32_t group, NetRole* role) {
  NetRole& on = role ? *role : server();
  const XafBase* object = on.findObjectOrNull(uid);
  if (!object || object->bDeleted) return GONE;
  // Waiting covers everything that exists but does not hang directly below the group.
  return object->getParentObject() == on.findObjectOrNull(group) ? IN_PLAY : WAITING;
}

void SessionHarness::expectWaveEndedAlike(const WaveRun& run, std::int32_t enemies) {
  EXPECT_EQ("", run.firstDifference);
  EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  // The clients' counts need no test of their own here, as waveOutcomesAgree compares them with
  // the server's.
  EXPECT_EQ(enemies, controller(server())->waveStats.enemiesSpawned);
  EXPECT_TRUE(waveOutcomesAgree());
}

testing::AssertionResult SessionHarness::sameClassesAsServer(const WaveRun& run, NetRole& machine) {
  for (std::int32_t uid = run.firstUID; uid < run.endUID; ++uid) {
    const XafBase* ours = server().findObjectOrNull(uid);
    const XafBase* theirs = machine.findObjectOrNull(uid);
    if (!ours || !theirs) return testing::AssertionFailure() << "UID " << uid << " is missing";
    if (ours->getClass() != theirs->getClass()) return testing::AssertionFailure() << "UID " << uid << " differs";
  }
  // Equal classes up to the end of the range could still hide an extra object after it; the next
  // UID shows that.
  if (machine.nextObjectUID != run.endUID)
    return testing::AssertionFailure() << "next UID " << machine.nextObjectUID << ", the server's " << run.endUID;
  return testing::AssertionSuccess();
}

testing::AssertionResult SessionHarness::waveOutcomesAgree() {
  // The play time, the largest multikill and the strikes of beams and chains are counted by the
  // server alone.
  auto counted = [&](NetRole& role) {
    // Works on a copy, so setting the server's own counters to zero leaves the controller's
    // statistics as they are.
    Stats stats = controller(role)->waveStats;
    stats.playTime = 0.0;
    stats.largestMultikill = 0;
    stats.shotsFired = 0;
    return stats;
  };
  const Stats onServer = counted(server());
  const MyRootObject* own = root(server());
  for (auto& each : session->clients) {
    const std::string name = narrow(each->playerName);
    const Stats theirs = counted(*each);
    if (!(theirs == onServer)) {
      testing::AssertionResult failure = testing::AssertionFailure();
      failure << name << "'s wave statistics differ:";
      // Pointers to members let one loop name each counter that differs, so the message shows both
      // values and not just that something is wrong.
      const std::pair<const char*, std::int32_t Stats::*> counters[] = {
          {"score", &Stats::score},
          {"shotsImpacted", &Stats::shotsImpacted},
          {"missilesUsed", &Stats::missilesUsed},
          {"livesLost", &Stats::livesLost},
          {"powerupsSpawned", &Stats::powerupsSpawned},
          {"powerupsCollected", &Stats::powerupsCollected},
          {"foodSpawned", &Stats::foodSpawned},
          {"foodCollected", &Stats::foodCollected},
          {"coinsSpawned", &Stats::coinsSpawned},
          {"coinsCollected", &Stats::coinsCollected},
          {"enemiesSpawned", &Stats::enemiesSpawned},
          {"enemiesKilled", &Stats::enemiesKilled},
          {"healthSpawned", &Stats::healthSpawned},
          {"damageDone", &Stats::damageDone}};
      for (const auto& [field, counter] : counters)
        if (theirs.*counter != onServer.*counter)
          failure << " " << field << " " << onServer.*counter << " on the server, " << theirs.*counter;
      return failure;
    }
    for (BasicLink* link = own->playerInfoList->firstChild; link; link = link->next) {
      const auto* record = static_cast<const PlayerInfo*>(link);
      const PlayerInfo* theirs = player(*each, record->playerID);
      // The scores are compared record by record, because the wave's statistics do not show which
      // player has the points. Deleted records are passed over.
      if (!record->bDeleted && (!theirs || theirs->score != record->score))
        return testing::AssertionFailure() << name << " has another score for player " << record->playerID;
    }
  }
  return testing::AssertionSuccess();
}

// ---- comparison ----

void SessionHarness::markTick(NetRole& client, std::int32_t serverTick) {
  // Counts every mark, also those whose comparison is later replaced or held back.
  ticksApplied[&client] += 1;
  if (bCompareAfterClientTick) {
    // A client that applies several ticks in one frame (the ones a lost datagram held back) is,
    // after its own tick, where the last of them left it: only that one is compared.
    std::erase_if(pendingComparisons, [&](const auto& pending) { return pending.first == &client; });
    // Carried out at the end of the harness's frame, after the client has moved its own world on.
    pendingComparisons.emplace_back(&client, serverTick);
  } else
    compareAt(client, serverTick);
}

void SessionHarness::compareAt(NetRole& client, std::int32_t serverTick) {
  // Comes before the counting, so a held comparison does not pass for one that was made.
  if (bComparisonsHeld) return;
  comparisons[&client] += 1;
  auto image = serverImages.find(serverTick);
  // Reported instead of skipped, so a client that falls too far behind cannot pass unnoticed.
  if (image == serverImages.end()) {
    differences.push_back(narrow(client.playerName) + ": no image of the server's tick " + std::to_string(serverTick));
    return;
  }
  // One image serves all comparisons one after the other and keeps its memory between them.
  WorldImage::of(client, clientImage);
  const std::string difference = clientImage.firstDifferenceFrom(image->second, float16Tolerance, float32Tolerance);
  if (!difference.empty())
    differences.push_back(narrow(client.playerName) + " after the server's tick " + std::to_string(serverTick) + ": " +
                          difference);
}

testing::AssertionResult SessionHarness::worldsIdentical() {
  std::vector<std::string> found;
  // Both lists are emptied whatever the answer is, so each call speaks of the time since the one
  // before, and asking twice in the same frame fails for want of new ticks as soon as there is a
  // client.
  found.swap(differences);
  std::map<const NetRole*, int> counted;
  counted.swap(comparisons);
  if (!found.empty())
    return testing::AssertionFailure() << found.front() << " (" << found.size() << " differences in all)";
  for (auto& each : session->clients)
    if (counted[each.get()] == 0)
      return testing::AssertionFailure() << narrow(each->playerName) << " applied no network tick since the last check";
  return testing::AssertionSuccess();
}

}  // namespace sessiontest
