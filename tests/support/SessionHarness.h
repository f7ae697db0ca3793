#pragma once
// The two-role harness of the game tests: one game session (the game's own MyRootObject, its
// PlayerInfo records and its GameController) played by a server role and one to four client roles
// in one process, over the in-memory link, on a headless engine.
//
//   class ShipTest : public sessiontest::SessionHarness {};
//   TEST_F(ShipTest, ...) {
//     Client& ann = join(u"Ann");                 // connects, waits for Ann's PlayerInfo everywhere
//     shared([](NetRole& role) { ... });           // a body that runs on every machine, in order
//     onServer([&] { player(server(), 0)->addScore(10); });   // server-side decision code
//     frames(6);                                  // 1/60 s frames, a network tick every 0.05 s
//     EXPECT_TRUE(worldsIdentical());
//   }
//
// What it provides:
// - The engine: fake clock, recording graphics device, scripted audio device, scripted input
//   (press a key with `input->keys[DIK_ESCAPE] = 0x80`; every frame polls the input service and
//   counts an engine frame, as an engine turn would), a text table whose English row holds the texts
//   in `texts` (set more with texts.set), and the fixture resources that the game code looks up,
//   listed in the tables at the top of tests/support/SessionResources.cpp: fonts, sounds (count a
//   sound's voices with voicesOf, find it with soundOf; addSounds adds more), music streams
//   (musicOf) and skins (addSkins adds more). `damagedSounds`, set in a fixture's constructor,
//   names fixture sounds whose files do not decode, held as the loader holds its sounds.
// - The application globals as the program has them: as game configuration a recording double of
//   the stand-in with its defaults, `configuration` (the high scores entered), a root context
//   (`global->contextManager`), and as profile manager a recording double, `records` (the current
//   profile's difficulty, saved games, lives, unlocks, medals, career statistics).
// - The game's states: a new game's controller is parked in state 0 once the session has started
//   (its opening story closed, nothing pending), so that tests build what they need, and again
//   whenever a wave has been cleared (unless `bWaveFlow` is set). With
//   `bStoryStates` set in a fixture's constructor, it plays from state 1 instead. The story
//   overlays are RecordingStoryOverlay, registered for the fixture under the stack's class ID: a
//   client's copy asks to close once open for `storySeconds`; `storyOverlays` lists each one given
//   its type, on each machine, since the session started (a parked story is not listed). A fixture
//   that clears `bRecordingStories` in its constructor plays the game's own stacks instead.
// - The effects seam filled with a recording double, `effects` (bonus notices, which stand in the
//   HUD as RecordingEffects::Notice, message lines, speech bubbles, starfield layers, warning
//   rings, laser flashes, chain strips and voices, shockwave rings, big flares, missile exhausts,
//   broken eggs, splats, feathers, falling clothes, the bugles' green beams).
// - The session: `options` may be changed in a fixture's constructor (game type, link); `join`
//   adds a client late at any time, `joinSecondLocal` the second player of a two-player game on one
//   computer, `leave` removes one, `emulate` sets loss, latency and jitter on every connection;
//   `restartSession` starts over after a test changed `options` or `records`.
// - Waves: `runWave` builds a wave, by its number through the controller's build-wave state (the
//   charity atoms, "Wave %d", a wave group that holds for 3 s what the wave plan made of it, then
//   the wave's intro and running states) or with the given builders in a wave group of the same
//   kind (the controller set to the running state at once), and plays it to its end with a
//   scripted player on every client, checking the worlds at every network tick:
//     WaveRun run = runWave(41);   // planet 5's first comets
//     WaveRun run = runWave([](GameController& gc) { return gc.createClassicInitial(false); });
//     EXPECT_TRUE(run.bEnded) << run.firstDifference;
//   `buildWave` and `playWave` are its two halves, for tests that look between them;
//   `onWaveFrame` watches every frame of a run.
// - World comparison: the server takes an image of its world after every network tick and sends
//   a marker behind that tick's commands; each client compares its world with that image the
//   moment it has applied the tick: registered objects (UID, class, parent; a machine's own
//   unregistered objects, such as a client's effects, are left out), their serialised fields
//   (16-bit floats within float16Tolerance, single floats within float32Tolerance, all else
//   exact) and NetRandom; where a ship and its entry ring are drawn (their positions and the ship's
//   netPosition) and how far a food item has spun are each machine's own and left out. worldsIdentical names the first
//   difference seen since the last check. A 16-bit float may lag by the time a change made on the server takes to reach
//   a client (up to a network tick: timeInState after a state change) plus the format's own step; raise
//   float16Tolerance for objects that move, by their speed times that time, and over a link with
//   latency, and float32Tolerance likewise for a single float that changes every frame.
// - console: every console line of the roles, in order.
// - Builders: what a fixture builds beyond the session comes from builder members that hold the
//   harness (navtest::Navigators, and enemytest::Enemies, Chickens, Bosses, UfoBosses, Hazards and
//   RegularEnemies in tests/enemy): a fixture derives from SessionHarness once and declares the
//   builders it needs, each adding its skins and sounds at the end of SetUp (addSetUpStep):
//     class BossTest : public sessiontest::SessionHarness {
//      protected:
//       enemytest::Enemies enemies{*this};
//       enemytest::Chickens chickens{*this};   // the eggs the bosses drop
//       enemytest::Bosses bosses{*this};
//     };
//   The world queries every builder shares (find, liveIn, countIn, goneFrom, madeOn) are the
//   harness's own.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "career/GameConfigurationFile.h"
#include "core/UString.h"
#include "platform/ScriptedInputSystem.h"
#include "player/BonusNotice.h"
#include "player/ChainStrip.h"
#include "player/GameEffects.h"
#include "player/MissileExhaust.h"
#include "player/ShipExhaust.h"
#include "player/ShotSoundEmitter.h"
#include "player/Stats.h"
#include "render/Context.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "session/StoryOverlay.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"
#include "support/ReplicationWorld.h"
#include "support/SessionResources.h"

class GameController;
class Global;
class Enemy;
class Group;
class GroupDelay;
class MyRootObject;
class PlayerInfo;
class PlayerObject;
class Sound;
class SoundStream;
class FontQuad;

namespace sessiontest {

using reptest::FRAME;

// The profiles as the session sees the current one, with what the session did to it: the globals'
// profile manager while the harness runs.
class RecordingProfiles : public ProfileManager {
 public:
  std::int32_t getDifficulty() const override { return difficulty; }
  std::unique_ptr<Packet> loadSavegamePacket(std::int32_t kind) override;
  std::int32_t getLastPowerLevel() const override { return lastPowerLevel; }
  void setLastPowerLevel(std::int32_t level) override { lastPowerLevel = level, ++powerLevelWrites; }
  std::int32_t getSoloLives() const override { return profileLives; }
  void setSoloLives(std::int32_t lives) override { profileLives = lives, ++livesWrites; }
  bool isUnlockableOptionOn(std::int32_t unlockable) const override {
    switch (unlockable) {
      case UNLOCKABLE_DAMAGE_INDICATOR:
        return bDamageIndicator;
      case UNLOCKABLE_POINTS_INDICATOR:
        return bPointsIndicator;
      case UNLOCKABLE_PROGRESS_INDICATOR:
        return bProgressIndicator;
      case UNLOCKABLE_ALTERNATIVE_SUPER:
        return bAlternativeSuper;
      case UNLOCKABLE_RED_HERRING:
        return bRedHerring;
      case UNLOCKABLE_FORK_WEAPON:
        return bForkWeapon;
      default:
        return false;
    }
  }

  UString getProfileName(std::int32_t slot) const override { return slot == currentProfile ? profileName : UString(); }
  void awardMedal(std::int32_t medal) override { medals.at(static_cast<std::size_t>(medal)) += 1; }
  StatsImage getCareerStatsImage() const override { return career; }
  void setCareerStatsImage(const StatsImage& image) override { career = image, ++careerWrites; }
  bool hasSavegame(std::int32_t kind) const override { return !savedGames.at(static_cast<std::size_t>(kind)).empty(); }
  void clearSavegame(std::int32_t kind) override;
  void saveSavegamePacket(std::int32_t kind, const Packet& packet) override;

  // Stores a saved game of the kind from what the writer puts into a packet.
  void saveGame(std::int32_t kind, const std::function<void(Packet&)>& write);
  // The career statistics as the profile holds them.
  Stats careerStats() const;
  // Everything back to a new profile's.
  void clear();

  std::int32_t difficulty = 0;
  UString profileName = u"Pilot";
  std::array<std::vector<std::uint8_t>, 2> savedGames;  // empty: none
  std::array<int, 2> savegameReads{};
  std::array<int, 2> savegameWrites{};
  std::array<int, 2> savegameClears{};
  std::array<std::int32_t, MEDAL_COUNT> medals{};
  StatsImage career{};
  int careerWrites = 0;
  std::int32_t profileLives = 5;
  int livesWrites = 0;
  std::int32_t lastPowerLevel = 0;
  int powerLevelWrites = 0;
  bool bPointsIndicator = false;
  bool bProgressIndicator = false;
  bool bDamageIndicator = false;
  bool bRedHerring = false;
  bool bForkWeapon = false;
  bool bAlternativeSuper = false;  // mine bombs for missiles
};

// The game's configuration record (loaded as the program loads it) with the high scores entered
// into it recorded instead of stored.
class RecordingConfiguration : public GameConfigurationFile {
 public:
  struct Entry {
    std::int32_t score, wave, difficulty;
    bool bSigned;
    UString name;
  };
  std::int32_t addHighScore(std::int32_t score, std::int32_t wave, std::int32_t difficulty, bool bSigned,
                            const UString& name) override {
    highScores.push_back({score, wave, difficulty, bSigned, name});
    return entryIndex;
  }
  std::vector<Entry> highScores;
  std::int32_t entryIndex = 4;  // the index addHighScore answers
};

// The story overlay of the tests: it records each type it is given (and the machine), and its
// client copies ask the server to close it once it has been open for SessionHarness::storySeconds.
class RecordingStoryOverlay : public Context, public StoryOverlay {
  XAF_DECLARE_CLASS(RecordingStoryOverlay)

 public:
  struct Opened {
    NetRole* role;
    std::int32_t type;
  };
  void setType(std::int32_t newType) override;
  void serializeFields(Packet& packet) override;
  void tickContents(double time, double dt) override;
  // The frozen game behind it, as the pause menu shows it: the screens that draw a session see it.
  void renderContents() override;
  // Held apart, as the game's overlays are.
  bool isHeldApart() const override { return true; }

  std::int32_t type = 0;
  double openFor = 0.0;
  bool bCloseRequested = false;
};

// A ship's engine exhaust that records what its ship asks of it.
class RecordingExhaust : public ShipExhaust {
 public:
  void colorizeExhaust(std::int32_t colorIndex) override { colour = colorIndex; }
  void clearParticles() override { ++clears; }

  std::int32_t colour = -1;
  int clears = 0;
};

// A chain shot's strip that keeps the last shape it was given.
class RecordingStrip : public ChainStrip {
 public:
  void setShape(float newLength, float newBend, bool bNewLocked) override {
    length = newLength, bend = newBend, bLocked = bNewLocked, ++shapes;
  }

  float length = 0.0f;
  float bend = 0.0f;
  bool bLocked = false;
  int shapes = 0;  // setShape calls so far
};

class RecordingEffects;

// A continuous shot's voice that records each start and stop with RecordingEffects. What it plays is
// held as a channel that is never started, so the shot reads channel->pSound as from the real voice.
class RecordingSoundEmitter : public ShotSoundEmitter {
 public:
  explicit RecordingSoundEmitter(RecordingEffects& effects) : effects(effects) {}
  ~RecordingSoundEmitter() override;
  void play(Sound* sound, const Vector3f& position, float pitch, double fadeIn) override;
  void stop(double fade) override;
  void setPan(const Vector3f& position) override { pan = position; }

  Vector3f pan;  // the last position it was panned by

 private:
  RecordingEffects& effects;
};

// A super missile's exhaust that records what its missile asks of it.
class RecordingMissileExhaust : public MissileExhaust {
 public:
  void resetParticles() override { ++resets; }
  void tick(double, double) override { ++ticks; }

  int resets = 0;
  int ticks = 0;
};

// The effects as the session asks for them.
class RecordingEffects : public GameEffects {
 public:
  struct Popup {
    NetRole* role;          // the machine that showed it
    std::int32_t playerID;  // that machine's player
    std::uint32_t colour;
    std::int32_t side;
    bool bNarrow;
    UString name;
    UString line;
    const BonusNotice* notice;  // a Notice; gone once its HUD removed it
  };
  // What stands in for a bonus notice: it counts its ticks and draws and keeps the anchor it was
  // given at each tick.
  class Notice : public BonusNotice {
   public:
    void tick(double time, double dt) override;
    void render() override { ++draws; }
    std::vector<Vector3f> anchors;
    int draws = 0;
  };
  struct Message {
    NetRole* role;
    UString text;
  };
  BonusNotice* makeBonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& name,
                              const UString& line) override;
  void addSystemMessage(NetRole& client, const UString& text) override;
  // The messages one role received.
  std::vector<UString> messagesOf(const NetRole& role) const;
  // Plain objects stand in for the message lines and bubbles; each text set is recorded.
  XafBase* makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) override;
  void setMessengerText(XafBase& messenger, const UString& text, double seconds) override;
  Renderable* makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) override;
  // A RecordingExhaust.
  ShipExhaust* makeShipExhaust() override;
  void setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) override;
  // A plain renderable stands in for the burst; each burst asked for is recorded.
  XafBase* makeParticleBurst(std::int32_t count, const Vector3f& position, float rangeMin, float rangeMax,
                             float direction, float spread, UColor colour, float lifetime) override;
  // A RecordingMissileExhaust.
  MissileExhaust* makeMissileExhaust() override;
  // Plain renderables stand in for the explosions' rings and the mines' flares; each is recorded.
  Renderable* makeShockwaveRing(const Vector3f& position, UColor colour, float radius, double ringStart,
                                double rate) override;
  Renderable* makeBigFlare(const Vector3f& position, double rate) override;
  // Plain renderables stand in for the starfield layers and the warning rings.
  Renderable* makeStarfield(bool bHyperspace) override;
  Renderable* makeWarningStrip(const Vector3f& position, float radius, bool bSafe) override;
  // Plain renderables stand in for the broken eggs, the splats and the feathers; each is recorded.
  Renderable* makeEggBreak(const Vector3f& position) override;
  Renderable* makeEggSplat(const Vector3f& position, float size) override;
  Renderable* makeFeather(const Vector3f& position, float direction, float distance) override;
  // A plain renderable showing the skin stands in for a piece of clothing; each is recorded.
  Renderable* makeFallingClothing(Skin& skin, const Vector3f& position) override;

  struct Made {
    NetRole* role;  // the machine that made it
    const Renderable* object;
    bool bFlag;  // the hyperspace or the safe flag
    Vector3f position;
    float radius;
  };
  std::vector<Made> starfieldLayers;
  std::vector<Made> warningStrips;
  struct Ring {
    NetRole* role;
    Vector3f position;
    std::uint32_t colour;
    float radius;
    double ringStart, rate;
  };
  std::vector<Ring> shockwaveRings;
  std::vector<Made> bigFlares;  // radius: the rate

  struct Sprite {
    NetRole* role;  // the machine that made it
    const Renderable* object;
    Vector3f position;
    float direction;  // feathers
    float size;       // a splat's size, a feather's distance
  };
  std::vector<Sprite> eggBreaks;
  std::vector<Sprite> eggSplats;
  std::vector<Sprite> feathers;
  struct Clothing {
    NetRole* role;
    const Renderable* object;
    const Skin* skin;
    Vector3f position;
  };
  std::vector<Clothing> fallingClothes;

  struct Shown {
    NetRole* role;
    const XafBase* target;  // the message line or bubble
    UString text;
    double seconds;
  };

  struct Burst {
    NetRole* role;
    std::int32_t count;
    Vector3f position;
    float rangeMin, rangeMax, direction, spread;
    std::uint32_t colour;
    float lifetime;
  };

  // The persistent weapons' effects: laser flashes (plain renderables) are recorded; the chain
  // strips are RecordingStrips; the shots' voices RecordingSoundEmitters, whose starts and stops
  // are recorded in voices.
  Renderable* makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind) override;
  ChainStrip* makeLightningBolt() override { return new RecordingStrip; }
  ChainStrip* makePlasmaBeam() override { return new RecordingStrip; }
  ShotSoundEmitter* makeSoundEmitter() override { return new RecordingSoundEmitter(*this); }

  struct LaserFlash {
    NetRole* role;
    Vector3f origin;
    float length;
    float angle;
    std::int32_t kind;
  };
  struct Voice {
    NetRole* role;
    const ShotSoundEmitter* emitter;
    bool bPlay;          // a start, else a stop
    const Sound* sound;  // started; null for a stop
    float pitch;
    double fade;  // the fade-in of a start, the fade-out of a stop
  };
  std::vector<LaserFlash> laserFlashes;
  std::vector<Voice> voices;

  // The bugles' green flashes: plain renderables, each recorded (kind 0).
  Renderable* makeGreenLaserBeam(const Vector3f& origin, float length, float angle) override;
  std::vector<LaserFlash> greenBeams;

  std::vector<Popup> popups;
  std::vector<Message> messages;
  std::vector<Shown> messengerTexts;
  std::vector<Shown> bubbleTexts;
  std::vector<Burst> particleBursts;
};

// One role's world as the comparison sees it.
struct WorldImage {
  // An object's serialised fields are the bytes [fieldsBegin, fieldsEnd) of the image's `bytes`;
  // the offsets (from the object's first byte) of its 16-bit and single floats are the entries
  // [float16Begin, float16End) of `float16Offsets` and [float32Begin, float32End) of
  // `float32Offsets`. One buffer of each for the whole world: a world of a few hundred objects is
  // imaged at every network tick.
  struct Object {
    std::int32_t uid;
    const RuntimeClass* type;
    std::int32_t parentUID;  // 0 for none, -1 for an unregistered parent
    std::size_t fieldsBegin, fieldsEnd;
    std::size_t float16Begin, float16End;
    std::size_t float32Begin, float32End;
    // Set in the server's image: this object's 16-bit floats may differ by this much when the
    // comparison's own tolerance is smaller.
    float float16Allowance = 0.0f;
  };
  // The role's registered objects in UID order, its random generator and UID counter.
  static WorldImage of(NetRole& role);
  // The same into an image, whose buffers are reused.
  static void of(NetRole& role, WorldImage& into);
  // The objects a build gave the UIDs from firstUID up to endUID, imaged as if their UIDs (and the
  // role's counter) started at asIfFirstUID: two builds of the same objects compare equal.
  static WorldImage ofBuild(NetRole& role, std::int32_t firstUID, std::int32_t endUID, std::int32_t asIfFirstUID);
  // The first difference from the server's image, or an empty text.
  std::string firstDifferenceFrom(const WorldImage& server, float float16Tolerance,
                                  float float32Tolerance = 0.0f) const;
  // The first object that differs from the other image's in UID, class, parent or a single byte of
  // its fields, or a difference of the generators or counters; empty when there is none.
  std::string firstByteDifferenceFrom(const WorldImage& other) const;

  std::vector<Object> objects;
  std::vector<std::uint8_t> bytes;
  std::vector<std::int32_t> float16Offsets;
  std::vector<std::int32_t> float32Offsets;
  NetRandom random;
  std::int32_t nextObjectUID = 0;

 private:
  // The objects in UID order; neither the generator nor the counter.
  static void ofObjects(NetRole& role, std::vector<XafBase*>& objects, WorldImage& into);
  // The object's serialised fields.
  std::span<const std::uint8_t> fieldsOf(const Object& object) const {
    if (object.fieldsEnd == object.fieldsBegin) return {};
    return {bytes.data() + object.fieldsBegin, object.fieldsEnd - object.fieldsBegin};
  }
};

class SessionHarness : public RenderTest {
 public:
  // The sizes of fixture skins that tests measure (SessionResources).
  static constexpr int GATLING_RAY_LENGTH = SessionResources::GATLING_RAY_LENGTH;
  static constexpr int SPIN_SHIELD_ARC_WIDTH = SessionResources::SPIN_SHIELD_ARC_WIDTH;
  static constexpr int THICK_LASER_LENGTH = SessionResources::THICK_LASER_LENGTH;

  // A wave builder as the wave plan calls it, on every machine with that machine's controller
  // current: the wave's root group (or a boss).
  using WaveBuilder = std::function<Enemy*(GameController&)>;
  // What a wave run saw, counted in frames since the build.
  struct WaveRun {
    std::int32_t wave = -1;      // the wave's number, when the plan built it
    std::int32_t waveGroup = 0;  // the wave group's UID
    std::int32_t firstUID = 0;   // the UIDs the build gave out, wave group first: [firstUID, endUID)
    std::int32_t endUID = 0;
    int frames = 0;                  // played so far
    int emptyFrame = -1;             // the server's enemyLayer first seen empty after a frame
    int clearedFrame = -1;           // the server's controller first seen in the wave-cleared state
    bool bEnded = false;             // every machine's enemyLayer empty and its controller out of the wave's state
    std::vector<std::string> helps;  // what the runner did for the players, in order
    std::string firstDifference;     // the first difference of the worlds; empty while there is none
  };

 protected:
  SessionHarness();
  ~SessionHarness() override;
  // The engine, the seams and the fixture resources, then the session (its server started).
  void SetUp() override;
  void TearDown() override;

  // Public from here on: the builders of the enemy tests (tests/enemy/*TestSupport.h) hold the
  // harness by reference and reach the session through it.
 public:
  // --- roles ---
  reptest::TestServer& server() { return *session->server; }
  Client& client(std::size_t index) { return *session->clients.at(index); }
  // A client joins, at any time: it connects, its network ticks fall in the server's frames, and
  // the frames run until every machine has the new player's record. Returns the client.
  Client& join(const UString& name);
  // The second local player of a two-player game on one computer (game type GAME_DOUBLE).
  Client& joinSecondLocal(const UString& name);
  // The client leaves; the frames run until the server has let its node go.
  void leave(Client& leaving);
  // Loss (0 to 1), latency and jitter (seconds) on every connection, those joining later too.
  void emulate(double latency, double jitter, double loss);

  // --- time ---
  // Runs at the start of every frame while set: what a test sends from outside the session.
  std::function<void()> beforeFrame;
  // A frame of every machine. At its end every drawable object of every machine has the transform
  // of its inputs as they stand: an input written where it stands and not updated, which a setter
  // of another input would then overlook, fails the test (once, naming the object's class).
  void frame();
  void frames(int count);
  // Frames until the condition holds; false after the limit.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600);

  // --- hooks ---
  // Server-side code: the server role current, in a server-side section.
  void onServer(const std::function<void()>& body);
  // A body sent from the server that runs on the server now and on every client as it applies the
  // call, with that machine's role current (NetRandom may be drawn, objects registered).
  void shared(const std::function<void(NetRole& role)>& body);
  // Code run with the role current, outside any section (as a role's own tick would run it).
  void asRole(NetRole& role, const std::function<void()>& body);

  // --- the session's objects on a role ---
  MyRootObject* root(NetRole& role);
  GameController* controller(NetRole& role);
  // The record with the player ID; null when there is none.
  PlayerInfo* player(NetRole& role, std::int32_t playerID);
  // The player's ship; null when the player has no record or no ship.
  PlayerObject* ship(NetRole& role, std::int32_t playerID = 0);
  // The server, then every client.
  std::vector<NetRole*> machines();
  // The object with the UID on the machine, as the class; null when there is none or it is another.
  template <typename T>
  static T* find(NetRole& role, std::int32_t uid) {
    return dynamic_cast<T*>(role.findObjectOrNull(uid));
  }
  // The live children of the class in a machine's layer (none marked deleted), front to back.
  template <typename T>
  static std::vector<T*> liveIn(const XafBase* layer) {
    std::vector<T*> found;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
      if (auto* object = dynamic_cast<T*>(static_cast<XafBase*>(link)); object && !link->bDeleted)
        found.push_back(object);
    return found;
  }
  template <typename T>
  static int countIn(const XafBase* layer) {
    return static_cast<int>(liveIn<T>(layer).size());
  }
  // Whether the object is gone from the machine (destroyed, or marked and not yet destroyed).
  static bool goneFrom(NetRole& role, std::int32_t uid);
  // The records (of RecordingEffects) that one machine made.
  template <typename Record>
  static std::vector<Record> madeOn(const std::vector<Record>& made, const NetRole& role) {
    std::vector<Record> mine;
    for (const Record& each : made)
      if (each.role == &role) mine.push_back(each);
    return mine;
  }
  // The difficulty of every machine's controller.
  void setDifficulty(std::int32_t difficulty);
  // The planet and the game progress of every machine's controller.
  void setPlanet(std::int32_t planet, float progress = 0.0f);
  // The player's ship goes to the target: the server's controls take it now, and the owning
  // client, its pointer steering off, holds it as its own target and sends it on.
  void steer(std::int32_t playerID, const Vector3f& target);
  // Voices of a fixture sound now playing: nothing is mixed in the tests, so every voice started
  // stays (up to 64 per sound; each machine plays its own).
  int voicesOf(const UString& sound);
  // Voices now playing of the numbered sounds "<name>1" to "<name><count>".
  int voicesOfAll(const UString& name, int count);
  // A fixture sound by its resource name.
  Sound* soundOf(const UString& name) { return fixtures->soundOf(name); }
  // A fixture music stream by its resource name.
  SoundStream* musicOf(const UString& name) { return fixtures->musicOf(name); }

  // A new session in place of the running one (after a change of options or records).
  void restartSession();
  // Deletes the application globals now, as the program does before the engine goes; TearDown
  // then finds none.
  void deleteGlobals();

  // --- waves ---
  // The longest run of runWave, in frames: two minutes of play.
  static constexpr int WAVE_FRAME_LIMIT = 120 * 60;
  // The players' lives are topped up to this when they fall below WAVE_LIVES_LOW.
  static constexpr std::int32_t WAVE_LIVES = 5;
  static constexpr std::int32_t WAVE_LIVES_LOW = 3;
  // The height the scripted players fly at.
  static constexpr float WAVE_SHIP_Y = -150.0f;
  static constexpr float WAVE_AIM_REACH = 8.0f;

  // The server sets the wave (setWave) and switches the controller to the build-wave state, whose
  // entry actions run on every machine: charity, the wave statistics reset, "Wave %d" on
  // messenger 2, a wave group (GroupDelay of 3 s, then 0.001 s) filled by the wave plan, added to
  // enemyLayer; 3 s later the wave's intro, 0.1 s after it the running state. The run's UIDs start
  // with the wave group (charity atoms come before it). Compares the worlds after each client's
  // own tick from now on (navigators start their steps there), with the tolerances raised for
  // what flies in a wave.
  WaveRun buildWave(std::int32_t wave);
  // For the wave that is set, in a body on every machine: the wave statistics reset and a wave
  // group of the same kind holding the builder's group; no charity, no message, and the server
  // switches the controller to the running state at once.
  WaveRun buildWave(const WaveBuilder& builder);
  // The same with several builders (a wave of two sets), run in order on every machine, their
  // groups added to the wave group in that order.
  WaveRun buildWave(const std::vector<WaveBuilder>& builders);
  // Plays the running wave until it has ended on every machine, the limit is reached or the
  // worlds differ: before each frame every client's scripted player steers and fires, and
  // the server keeps every player's lives up (through PlayerInfo::setLives, noted in run.helps
  // and printed);
  // the worlds are checked every waveCheckFrames frames and once more after the end.
  void playWave(WaveRun& run, int maxFrames = WAVE_FRAME_LIMIT);
  // buildWave, then playWave.
  WaveRun runWave(std::int32_t wave, int maxFrames = WAVE_FRAME_LIMIT);
  WaveRun runWave(const WaveBuilder& builder, int maxFrames = WAVE_FRAME_LIMIT);
  WaveRun runWave(const std::vector<WaveBuilder>& builders, int maxFrames = WAVE_FRAME_LIMIT);
  // The server sends the wave call (GameController::setWave) and the frames run until every
  // machine has the wave, with its planet and its place in the planet.
  void setWave(std::int32_t wave);
  // What a build created itself, in creation order, by class: 'N' GroupFirstN, 'D' GroupDelay,
  // 'G' another Group, 'C' Chicken, 'L' MotionLine, 'B' MotionBezier, 'S' MotionSpin, 'R'
  // RocketGuided, 'U' Bugle, 'A' ChickenBalloon, 'F' FlyingSaucer, 'E' EggShip. What the
  // constructions of these make (navigators, holders) is left out.
  struct Built {
    char kind;
    std::int32_t uid;
  };
  std::vector<Built> builtBy(const WaveRun& run, NetRole& role);
  // The kinds of builtBy, one letter each, in creation order.
  std::string kindsBuilt(const WaveRun& run, NetRole& role);
  // The part written count times over: a build's expected kinds, e.g. repeated("CB", 8).
  static std::string repeated(const std::string& part, std::size_t count);
  // Where a member of a group stands on a machine (the server by default): waiting in the group's
  // holder, in play (a child of the group), or gone.
  enum Where { WAITING, IN_PLAY, GONE };
  Where whereIs(std::int32_t uid, std::int32_t group, NetRole* role = nullptr);
  // The wave statistics and every player's score are the same on every machine, but for what the
  // server alone counts: the play time, the largest multikill and the shots fired (a beam's or a
  // chain's strike is the server's; a client counts only the shots whose construction it runs).
  // Only the server's statistics are read (the medals, the career, the debug panel).
  testing::AssertionResult waveOutcomesAgree();
  // The wave ended on every machine with the same worlds throughout, the same statistics and
  // scores, and made that many enemies.
  void expectWaveEndedAlike(const WaveRun& run, std::int32_t enemies);
  // Every UID the build gave out holds an object of the same class on the machine as on the
  // server, and the machine gives out the next UID the server does.
  testing::AssertionResult sameClassesAsServer(const WaveRun& run, NetRole& machine);
  // The scripted player on its owning client, through its control record: pointer steering off,
  // the ship's target on the row WAVE_SHIP_Y under the lowest enemy in play above the ship (the
  // one aimed at stays the target while it is about as low), led by the flight time of a default
  // pellet unless the weapon strikes at once, and fire held while the ship is within
  // WAVE_AIM_REACH of that point. Nothing changes while no enemy is in play.
  void steerUnderLowestEnemy(Client& owner);
  // Server side: every player still in the game with fewer than WAVE_LIVES_LOW lives gets
  // WAVE_LIVES again, noted in run.helps and printed.
  void keepPlayersAlive(WaveRun& run);
  // The run of the wave the server's controller is building now (in the build-wave state): its
  // wave group and UIDs as buildWave gives them, with the comparison set up for a wave.
  WaveRun waveBeingBuilt();
  // Compares after each client's own tick, with the tolerances raised for what flies in a wave.
  void compareAsWave();
  // The fastest that anything of a wave flies, units per second, but for the members of wandering
  // groups (WANDER_TURN): chickens, eggs and shots.
  static constexpr float WAVE_FASTEST = 600.0f;
  // Called after every frame of playWave and of playGame's waves.
  std::function<void(WaveRun&)> onWaveFrame;
  // Frames between two checks of the worlds in playWave.
  int waveCheckFrames = 60;

  // --- the autopilot ---
  // A game as the autopilot flew it.
  struct GameRun {
    std::vector<std::int32_t> states;   // the server's controller's states, in order
    std::vector<WaveRun> waves;         // each wave the plan built, in order
    std::vector<std::int32_t> stories;  // the type of each story overlay the pilot closed
    std::vector<std::string> helps;     // what the server did for the players, in order
    int missiles = 0;                   // missile presses while the pilot had a missile
    int frames = 0;
    std::string failure;  // why the run stopped before it was done; empty when it was done
  };
  // A wave's bound on game time in playGame: twice WAVE_FRAME_LIMIT, four times for a boss, six
  // times for the last (its two forms: five bars of 80000 and a dashing egg of 200000).
  static int waveFrameLimit(std::int32_t wave);
  // After this many frames of a wave the pilot fires a missile, and again every
  // AUTOPILOT_MISSILE_EVERY frames; from AUTOPILOT_SUPPLY_AFTER frames on the server gives a player
  // without a missile one, AUTOPILOT_SUPPLY_LEAD frames before each of those presses; the server
  // raises every weapon by AUTOPILOT_WEAPON_STEP levels after AUTOPILOT_WEAPON_AFTER frames and
  // again every AUTOPILOT_WEAPON_EVERY.
  static constexpr int AUTOPILOT_MISSILE_AFTER = 40 * 60;
  static constexpr int AUTOPILOT_MISSILE_EVERY = 10 * 60;
  static constexpr int AUTOPILOT_SUPPLY_AFTER = 60 * 60;
  static constexpr int AUTOPILOT_SUPPLY_LEAD = 30;
  static constexpr int AUTOPILOT_WEAPON_AFTER = 15 * 60;
  static constexpr int AUTOPILOT_WEAPON_EVERY = 10 * 60;
  static constexpr std::int32_t AUTOPILOT_WEAPON_STEP = 3;
  // The members of a wandering group (GroupRandomMotion: the random triangles and squares) are the
  // one thing of the plan that flies faster than WAVE_FASTEST. A member turns with its group, and
  // the group with the heading of its leg, which is blended between the eight entries of the leg's
  // heading table: on its shortest legs (a target just behind the group, the leg out along its
  // tangent of 200 and back, 176 units) the group turns half a turn within a seventh of the leg,
  // WANDER_TURN radians per unit it flies (18.7 radians per second at 150 units per second). A
  // member `reach` units from the group's centre (weighted by how far it has flown into the group's
  // frame) thus flies up to pathSpeed × (1 + WANDER_TURN × reach) beyond its own step: a chicken of
  // the four-by-five squares flying in (268 units out) at 5,150 units per second, one in its slot
  // (128 units out) at 2,550.
  static constexpr float WANDER_SHORTEST_LEG = 176.0f;
  static constexpr float WANDER_TURN = 7.0f * 3.14159265f / WANDER_SHORTEST_LEG;
  // What one of the object's 16-bit floats may differ by in playGame's comparison: a member of a
  // wandering group (or its Navigator or circle) what it flies in a network tick, from its reach now
  // and over what is left of its step into the group; 0 for anything else, which compares at the
  // waves' own bound.
  static float wanderingAllowance(const XafBase& object);
  // A path step (MotionBezier) runs its distance at an even speed, but not its segments: within
  // one the curve parameter runs evenly, and where the curve's control points stretch it the step
  // flies faster than its speed. Wave 75's entry (createSurroundCircle4, at 400 units per second)
  // reaches about 2.7 times its speed, some 1,090 units per second; wave 18's (the same builder at
  // 250) some 680. What one of the object's 16-bit floats may differ by in playGame's comparison:
  // for a path step, and an enemy, Navigator or circle whose Navigator runs one, what the step
  // really flies in a network tick (its speed times the largest ratio of true to even speed along
  // its path); 0 for anything else.
  static float pathStepAllowance(const XafBase& object);
  // playGame's allowance: the larger of wanderingAllowance and pathStepAllowance.
  static float flightAllowance(const XafBase& object);
  // Plays the game through the controller's own states with the pilot's player, the owning client
  // of a solo game, through the keyboard the engine reads: Escape closes each story overlay the
  // pilot sees; otherwise the ship steers to the pickups reserved for it, else under the lowest
  // enemy (steerUnderLowestEnemy's aim), holds the fire key while aimed and presses the missile key
  // when a wave runs long. Kamikazes that have come down to the ship's row with nothing above it
  // to shoot are lured up: the ship climbs to the top on the far side until they follow it. The server keeps the lives
  // up and raises the weapons of long waves (keepPlayersAlive, raiseWeapons) unless bAutopilotHelps is cleared; with
  // bAutopilotFires cleared the pilot steers but never fires. Each wave the plan builds is run as playWave runs it (the
  // worlds checked every waveCheckFrames, at the waves' own bound but for the members of wandering groups and
  // what runs a path step, at flightAllowance) and fails the run when it outlasts its bound, naming what is left in
  // enemyLayer (unless the pilot holds its fire; a wave in play when the game is lost is left as it is); 12 frames
  // after each wave's end (60 with bWaveEndChecksOnly) the worlds are checked again. Every other client plays
  // steerUnderLowestEnemy. A wave already running is flown on. Stops once `done` holds, on a failure, or after
  // maxFrames.
  GameRun playGame(Client& pilot, const std::function<bool(const GameRun&)>& done, int maxFrames);
  // One frame of the pilot's input (the wave that runs, if any).
  void autopilot(Client& pilot, GameRun& game, const WaveRun* wave);
  // Server side: every player's weapon raised by AUTOPILOT_WEAPON_STEP levels (installWeapon)
  // once the wave has run AUTOPILOT_WEAPON_AFTER frames and every AUTOPILOT_WEAPON_EVERY after,
  // noted in run.helps and printed.
  void raiseWeapons(WaveRun& run);
  // Server side: a missile (setMissiles) for every player without one, on the schedule above,
  // noted in run.helps and printed.
  void supplyMissiles(WaveRun& run);
  // What is left in the server's enemyLayer, by class and UID.
  std::string enemyLayerContents();
  // Set: playGame compares the worlds only just after each wave's end (over a lossy link, what
  // flies during a wave trails by as many ticks as were lost).
  bool bWaveEndChecksOnly = false;
  // Called by playGame when a wave has ended on every machine, and again once the check that
  // follows that end has been made (a test may heal its link between the two).
  std::function<void(WaveRun&)> onWaveEnd;
  std::function<void()> onWaveEndChecked;
  // Set with bWaveEndChecksOnly: the check after a wave's end waits (WAVE_SETTLE_LIMIT frames at
  // most) until this holds, its last quarter second counted from then.
  std::function<bool()> waveEndSettled;
  static constexpr int WAVE_SETTLE_LIMIT = 10 * 60;
  bool bAutopilotHelps = true;
  bool bAutopilotFires = true;

  // --- the same seeds ---
  // The generators outside the shared one start from the seed: the process's own (the server's
  // drops and attack pauses, the clients' effects) and the network's (the seeds drawn at each
  // join, the losses).
  void seedRandomSources(std::uint32_t seed);
  // The connection identifiers come from the operating system's random source, not from the
  // seeds: in the records they are replaced by the player IDs (plus one) before two runs are
  // compared.
  void numberHostsByPlayer();

  // --- comparison ---
  // No difference since the last check, and every client compared at least once since then.
  // EXPECT_TRUE(worldsIdentical()) reports the test's line; expectWorldsIdentical does the same.
  testing::AssertionResult worldsIdentical();
  void expectWorldsIdentical() { EXPECT_TRUE(worldsIdentical()); }

  reptest::SessionOptions options;
  // Set in a fixture's constructor: the globals are the game's (GameGlobal, with its net manager
  // field) instead of the plain ones.
  bool bGameGlobals = false;
  // Set in a fixture's constructor (or before restartSession): a new game plays its states from
  // the opening story on instead of being parked.
  bool bStoryStates = false;
  // Set in a fixture's constructor: the story stacks are RecordingStoryOverlay (cleared: the
  // game's own, with the scenes of the scene table).
  bool bRecordingStories = true;
  // Set in a fixture's constructor: a cleared wave leads on through the states to the next one.
  // Otherwise (and without `bStoryStates`) the controller is parked as soon as a wave is cleared,
  // so that a test's own waves are never followed by the plan's.
  bool bWaveFlow = false;
  // Set in a fixture's constructor: fixture sounds whose files do not decode, made and held as the
  // loader makes and holds its sounds (SessionResources), so that a session's start readies them.
  std::vector<UString> damagedSounds;
  bool bWaveCleared = false;                        // the controller was parked at a cleared wave since playWave began
  RecordingConfiguration* configuration = nullptr;  // owned by the globals
  std::unique_ptr<reptest::Session> session;
  SessionTexts texts;
  RecordingProfiles* records = nullptr;  // owned by the globals
  RecordingEffects effects;
  platform::ScriptedInputSystem* input = nullptr;  // the keyboard and joysticks the engine reads
  std::vector<UString> console;
  // Allowed difference of a 16-bit float beyond the format's own step.
  float float16Tolerance = static_cast<float>(reptest::NET_TICK);
  // Set: an object's own allowance, when it is larger than float16Tolerance (playGame sets
  // flightAllowance).
  std::function<float(const XafBase&)> float16AllowanceOf;
  // Allowed difference of a single-precision float (written by doFloat); exact unless a test
  // raises it for a value that changes every frame.
  float float32Tolerance = 0.0f;
  // Each client compares at the end of the frame in which it applied a tick, after its own world
  // tick, rather than the moment it applied it: for worlds whose clients derive fields in their
  // own tick from what the tick brought (a navigator's next step starts there), so that both sides
  // are compared after the same ticks.
  bool bCompareAfterClientTick = false;

 public:
  // --- builders (public: the tables of wave cases use them) ---
  // In a body on every machine: an object of the class registered on the role, constructed by
  // `construct`, post-replicated and post-constructed, in the order the wave builders make their
  // groups, enemies and bosses.
  template <typename T>
  static T* makeReplicated(NetRole& role, const std::function<void(T&)>& construct) {
    auto* object = new T;
    role.registerObject(object, 0);
    construct(*object);
    object->rpcPostReplicate();
    object->rpcPostConstruct();
    return object;
  }

  // --- fixture resources (public: the test supports' builders add theirs) ---
  // A step run at the end of SetUp, once the engine, the harness's own resources and the session
  // are up, in the order the steps were added: a builder's constructor adds its resources so.
  void addSetUpStep(std::function<void()> step) { setUpSteps.push_back(std::move(step)); }
  // Registers a texture under name with one skin per box, each as wide and tall as its box.
  void addSkins(const UString& name, const std::vector<GlyphBox>& boxes) { fixtures->addSkins(name, boxes); }
  // Registers a fixture sound under each name not registered yet (voicesOf counts them), with the
  // Sound flags given (1: the voices loop).
  void addSounds(const std::vector<UString>& names, std::int32_t flags = 0) { fixtures->addSounds(names, flags); }

  // --- what the harness's own calls reach ---
  // The harness of the running test.
  static SessionHarness* current;
  // How long a story overlay stays open on a client before it asks to close.
  double storySeconds = 1.0;
  std::vector<RecordingStoryOverlay::Opened> storyOverlays;
  std::vector<std::function<void(NetRole&)>> sharedBodies;
  // Called by the tick marker on a client that has applied the server's network tick.
  void compareAt(NetRole& client, std::int32_t serverTick);
  // Called by the tick marker: compares now, or at the end of the frame with bCompareAfterClientTick.
  void markTick(NetRole& client, std::int32_t serverTick);
  // The server's network ticks each client has applied so far.
  std::map<const NetRole*, int> ticksApplied;

 private:
  // buildWave with `fill` putting the wave's groups into the wave group on every machine.
  WaveRun buildWaveGroup(const std::function<void(GameController&, GroupDelay&)>& fill);
  // steerUnderLowestEnemy's aim: the owner's target set; true while the ship is under it.
  bool aimUnderLowestEnemy(Client& owner);
  // The owner's target at the top of the screen away from the kamikazes on or below the ship's
  // row, when no enemy is above the row; false (nothing changed) otherwise.
  bool lureKamikazes(Client& owner);
  // The owner's target on the nearest pickup reserved for its player; false when there is none.
  bool steerToReservedPickup(Client& owner);
  void alignWithServer(Client& joining);
  void startSession();

  std::map<std::int32_t, WorldImage> serverImages;  // by the server's network tick
  // The last client's image compared: its buffers serve the next.
  WorldImage clientImage;
  // Set by playGame while the clients' comparisons would be dropped unread: compareAt leaves them.
  bool bComparisonsHeld = false;
  // Fails the test at the first object whose transform inputs were written and not updated.
  void expectTransformsKept();
  bool bStaleTransformReported = false;
  std::vector<std::pair<NetRole*, std::int32_t>> pendingComparisons;  // client, server's tick
  std::vector<std::string> differences;
  std::map<const NetRole*, int> comparisons;  // since the last check
  double latency = 0.0, jitter = 0.0, loss = 0.0;
  GameEffects* previousEffects = nullptr;
  TextTable* previousTexts = nullptr;
  std::unique_ptr<Global> globals;
  // The fonts, skins, sounds and music streams the game code looks up.
  std::unique_ptr<SessionResources> fixtures;
  // A client's scripted player: the enemy it aims at, and where it saw each enemy in the last
  // frame, by UID.
  struct WaveAim {
    std::int32_t target = 0;
    std::map<std::int32_t, Vector3f> places;
  };
  std::map<const NetRole*, WaveAim> waveAims;
  int escapeWait = 0;  // frames before the pilot presses Escape again
  // The record that makes the registry's story stack a RecordingStoryOverlay while the fixture runs.
  std::unique_ptr<RuntimeClass> storyOverlayClass;
  std::vector<std::function<void()>> setUpSteps;
};

}  // namespace sessiontest
