#include "player/PlayerObject.h"

#include <algorithm>
#include <cmath>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/Addon.h"
#include "player/Bullet.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/PeerValues.h"
#include "player/PlayerObjectCalls.h"
#include "player/PlayerRecord.h"
#include "player/PlayerRing.h"
#include "player/SessionRoot.h"
#include "player/ShipExhaust.h"
#include "player/SuperWeaponDefault.h"
#include "player/Weapon.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/FontQuad.h"
#include "render/MovingTextLabel.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(PlayerObject, GameObject, 0x62d4dd84)

namespace {

// The interpolator moves one server update per network tick.
float interpolatorSpeed() {
  const NetRole* role = THEROLE;
  return role && role->netTickInterval > 0.0 ? static_cast<float>(1.0 / role->netTickInterval) : 0.0f;
}

}  // namespace

PlayerObject::PlayerObject() : netInterpolator(1, interpolatorSpeed()) {
  shipSprite.setSkin(findSkin(u"spaceship:0"));
  exhaust.reset(GameEffects::get(u"makeShipExhaust").makeShipExhaust());
  exhaust->setRoll(1.5707964f);
  for (Renderable* thruster : {&thrusterLeft, &thrusterRight}) {
    thruster->bSkipVisibility = true;
    thruster->color = UColor(0x80ffffffu);
  }
  predictorMarker.setSkin(findSkin(u"networkPredictor:0"));
  shipFrames = findTexture(u"spaceship");
  speechBubble.reset(GameEffects::get(u"makeSpeechBubble").makeSpeechBubble(0, false));
}

// The add-ons, the weapon and the super weapon leave every machine with the ship; the embedded parts
// go afterwards with the members.
PlayerObject::~PlayerObject() {
  for (WatchedPointer* owned : {static_cast<WatchedPointer*>(&addons), static_cast<WatchedPointer*>(&weapon),
                                static_cast<WatchedPointer*>(&superWeapon)}) {
    if (XafBase* object = owned->get()) object->netDelete();
  }
}

// ---- the frame ----

void PlayerObject::tick(double time, double dt) {
  XafBase::tick(time, dt);
  if (ServerSideScope side; side.runs()) tickServer();
  // A client whose world came without a controller, or a ship without its player record (a
  // server's fault), cannot place the ship.
  if (ClientSideScope side; side.runs() && GameControllerAccess::find() && getOwnerRecord()) tickClient(time, dt);
  shipSprite.setPostXform(xform);
  recoilFraction = std::max(0.0f, recoilFraction - recoilDecayRate * static_cast<float>(dt));
  heat = std::min(1.0f, heat + heatRecovery * static_cast<float>(dt));
  if (XafBase* container = addons.get()) container->tick(time, dt);
  if (Weapon* own = weapon.get()) own->tick(time, dt);
  if (XafBase* super = superWeapon.get()) super->tick(time, dt);
}

void PlayerObject::tickServer() {
  PlayerRecord* player = getPlayer();
  netPosition = player->controls.target;
  clampToPlayArea();
  placeHull();
  const NetRole* role = THEROLE;
  // The owning client takes the server's position only while its player holds still.
  if (role && role->bNetTick) sendServerPosition(netPosition, player->controls.bTargetStill);
  if (!bOverheated && heat <= 0.0f) {
    sendOverheated(true);
  } else if (bOverheated && heat >= 1.0f) {
    setHeat(1.0f);
    sendOverheated(false);
  }
  const CollisionCircle* primary = getCircle(0);
  XAF_ASSERT(primary != NULL);
  XAF_ASSERT(primary->bPrimary);
  if (state == STATE_ALIVE && !isShielded()) checkCollisions();
  // A player who is out plays along by pressing fire while a wave runs.
  if (state == STATE_OUT && GC->state == GameControllerInterface::STATE_WAVE_RUNNING && player->controls.bFirePressed)
    rpcSetState(STATE_APPEAR, 0.0);
}

void PlayerObject::tickClient(double time, double dt) {
  PlayerRecord* player = getPlayer();
  if (isOwnedHere()) {
    // The owning client draws its own prediction, but plays a recording back as it was sent.
    if (THEROLE->gameType != NetRole::GAME_PLAYBACK) netPosition = player->lagTarget;
    clampToPlayArea();
    predictorMarker.setPosition(player->localTarget);
  } else {
    netInterpolator.tick(time, dt);
    netPosition = netInterpolator.value;
  }
  placeHull();
  const float step = BANK_RATE * static_cast<float>(dt);
  const float moved = player->lagVelocity.x;
  if (moved > 0.0f)
    bank += step;
  else if (moved < 0.0f)
    bank -= step;
  else
    bank = bank > 0.0f ? std::max(0.0f, bank - step) : std::min(0.0f, bank + step);
  bank = std::clamp(bank, -1.0f, 1.0f);
  updateHullFrame();
  tickEngine(time, dt);
}

void PlayerObject::tickEngine(double time, double dt) {
  const PlayerRecord* player = getPlayer();
  exhaust->setPosition(position + Vector3f(0.0f, -12.0f, 0.0f));
  if (Bullet::isDetailHigh()) {
    // Invisible when level, full length at full bank.
    const float b = (bank + 1.0f) / 2.0f;
    const Vector3f sideways(0.0f, 0.0f, QUARTER_TURN);
    const Vector3f length(std::fabs(bank), 0.1f, 1.0f);
    const Vector3f left = position + Vector3f(-24.0f + 10.0f * b - 2.0f, -21.0f + 8.0f * b - 2.0f, 0.0f);
    const Vector3f right = position + Vector3f(24.0f + 10.0f * b - 8.0f, -21.0f + 6.0f - 8.0f * b, 0.0f);
    thrusterLeft.setPlacement(nullptr, &left, &sideways, &length);
    thrusterRight.setPlacement(nullptr, &right, &sideways, &length);
  }
  const float strength =
      1.0f + 7.0f * GC->getStarfieldSpeed() + 0.5f * std::fabs(player->steerX) + 0.5f * player->steerY;
  const float flame = strength > 1.0f ? 16.0f * strength : 16.0f;
  exhaust->thrust = strength;
  exhaust->glowScaleX = strength;
  exhaust->nozzleWidth = flame;
  const float glowHeight = exhaust->pSkin ? exhaust->pSkin->height : 0.0f;
  exhaust->glowScaleY = glowHeight != 0.0f ? flame / glowHeight : 1.0f;
  exhaust->trailLength = 60.0f * strength;
  exhaust->tick(time, dt);
  placeSpeechBubble();
  speechBubble->tick(time, dt);
}

void PlayerObject::placeSpeechBubble() {
  // The bubble stands up and to the right of the hull. One that would reach past the right edge of
  // the screen is mirrored to the hull's left, and back only when the left edge would cut it, so
  // that a ship near either edge shows its whole text and a ship in the middle does not make the
  // bubble flip to and fro.
  const float width = speechBubble->pSkin ? speechBubble->pSkin->width : 0.0f;
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const float halfScreen = static_cast<float>((graphics ? graphics->screenWidth : 800) / 2);
  const float side = isBubbleMirrored(speechBubble->scale.x < 0.0f, position.x, width, halfScreen) ? -1.0f : 1.0f;
  if (speechBubble->scale.x != side) speechBubble->setScale(side, 1.0f, 1.0f);
  speechBubble->setPosition(position + Vector3f(side * BUBBLE_OFFSET, BUBBLE_OFFSET, 0.0f));
}

bool PlayerObject::isBubbleMirrored(bool bWasMirrored, float x, float width, float halfScreen) {
  const bool bFitsRight = x + BUBBLE_OFFSET + width <= halfScreen;
  const bool bFitsLeft = x - BUBBLE_OFFSET - width >= -halfScreen;
  // Where it fits on both sides or on neither, it stays where it is.
  if (bFitsRight == bFitsLeft) return bWasMirrored;
  return bFitsLeft;
}

void PlayerObject::clampToPlayArea() {
  const GameControllerInterface::PlayArea& area = GC->playArea;
  netPosition.x = std::min(std::max(netPosition.x, area.left), area.right);
  netPosition.y = std::min(std::max(netPosition.y, area.bottom), area.top);
}

void PlayerObject::placeHull() { setPosition(netPosition + getRecoilOffset()); }

void PlayerObject::updateHullFrame() {
  const std::int32_t last = countShipFrames() - 1;
  if (last < 0) return;
  auto frame = static_cast<std::int32_t>(static_cast<float>(last) * bank);
  // Frame 0 counts as the mirrored side.
  const float side = frame > 0 ? 1.0f : -1.0f;
  frame = std::min(std::abs(frame), last);
  if (shipSprite.scale.x != side) shipSprite.setScale(side, 1.0f, 1.0f);
  Skin* skin = shipFrames->skins[static_cast<std::size_t>(frame)].get();
  if (shipSprite.pSkin != skin) shipSprite.setSkin(skin);
}

// ---- drawing ----

void PlayerObject::render() {
  if (state != STATE_ENTER && state != STATE_ALIVE) return;
  GameObject::render();
  const NetRole* role = THEROLE;
  if (role && role->gameType == NetRole::GAME_INTERNET && isOwnedHere()) predictorMarker.render();
  XafBase* container = addons.get();
  auto renderAddons = [container](bool bBehind) {
    if (!container) return;
    for (ChildIterator it(container, 0); !it.bDone; it.next()) {
      auto* addon = dynamic_cast<Addon*>(static_cast<XafBase*>(it.current));
      if (addon && addon->bBehind == bBehind) addon->render();
    }
  };
  renderAddons(true);
  exhaust->render();
  if (Weapon* own = weapon.get()) own->render();
  if (XafBase* super = superWeapon.get()) super->render();
  if (Bullet::isDetailHigh()) {
    thrusterLeft.render();
    thrusterRight.render();
  }
  shipSprite.render();
  renderAddons(false);
  if (ClientSideScope side; side.runs()) {
    speechBubble->render();
    renderNameTag();
  }
}

void PlayerObject::renderNameTag() {
  // Two players on one computer see both ships on one screen: each ship carries its player's name
  // below it, in the player's colour, as network games show the players' names.
  const NetRole* role = THEROLE;
  if (!role || role->gameType != NetRole::GAME_DOUBLE) return;
  const auto* player = dynamic_cast<const PlayerRecord*>(owner.get());
  if (!player || player->name.empty()) return;
  // A name may hold any character: the system font draws it, as everywhere names are shown.
  findFont(u"fontSmall")
      ->drawTextAt(position.x, position.y - NAME_TAG_DROP, position.z, player->getColor(),
                   TEXT_HCENTRE | TEXT_TOP | TEXT_GDI, player->name);
}

// ---- hits ----

std::int32_t PlayerObject::takeDamage(GameObject* /*source*/, std::int32_t damage, std::int32_t /*damageBits*/,
                                      Vector3f /*position*/, CollisionCircle* /*circle*/) {
  if (state != STATE_ALIVE || isShielded()) return 0;
  // Any hit costs exactly one life, whatever its damage.
  rpcSetState(STATE_HIT, 0.0);
  if (ClientSideScope side; side.runs()) {
    XafBase* effects = GC->effectLayer;
    const Vector3f& at = position;
    if (Bullet::isDetailHigh()) {
      effects->addChild(new SmokeBurst(15, at.x, at.y, at.z, 50.0f, 150.0f, 0.0f, FULL_TURN, 2.0f, 4.0f,
                                       UColor(0xffffffffu), 1.0 / 0.5, 1.0 / 0.33));
      effects->addChild(new FlareBurst(20, at.x, at.y, at.z, 150.0f, 300.0f, 0.0f, FULL_TURN, UColor(0), 2.0f, 0.5));
    }
    effects->addChild(new ExplosionBurst(10, at.x, at.y, at.z, 10.0f, 100.0f, 0.0f, FULL_TURN, 3.0f, 4.0f,
                                         UColor(0xffffffffu), 1.0 / 0.6, 1.0 / 0.4));
    playPositionalSound(findSound(u"explosionPlayer"), position, 0.0f, 0.0f);
    GC->shakeScreen(HIT_SHAKE_AMPLITUDE, HIT_SHAKE_TIME);
  }
  return damage;
}

void PlayerObject::onCollide(CollisionCircle* own, CollisionCircle* other) {
  GameObject* enemy = other->owner.get();
  takeDamage(enemy, BODY_DAMAGE, DAMAGE_BODY, other->position, own);
  if (enemy) enemy->takeDamage(this, BODY_DAMAGE, DAMAGE_BODY, position, other);
}

// ---- replication ----

void PlayerObject::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doInt(state);
  packet.doInt(stateGoto);
  auto inState = static_cast<float>(timeInState);
  packet.doFloat16(inState);
  XafBase* container = addons.get();
  packet.doPointer2(container);
  Weapon* own = weapon.get();
  packet.doPointer(own);
  XafBase* super = superWeapon.get();
  packet.doPointer2(super);
  packet.doFloat16(netPosition.x);
  packet.doFloat16(netPosition.y);
  packet.doFloat16(heat);
  packet.doFloat16(heatRecovery);
  packet.doBool(bOverheated);
  if (packet.isWriting()) return;
  timeInState = inState;
  netPosition.z = 0.0f;
  // The ship ticks and draws what it owns: a peer's pointer to the ship itself or to an object above
  // it would tick the ship from inside its own tick.
  for (XafBase* part : {container, static_cast<XafBase*>(own), super}) {
    for (BasicLink* link = this; part && link; link = link->parent)
      if (link == part) packet.markMalformed();
  }
  if (packet.isMalformed()) return;
  addons.set(container);
  weapon.set(own);
  superWeapon.set(super);
}

int PlayerObject::listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const {
  owned[0] = addons.get();
  owned[1] = weapon.get();
  owned[2] = superWeapon.get();
  return 3;
}

void PlayerObject::netPostReplicate() {
  addCirclesTo(GC->playerCircles);
  auto* player = dynamic_cast<PlayerRecord*>(owner.get());
  const std::int32_t playerID = player ? player->playerID : 0;
  exhaust->colorizeExhaust(playerID % PeerValues::PLAYER_ID_COUNT);
  // The thrusters show the player's frame of the exhaust sprite; an ID beyond its frames wraps.
  const Texture* flames = findTexture(u"exhaustSpaceship");
  const auto frames = static_cast<std::int32_t>(flames->skins.size());
  if (frames > 0) {
    Skin* skin = flames->skins[static_cast<std::size_t>(playerID % frames)].get();
    for (Renderable* thruster : {&thrusterLeft, &thrusterRight})
      if (thruster->pSkin != skin) thruster->setSkin(skin);
  }
  netInterpolator.value = netInterpolator.from = netInterpolator.to = netPosition;
  netInterpolator.progress = 0.0f;
}

// ---- the states ----

void PlayerObject::local_onStateChange() {
  switch (state) {
    case STATE_APPEAR:
      rpcSetState(STATE_ENTER, APPEAR_TIME);
      if (XafBase* container = addons.get()) container->rpcDeleteChildren();
      break;
    case STATE_ENTER: {
      exhaust->clearParticles();
      const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
      const std::int32_t screenHeight = graphics ? graphics->screenHeight : 480;
      teleport(Vector3f(netPosition.x, static_cast<float>(-(screenHeight / 4)), 0.0f));
      recoil(ENTRY_RECOIL, ENTRY_RECOIL_DECAY);
      setHeat(1.0f);
      createObject<PlayerRing>(addons.get(), getOwner(), static_cast<float>(ENTRY_RING_TIME));
      for (ChildIterator it(&attachments, 0); !it.bDone; it.next())
        if (auto* circle = xafCast<CollisionCircle>(static_cast<XafBase*>(it.current))) circle->setEnabled(true);
      rpcSetState(STATE_ALIVE, ENTER_TIME);
      break;
    }
    case STATE_HIT: {
      if (XafBase* container = addons.get()) container->rpcDeleteChildren();
      for (ChildIterator it(&attachments, 0); !it.bDone; it.next())
        if (auto* circle = xafCast<CollisionCircle>(static_cast<XafBase*>(it.current))) circle->setEnabled(false);
      if (const Weapon* own = weapon.get()) {
        const std::int32_t level = own->powerLevel;
        installWeapon(own->weaponType, std::max(level - 5, level / 2));
      }
      PlayerRecord* player = getPlayer();
      player->setLives(player->lives - 1);
      Stats& stats = GC->waveStats;
      stats.livesLost = Stats::wrappingAdd(stats.livesLost, 1);
      if (!player->bOut)
        rpcSetState(STATE_APPEAR, HIT_TIME);
      else if (THEROLE->gameType != NetRole::GAME_LOCAL)
        rpcSetState(STATE_OUT, HIT_TIME);
      break;
    }
    case STATE_OUT: {
      GameControllerInterface* session = GC;
      if (session->state != GameControllerInterface::STATE_WAVE_RUNNING) break;
      const std::int32_t hostID = getPlayer()->hostID;
      session->setPlayerMessage(hostID, GameControllerInterface::MESSENGER_HINT, TIPZOMBIE1, OUT_MESSAGE_TIME,
                                UString());
      session->setPlayerMessage(hostID, GameControllerInterface::MESSENGER_HINT2, TIPZOMBIE2, OUT_MESSAGE_TIME,
                                UString());
      break;
    }
    default:
      break;
  }
}

// ---- saved games ----

void PlayerObject::serializeSavegame(std::int32_t part, Packet& packet) {
  const Weapon* own = weapon.get();
  std::int32_t type = own ? own->weaponType : WEAPON_DEFAULT;
  std::int32_t level = own ? own->powerLevel : 0;
  packet.doInt(type);
  packet.doInt(level);
  ProfileManager& profiles = SessionRoot::profiles();
  if (packet.isWriting()) {
    profiles.setLastPowerLevel(level);
    return;
  }
  // A saved mission never gives back more power than the solo game last reached.
  if (part == SAVEGAME_WAVE && profiles.getLastPowerLevel() < level) level = profiles.getLastPowerLevel();
  // A save game is a file from outside: one that names no weapon is not restored.
  if (!PeerValues::isWeaponType(type)) packet.markMalformed();
  if (packet.isMalformed()) return;
  installWeapon(type, level);
}

// ---- speech ----

void PlayerObject::local_say(std::int32_t key, const UString& text, double seconds) {
  UString shown = text;
  // The key came from the server: one the table lacks shows the text that came with it.
  if (key > 0 && key < TextTable::STRINGCOUNT) {
    XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
    shown = xaf->pLanguage->getText(key);
  }
  GameEffects::get(u"setSpeechBubbleText").setSpeechBubbleText(*speechBubble, shown, seconds);
  // The new text has its own width: a new bubble starts on the right when it fits there.
  speechBubble->setScale(1.0f, 1.0f, 1.0f);
  placeSpeechBubble();
  playSound(findSound(u"speechBeep"));
}

void PlayerObject::local_serverPosition(const Vector3f& serverPosition, bool bForce) {
  const NetRole* role = THEROLE;
  const PlayerRecord* player = getPlayer();
  if (role && static_cast<std::int32_t>(role->hostUID) == player->hostID) {
    // The owning client draws its own prediction; the server's position counts in playback, and
    // when forced until the next client frame takes the prediction again.
    if (role->gameType == NetRole::GAME_PLAYBACK || bForce) netPosition = serverPosition;
    return;
  }
  // Other clients move there within one network tick; the step drives the ship's banking.
  getPlayer()->lagVelocity = serverPosition - netPosition;
  netInterpolator.setTarget(serverPosition.x, serverPosition.y, serverPosition.z);
}

// ---- remote calls ----

void PlayerObject::construct(XafBase* newOwner) { PlayerObjectConstructRpc(this, newOwner).send(); }

void PlayerObject::installWeapon(std::int32_t type, std::int32_t level) {
  PlayerObjectInstallWeaponRpc(this, type, level).send();
}

void PlayerObject::recoil(float amount, float decayRate) { PlayerObjectRecoilRpc(this, amount, decayRate).send(); }

void PlayerObject::say(std::int32_t key, const UString& text, double seconds) {
  PlayerObjectSayRpc(this, key, text, static_cast<float>(seconds)).send();
}

void PlayerObject::sendServerPosition(const Vector3f& serverPosition, bool bForce) {
  PlayerObjectServerPositionRpc(this, serverPosition, bForce).send();
}

void PlayerObject::teleport(const Vector3f& newPosition) { PlayerObjectTeleportRpc(this, newPosition).send(); }

void PlayerObject::setHeat(float value) { PlayerObjectSetHeatRpc(this, value).send(); }

void PlayerObject::sendOverheated(bool flag) { PlayerObjectOverheatRpc(this, flag).send(); }

// ---- bodies ----

void PlayerObject::local_construct(XafBase* newOwner) {
  setOwner(newOwner);
  installWeapon(WEAPON_DEFAULT, 0);
  superWeapon.set(createObject<SuperWeaponDefault>(nullptr, getOwner()));
  addons.set(registerNewObject());
  attachCircle(Vector3f(), CIRCLE_RADIUS, true);
  // The ship cannot collide before it enters.
  for (ChildIterator it(&attachments, 0); !it.bDone; it.next())
    if (auto* own = xafCast<CollisionCircle>(static_cast<XafBase*>(it.current))) own->setEnabled(false);
  rpcSetState(STATE_APPEAR, 0.0);
}

void PlayerObject::local_installWeapon(std::int32_t type, std::int32_t level) {
  if (Weapon* old = weapon.get()) old->netDelete();
  Weapon* made = createObjectMadeBy(
      nullptr, [&] { return Weapon::createByType(type); },
      [&](Weapon& fresh) {
        weapon.set(&fresh);
        fresh.construct(getOwner());
      });
  made->setPowerLevel(level);
  // A new weapon starts cool.
  setHeat(1.0f);
}

void PlayerObject::local_recoil(float amount, float decayRate) {
  // A weaker recoil does not interrupt a stronger one.
  if (recoilFraction != 0.0f && std::fabs(amount) < std::fabs(recoilAmount)) return;
  recoilAmount = amount;
  recoilFraction = 1.0f;
  recoilDecayRate = decayRate;
}

void PlayerObject::local_teleport(const Vector3f& newPosition) {
  netPosition = newPosition;
  netInterpolator.value = netInterpolator.from = netInterpolator.to = newPosition;
  netInterpolator.progress = 0.0f;
}

void PlayerObject::local_setHeat(float value) { heat = value < 0.0f ? 0.0f : value; }

void PlayerObject::local_setOverheated(bool flag) {
  bOverheated = flag;
  if (!flag) return;
  if (ClientSideScope side; side.runs()) {
    auto* font = findFont(u"fontSmallOutline");
    XAF_ASSERT(xaf != NULL && xaf->pLanguage != NULL);
    GC->effectLayer->addChild(new MovingTextLabel(font, position + Vector3f(0.0f, 20.0f, 0.0f),
                                                  xaf->pLanguage->getText(OVERHEAT), UColor(0xffff8000u),
                                                  Vector3f(0.0f, 64.0f, 0.0f), 1.5));
    playPositionalSound(findSound(u"overheat"), position, 0.0f, 0.0f);
  }
}

void PlayerObject::local_setHeatRecovery(float value) { heatRecovery = value; }

// ---- other operations ----

PlayerRecord* PlayerObject::getPlayer() {
  PlayerRecord* player = getOwnerRecord();
  XAF_ASSERT(player != NULL);
  return player;
}

Vector3f PlayerObject::getRecoilOffset() const {
  const float fraction = std::clamp(recoilFraction, 0.0f, 1.0f);
  return Vector3f(0.0f, recoilAmount * fraction * fraction, 0.0f);
}

std::int32_t PlayerObject::countShipFrames() const {
  return shipFrames ? static_cast<std::int32_t>(shipFrames->skins.size()) : 0;
}

bool PlayerObject::isShielded() {
  XafBase* container = addons.get();
  if (!container) return false;
  for (ChildIterator it(container, 0); !it.bDone; it.next()) {
    const auto* addon = dynamic_cast<Addon*>(static_cast<XafBase*>(it.current));
    if (addon && addon->bShield) return true;
  }
  return false;
}

bool PlayerObject::isOwnedHere() {
  const NetRole* role = THEROLE;
  return role && role->isClient() && static_cast<std::int32_t>(role->hostUID) == getPlayer()->hostID;
}
