#pragma once
// Runs one game on every machine of a session: the wave and planet counters, the difficulty, the
// statistics, the music number and the play area; the world's eight layers, the starfield behind
// them and the HUD in front; the two circle lists. The session root creates it on the server and
// sends its construct, which builds the children on every machine in the same order. Only the
// server decides when a wave or the game ends; the clients follow its state changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/ErrorManager.h"
#include "enemy/GroupFirstN.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"

class Chicken;
class Enemy;
class Group;
class GroupDelay;
class GroupRandomMotion;
class HudContext;
class MyRootObject;
class Navigator;
class Packet;
class SoundStream;
class StarfieldContext;

class GameController : public GameControllerInterface {
  XAF_DECLARE_CLASS(GameController)

 public:
  // The states of a game (GameControllerInterface::STATE_WAVE_RUNNING is 7). Each has its entry actions in
  // local_onStateChange; a state outside 1 to 18 has none.
  enum GameControllerState : std::int32_t {
    STATE_NEW_GAME = 1,         // the opening story
    STATE_PLANET_INTRO = 2,     // the planet's story; the weapons of planets 0 and 1
    STATE_ARRIVAL = 3,          // the stars slow down; the first hints
    STATE_PLANET_TITLE = 4,     // the planet's title and music; a resumed game starts here
    STATE_BUILD_WAVE = 5,       // charity, the wave group and the wave plan
    STATE_WAVE_INTRO = 6,       // the ship's remark on some waves
    STATE_WAVE_CLEARED = 8,     // the counters move on; clean sweep
    STATE_SAVE_PROGRESS = 9,    // statistics, medals, saved games
    STATE_PLANET_CLEARED = 10,  // the planet's boss is beaten
    STATE_HYPERSPACE = 11,      // hints and the jump to the next planet
    STATE_HYPERSPACE_END = 12,  // the screen fades; back to 2
    STATE_ALL_OUT = 13,         // every player is out of lives
    STATE_GAME_OVER = 14,       // "GAMEOVER" and a hint
    STATE_VICTORY = 15,         // every planet is done
    STATE_ENDING = 16,          // the ending's story
    STATE_LEAVE_FADE = 17,      // the screen fades
    STATE_LEAVE = 18,           // quit reason 3: the network manager ends the game
  };
  // The last planet; a controller past it (planet 13, wave 121) has won.
  static constexpr std::int32_t LAST_PLANET = PLANET_COUNT - 1;
  // The debug level bit that draws the circles and the statistics panel.
  static constexpr std::int32_t DEBUG_DRAW_BIT = 0x100;
  // A resumed game starts this many seconds after the construction.
  static constexpr double RESUME_DELAY = 3.0;
  // The longest message text on the wire, in characters.
  static constexpr std::int32_t MAX_MESSAGE_LENGTH = 256;

  GameController() = default;
  // Silences every sound and the music, then the Context part.
  ~GameController() override;

  // --- sender and body ---
  // Sends the construct call (server and clients, no arguments).
  void construct();
  // Builds the starfield, the world context with its eight layers and the HUD; on the server picks
  // how the game begins: from a saved wave, from a planet checkpoint, or new.
  void local_construct();
  // Whether the construct has built the children, which every command but construct needs.
  bool isConstructed() const;
  // Whether the game's own server puts the controller into the state, entry actions and all, at
  // the planet it is on: 0 (the state before the first) or a state of the game on a planet of the
  // plan; past the last planet (a game won) only 0, the saving (9) and the states from the
  // players' end (13) on, which follow the last wave.
  bool mayEnterState(std::int32_t newState) const;
  // The state-change call's target: constructed, and in a state whose entry actions may run.
  bool mayRunStateEntry() const { return isConstructed() && mayEnterState(state); }

  // --- the commands: senders (GameControllerInterface) and bodies ---
  void setMessage(std::int32_t messenger, std::int32_t textId, double seconds, const UString& text) override;
  void setPlayerMessage(std::int32_t hostID, std::int32_t messenger, std::int32_t textId, double seconds,
                        const UString& text) override;
  void damageAllEnemies(GameObject* source, std::int32_t damage, std::int32_t damageType,
                        const Vector3f& position) override;
  void setMusic(std::int32_t newMusic) override;
  void fadeOutMusic(float seconds) override;
  void shakeScreen(float amplitude, float duration) override;
  void showWarningStrip(const Vector3f& position, float radius, bool bSafe) override;
  float getStarfieldSpeed() const override;
  // Sends the wave call; nothing in the game sends it, but a received one runs.
  void setWave(std::int32_t newWave);
  // The text of textId in this machine's language when it is above 0 (the empty text for an index
  // the table lacks), else the text received, on the HUD's messenger for that many seconds.
  void local_setMessage(std::int32_t messenger, std::int32_t textId, const UString& text, double seconds);
  // local_setMessage when the host ID is this machine's connection's.
  void local_setPlayerMessage(std::int32_t hostID, std::int32_t messenger, std::int32_t textId, const UString& text,
                              double seconds);
  // Every owner of a listed, enabled circle that is not invulnerable takes the damage through its
  // first such circle.
  void local_damageAllEnemies(GameObject* source, std::int32_t damage, std::int32_t damageType,
                              const Vector3f& position);
  // The music number; in a client's part, with the in-game music option on and not on the second
  // local player's role, the music's stream becomes the current music unless it is already.
  void local_setMusic(std::int32_t newMusic);
  // In a client's part the current music slides to silence and is let go; no music number.
  void local_fadeOutMusic(float seconds);
  // The wave, its planet and its place in the planet; the enemies go. A wave outside 0 to 120 is
  // refused.
  void local_setWave(std::int32_t newWave);
  // Both cameras start the shake over.
  void local_shakeScreen(float amplitude, float duration);
  // A safe or danger ring at the position cut to whole units, in this machine's backEffectLayer.
  void local_showWarningStrip(const Vector3f& position, float radius, bool bSafe);
  // The streamed music of a music number; null for 0. Any other number is fatal.
  static SoundStream* musicEnum2SoundStream(std::int32_t musicNumber);

  // --- the wave builders ---
  // Each runs once, inside the build-wave state, on the server and on every client: it creates
  // its objects in a fixed order (which gives them the same UIDs everywhere), draws only from the
  // shared generator and returns the wave's root group. Positions are logical screen units around
  // the centre, y upwards; the screen's half sizes:
  static constexpr float HALF_SCREEN_WIDTH = 400.0f;
  static constexpr float HALF_SCREEN_HEIGHT = 240.0f;
  // The classic grids send no message: the wave plan announces them.
  // The first body skin of the two refilling classic grids, by planet; each further set of a row
  // or column takes the next skin, never above 24.
  static constexpr std::array<std::int32_t, PLANET_COUNT> classicSkinByPlanet = {0,  0,  3,  6, 9, 12, 12,
                                                                                 15, 18, 21, 0, 0, 24};
  // A planet's first grid: 24 chickens enter one by one along the bottom of the screen, rise on
  // the far side and curl up into eight columns of three. bMirrored (even planets) makes them
  // enter from the right, column 0 then on the right.
  Group* createClassicInitial(bool bMirrored);
  // Three rows of eight; rows 0 and 2 enter from the left, row 1 from the right. A row shot down
  // is refilled once, with the next skin.
  Group* createClassicHorizontal();
  // Eight columns of three, entering from their own side, the centre columns first. A column shot
  // down is refilled twice, with the next skin each time.
  Group* createClassicVertical();

  // The curved formations announce their own wave: "Wave %d" with the wave number on messenger 1
  // and their title on messenger 2, 3 s each. They draw nothing at random and read no state but
  // the wave number. A count of 0 or less makes nothing of its kind.
  // Rings of chickens (ring r: radius 100 + 50 r, 8 + 4 r chickens of skin 3 r) fly in from the
  // edges to their slots on a ball above the centre that turns clockwise at one radian per second.
  // A ring plays one fill at a time, each fill shot down making way for the next; a fill lets its
  // first chicken in 2 r s after it enters, then one every 0.25 s. At most four rings.
  Group* createGreatBall(std::int32_t rings, std::int32_t fills);
  // Groups of three streams of twelve chickens on wavy paths across the screen (left to right at
  // y 0 and 200, right to left at y 100), the streams starting 3 s apart; one group at a time.
  // A safe ring marks the place under the centre that no path crosses.
  GroupFirstN* createSinusoidalSweepX(std::int32_t groups);
  // Rows falling straight down at fallSpeed units per second, one every interval seconds: row i
  // has the phase θ = phaseRange × i / (rows − 1), stands at x = 320 cos θ and holds
  // 1 + 3.2 |sin θ| chickens (whole ones), 70 apart.
  GroupDelay* createSinusoidalDescent(std::int32_t rows, float interval, float fallSpeed, float phaseRange);
  // Four fills, one quarter after another: each enters at one side, circles the centre in five
  // shrinking half loops and leaves at the other side, at speed units per second, its chickens
  // 0.25 s apart. A safe ring marks the centre.
  GroupFirstN* createSurroundCircle4(std::int32_t chickensPerFill, float speed);
  // Four fills, one corner after another: each ties a figure-of-eight from a corner across the
  // screen to the opposite corner; in each the first chicken has skin 15, the second 18, the
  // rest 0. The flags mirror the knots left to right and top to bottom; both together also shift
  // them 50 to the right, so that a second set flies beside the first.
  GroupFirstN* createSurroundKnot4(std::int32_t chickensPerFill, float speed, bool bFlipX, bool bFlipY);

  // The random formations: their places or headings come from the shared generator, one draw per
  // statement in a fixed order, so every machine that starts a build with the same generator
  // places everything at the same points.
  // A count of 0 or less makes nothing of its kind; the messages are still shown.
  // Squads of six chickens, one let in every 3 s, each at a random x within 0.8 of the half width,
  // falling straight down through the screen at fallSpeed units per second and gone at the bottom.
  // Two chickens dive in from above into the squad, four climb the screen's sides and swing in
  // beside it. "Wave %d" and the title, 3 s each.
  GroupDelay* createReinforcements(std::int32_t squads, float fallSpeed);
  // count kamikaze chickens waiting, invulnerable, where a ray from the centre at a random angle
  // leaves the screen grown by a tenth (1.1 times the half sizes); at most active of them in play,
  // each diving on its own once let in. No message; also the final boss's call.
  GroupFirstN* createKamikazePublic(std::int32_t count, std::int32_t active) override;
  // The kamikaze wave: its title and subtitle (no wave number), danger rings in the lower left
  // and lower right, then createKamikazePublic.
  GroupFirstN* createKamikazeWave(std::int32_t count, std::int32_t active);
  // The shapes and circles fly their chickens in from above to their places in groups, active of
  // the groups in play at a time (3 for the squares and circles); the groups take the skins 0, 3,
  // ... 21, then 1, 4, ... 22, then 1 again. "Wave %d" and the title, 3 s each.
  // Triangles of six chickens, apex up, each group wandering to random points of the upper screen
  // at speed units per second from a random heading; the groups stand at x -300, 0, 300 in turn.
  GroupFirstN* createRandomTriangles(std::int32_t groups, std::int32_t active, float speed);
  // Ten grids of columns by rows, 40 apart, wandering like the triangles over a taller area.
  GroupFirstN* createRandomSquares(float speed, std::int32_t columns, std::int32_t rows);
  // Rings of chickens on the radius around random points, each ring turning on the spot at half a
  // radian per second; the chickens fly in along lanes spread across the top of the screen.
  GroupFirstN* createStaticCircles(std::int32_t circles, std::int32_t chickens, float radius);

  // The crossing waves hold every enemy (or pair) waiting in a root GroupDelay that first delays
  // nothing and lets them in one at a time, each crossing the screen once and going at the far side.
  // Their draws come from the shared generator, one per value, in the order listed. A count of 0 or
  // less makes nothing, but the titles, the rings and the root are still made.
  // The missile strikes have no wave line: their title is on messengers 2 and 3, 3 s each. The
  // rockets draw nothing; each aims once, when it is let in, and flies its curve at homingSpeed.
  // Twelve rockets above the top edge, from x -360 to 360, pointing down, one every interval.
  GroupDelay* createRocketsTop(float interval, float homingSpeed);
  // Sixteen rockets from the sides in turn, the right one first: rocket i starts at x = ±520 and
  // y = 180 - 24 i, pointing into the screen, from up-and-across to down-and-across.
  GroupDelay* createRocketsLeftRight(float interval, float homingSpeed);
  // The egg drones show "Warning:" on messenger 1 and their title on 2, and a danger ring at the
  // bottom of the screen on every client. Between shortestInterval and longestInterval apart, eight
  // bugles climb from below the screen to above it at risingSpeed. Each draws its facing, its place
  // on the half behind its facing and its first attack, from earliestAttack to latestAttack after it
  // is let in; then a warning, and a beam every attackPause + 0.5 s.
  GroupDelay* createBuglesBottom(float shortestInterval, float longestInterval, float risingSpeed, float earliestAttack,
                                 float latestAttack, float attackPause);
  // The same with twelve back-to-back pairs, each drawing its column and one first attack for both,
  // the left bugle firing left and the right one right.
  GroupDelay* createTwinBuglesBottom(float shortestInterval, float longestInterval, float risingSpeed,
                                     float earliestAttack, float latestAttack, float attackPause);
  // The others announce themselves as the curved formations do, a fixed interval apart for the
  // balloons and the fly-bys, a drawn one for the saucers and the weaving eggships.
  // Balloons float in a gentle wave from a side to the other, each drawing its side, its height
  // (-60 to 180), its starting stage (lowestStage to highestStage, at most MAXSTAGE - 1, which is
  // the caller's to keep) and its speed.
  GroupDelay* createBalloons(std::int32_t count, float interval, float lowestSpeed, float highestSpeed,
                             std::int32_t lowestStage, std::int32_t highestStage);
  // Saucers cross from left to right, each drawing its height (-120 to 180) and its size k (0 to 3),
  // which gives its speed lowestSpeed + (highestSpeed - lowestSpeed) k / 4: never the highest.
  GroupDelay* createFlyingSaucers(std::int32_t count, float shortestInterval, float longestInterval, float lowestSpeed,
                                  float highestSpeed);
  // Fifteen eggships weave upwards from below the screen to above it, under a danger ring at the
  // bottom, each drawing its column, how far it swings and its speed.
  GroupDelay* createSinusoidalEggships(float shortestInterval, float longestInterval, float lowestSpeed,
                                       float highestSpeed);
  // Eggships rise from the bottom corners in turn, the right one first, pass beside the centre and
  // leave through a side or the top at a drawn angle. With bSafeZone they pass 200 on the far side
  // of the centre, around a safe ring of 100; without it, 100 on their own side.
  GroupDelay* createFlybyEggships(std::int32_t count, float interval, float speed, bool bSafeZone);

  // The flying groups: straight-flying objects waiting in a GroupDelay that lets the first in at
  // once and the others one every duration / count seconds. Every value is drawn from the shared
  // generator in a fixed order. They send no message.
  // The spawn rectangle of the rocks and presents: the screen grown by 50 on every side.
  static constexpr float SPAWN_LEFT = -450.0f, SPAWN_TOP = 290.0f, SPAWN_RIGHT = 450.0f, SPAWN_BOTTOM = -290.0f;
  // 60 asteroids of the kind (0 grey, 1 lava) flying in the direction, each from a point drawn on
  // the line across its flight, pushed back to the spawn rectangle's edge. Sizes: 60 % small, 30 %
  // medium, 10 % large; a size's speed lies in its own third of minimum to minimum + 1.5 (maximum -
  // minimum), so the large rocks fly faster than the maximum.
  GroupDelay* createAsteroidGroup(std::int32_t kind, float direction, float minSpeed, float maxSpeed, double duration);
  // count comets of drawn scales rising straight up at the speed from drawn places 256 below the
  // screen, x within 0.9 of the half width. A count below 1 gives an empty group.
  GroupDelay* createCometGroup(std::int32_t count, float speed, float minScale, float maxScale, double duration);
  // 60 presents of drawn scales (0.35 to 1) and speeds, entering as the asteroids do.
  GroupDelay* createPresentGroup(float direction, float minSpeed, float maxSpeed, double duration);

  // --- the wave plan ---
  // The plan step of the build-wave state, on every machine: the music and starfield speed of the
  // wave, the wave's messages, and its groups or bosses added to the wave group, by the first rule
  // that applies: the planet's last wave is its boss wave; planet 5 flies comets and planet 10
  // asteroids; the second-to-last wave of the other planets brings presents; every other wave is
  // built by createWave. The build-wave state has put "Wave %d" on messenger 2 before it.
  void runWavePlan(GroupDelay& waveGroup);
  // An ordinary wave: the classic grids in their places of the planet, the asteroid shower (the
  // closed-for-renovation messages on wave 16, which builds nothing), else the wave table's entry.
  void createWave(GroupDelay& waveGroup);
  // The classic grid of waveInPlanet 0, 3 or 6 with its messages.
  void createClassicWave(GroupDelay& waveGroup);
  // The four group waves: the arguments of a flying group from the planet or the place in it (a
  // direction range drawn once before the group is built), and the group added to the wave group.
  void createPresentWave(GroupDelay& waveGroup);
  void createCometWave(GroupDelay& waveGroup);
  void createAsteroidWave(GroupDelay& waveGroup);
  void createAsteroidShower(GroupDelay& waveGroup);
  // The planet's boss or bosses announced, made and added to the wave group; planet 5 also marks a
  // danger ring under its sphere ship. A planet outside 0 to 12 builds nothing.
  void helper_createBossWave(GroupDelay& waveGroup);
  // The music set on arrival at each planet; 0 on planet 0: the music playing stays.
  static constexpr std::array<std::int32_t, PLANET_COUNT> planetMusic = {
      MUSIC_NONE,  MUSIC_GAME1, MUSIC_GAME2, MUSIC_GAME3, MUSIC_GAME1, MUSIC_WIN,  MUSIC_GAME2,
      MUSIC_GAME3, MUSIC_GAME1, MUSIC_GAME2, MUSIC_WIN,   MUSIC_GAME3, MUSIC_THEME};

  // --- tips ---
  // Local games only, with the in-game help option on: the first text on messenger 8 and the
  // second on messenger 9 for the seconds, each the key's text when its index is above 0, else the
  // text given; messenger 9 is left alone when the second index is 0 and its text empty.
  void showTip(std::int32_t firstKey, std::int32_t secondKey, const UString& firstText, const UString& secondText,
               double seconds);
  // Local games only: the solo player's ship says the text in its speech bubble for the seconds.
  void soloPlayerSay(const UString& text, double seconds);

  // --- XafBase and Context operations ---
  // The child list, the state, the eleven pointers, the counters, the wave's health and damage and
  // its enemies spawned and killed.
  // A peer's planet, difficulty or music number out of range, or a state the controller cannot be
  // in on its planet (mayEnterState, or the clearing of the last wave, which moved it past the last
  // planet), makes the packet malformed.
  void serializeFields(Packet& packet) override;
  // On a client, the music of the music number plays (unless it plays already).
  void netPostReplicate() override;
  // Debug zoom; on the server the end of a wave and of the game, and the play time; the world;
  // then the circle lists lose the nodes of dead circles.
  void tickContents(double time, double dt) override;
  // The children (only the HUD on the second local player's role), then the debug drawing.
  void renderContents() override;

  // A state that mayEnterState allows: a peer's state call never brings another.
  bool mayTakeStateFromPeer(std::int32_t newState) const override { return mayEnterState(newState); }

  // --- StateBase ---
  // Sends the new state (the engine's set-state call, without this hook) and then the state-change
  // call, whose body runs local_onStateChange. A switch made in shared code runs here on every
  // machine and sends nothing; one whose delay ran out on the server sends both calls.
  void onStateChange() override;

  // --- own operations ---
  // The game's part of a saved game, the statistics unless bWithoutStats. Reading takes only a
  // consistent record (see SavedProgress::isValid) and otherwise leaves the controller as it was
  // and the packet malformed.
  virtual void serializeSavegame(bool bWithoutStats, Packet& packet);
  // The entry actions of the state now in `state`, on every machine in the same order: the body of
  // the state-change call (GameControllerStates.cpp).
  virtual void local_onStateChange();

  // The game's part of a saved game, in its stored order.
  struct SavedProgress {
    std::int32_t wave = 0;
    std::int32_t planet = 0;
    std::int32_t waveInPlanet = 0;
    std::int32_t difficulty = 0;
    float waveProgress = 0.0f;
    float planetProgress = 0.0f;
    std::int32_t taintCount = 0;
    Stats planetStats;
    Stats gameStats;
    // Writes or reads the record; the two statistics unless bWithoutStats.
    void serialize(bool bWithoutStats, Packet& packet);
    // A wave of the plan (0 to 120) with its own planet and place in the planet, and a difficulty of
    // 0 to 2.
    bool isValid() const;
  };
  // Whether a saved game of the kind (0 with the statistics and the player's counters, 1 without
  // either) is whole and consistent: the record valid and, for kind 0, at least one life. The
  // packet is read from a copy and left as it is.
  static bool isSavegameValid(std::int32_t kind, const Packet& packet);
  // The planet and the place in it of a wave of the plan; false for a wave outside 0 to 120.
  static bool locateWave(std::int32_t wave, std::int32_t& planetOut, std::int32_t& waveInPlanetOut);

  // --- career records (solo games only; GameControllerRecords.cpp) ---
  // Server: the medals the wave earned and, with bPlanetFinished, those of the planet that ended
  // (never as planet 1 begins), each added to the profile; one career-medals bonus with their
  // number for the solo player.
  void awardMedals(bool bPlanetFinished);
  // Server: the mission counted (completed when bWon), the wave's statistics merged, the game's
  // added to the career unless tainted, the high score entered (its index highlighted) and the
  // saved games cleared: the wave progress always, the planet checkpoint on a win.
  void recordGameEnd(bool bWon);
  // Server, solo games: the wave progress saved as kind 0 and, with bNewPlanet, the planet
  // checkpoint as kind 1, each in the root's saved games and in the profile.
  void saveProgress(bool bNewPlanet);

  bool isLastWaveOfPlanet() const { return waveInPlanet == wavesPerPlanet[planetIndex()] - 1; }
  bool isSecondToLastWaveOfPlanet() const { return waveInPlanet == wavesPerPlanet[planetIndex()] - 2; }
  // A wave runs, its enemies were given health, and either it is a boss wave or a solo player has
  // the indicator unlocked.
  bool isProgressIndicatorShown() const;

 private:
  // The fields a peer's copy sets after the child list, as they were before it.
  struct CopiedFields {
    explicit CopiedFields(const GameController& gc);
    void restore(GameController& gc) const;
    std::int32_t state, stateGoto;
    double timeInState;
    ContextBlender *starfield, *worldContext;
    Context* hud;
    std::array<XafBase*, 8> layers;
    std::array<std::int32_t, 4> progress;  // wave, planet, waveInPlanet, difficulty
    float waveProgress, planetProgress;
    std::int32_t music, taintCount;
    Stats waveStats;
  };
  // The HUD as what it is; null before the construct (or when a peer pointed hud elsewhere).
  HudContext* getHud() const;
  // The current role's session root; there must be one.
  static MyRootObject& sessionRoot();
  // The current role's game is a solo game on this computer.
  static bool isLocalGame();
  // The planet as an index of wavesPerPlanet; a planet outside the table is the program's fault.
  std::size_t planetIndex() const;
  // Registers a new child object of the frame with the current role, as every machine does in the
  // same order, and pins it.
  void registerChild(XafBase* parent, XafBase* child);
  // The classic grids' formation: a plain group whose looping path swings it first to x = firstX,
  // then to -firstX and back, at 25 units per second.
  static Group* createSwayingGroup(float firstX);
  // A refilling grid's line (a row or a column): one set of chickens at a time, added to the
  // formation.
  static GroupFirstN* createGridLine(Group& formation);
  // A set of chickens released one by one: the first after firstDelay seconds, then one every
  // interval.
  static GroupDelay* createGridSet(double firstDelay, double interval);
  // A constructed chicken, its skin and banking not yet set.
  static Chicken* createGridChicken();
  // A knot of a path and its tangent.
  struct PathPoint {
    Vector3f position;
    Vector3f tangent;
  };
  // A grid chicken's entry path, through the points at the rate (fractions of the path per
  // second), ending fully attached to the formation; queued on the chicken's navigator.
  static void addEntryPath(Enemy& chicken, float rate, std::initializer_list<PathPoint> points);
  // A path through the points queued on the enemy's navigator, at the speed (units per second
  // along it, or fractions of it per second when bRate), ending at the parent weight
  // targetWeight; a negative one keeps the weight the enemy has when the path starts.
  static void addPath(Enemy& enemy, float speed, bool bRate, float targetWeight, const std::vector<PathPoint>& points);
  // A new replicated object of the class, constructed with the arguments, not yet in the world.
  template <typename T, typename... Args>
  static T* create(Args... args) {
    return createObject<T>(nullptr, args...);
  }
  // A straight move to the target at speed units per second, queued on the navigator.
  static void addLine(Navigator& navigator, float speed, const Vector3f& target);
  // The crossing waves' root: releases its first member at once, the others shortest to longest
  // seconds apart.
  static GroupDelay* createReleaseRoot(double shortest, double longest);
  // A plain group, constructed.
  static Group* createPlainGroup();
  // A group that keeps one member in play at a time, the others waiting their turn.
  static GroupFirstN* createOneAtATime();
  // The same with at most `active` members in play.
  static GroupFirstN* createFirstN(std::int32_t active);
  // The opening of a wave builder: "Wave %d" in this machine's language with the wave number on
  // messenger 1, the title's text key on messenger 2, 3 s each.
  void announceWave(std::int32_t titleKey);
  // A wave message: the key's text on the messenger for 3 s.
  void showKey(std::int32_t messenger, std::int32_t key);
  // The key's text in this machine's language formatted with the number, on the messenger for 3 s.
  void showFormatted(std::int32_t messenger, std::int32_t key, std::int32_t number);
  // Where a rock or present flying in the direction enters: a point drawn from the shared
  // generator on the line through the centre across the flight, 500 either side at most; one
  // inside the spawn rectangle goes back against the flight to its edge.
  static Vector3f entryAcrossFlight(float direction);
  // The surround formations' four fills, one at a time under a new root: fill i's chickens fly
  // paths[i] at speed units per second, 0.25 s apart, and go at its end. With bLeadSkins the first
  // chicken of each fill has skin 15, the second 18 and the others 0; else the skin is left alone.
  static GroupFirstN* createQuarterFills(std::int32_t chickensPerFill, float speed,
                                         const std::array<std::vector<PathPoint>, 4>& paths, bool bLeadSkins);
  // A reinforcement: a constructed chicken, banking, a member of the squad from the start.
  static Chicken* createSquadChicken(Group& squad);
  // A wandering shape's group at the index's place (x -300, 0 or 300, y 120), its heading drawn
  // from the shared generator; it wanders to random points up to the height top.
  static GroupRandomMotion* createWanderer(std::int32_t index, float speed, float top);
  // A chicken of the skin, banking, in the group, flying in from the entry to its place (in the
  // group's frame) at the rate.
  static void addShapeChicken(Group& group, std::int32_t skin, float rate, const PathPoint& entry,
                              const PathPoint& place);
  // Destroys the nodes marked deleted and marks those whose circle is gone.
  static void pruneCircleList(XafBase& list);
  void drawStatisticsPanel();

  // --- the entry actions (GameControllerStates.cpp) ---
  void enterNewGame();
  void enterPlanetIntro();
  void enterArrival();
  void enterPlanetTitle();
  void enterBuildWave();
  void enterWaveIntro();
  void enterWaveCleared();
  void enterSaveProgress();
  void enterPlanetCleared();
  void enterHyperspace();
  void enterGameOver();
  // A story stack of the type, registered, post-replicated and opened by the root; the story is
  // skipped (with a console line) while no stack class is registered.
  void openStoryOverlay(std::int32_t type);
  // The atoms that bring every player's weapon up to the wave's minimum level, reserved for that
  // player, and a charity bonus for each player given any.
  void giveCharity();
  // The weapon of every player's ship (players without a ship are left out).
  void installWeapons(std::int32_t type, std::int32_t level);
  // The first planets' hints on arrival: the chat key in a network game; the firing method or the
  // fly-around bubble in a solo game with the in-game help on.
  void showArrivalHints();
  // The key's text in this machine's language.
  static UString textOf(std::int32_t key);
  // The display name of an input code in this machine's language.
  static UString inputName(std::int32_t code);
  // In a client's part: the named sound plays.
  static void playSound(const char16_t* name);
  // In a client's part: the screen's transition layer fades the picture out.
  static void fadeScreenOut();
};
