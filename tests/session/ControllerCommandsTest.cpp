// The game controller's commands on a server and its clients: message lines by number and text
// index, the player-addressed message, damage to every enemy once, the music and its fade, the
// wave call, the screen shake and the warning rings; a peer's bad values dropped, the program's
// own fatal.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/SoundStream.h"
#include "runtime/XafAudio.h"
#include "session/GameController.h"
#include "session/GameControllerCalls.h"
#include "session/HudContext.h"
#include "support/DamageProbe.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

using sessiontest::DamageProbe;
using Hit = DamageProbe::Hit;
// One list for the whole process: the probes of the server and of its clients all write here, so a
// reader has to sort the hits by role.
std::vector<Hit>& hits = DamageProbe::hits;

// Tests here follow one pattern: give a command in the server's role, run a few frames so that it
// travels, then compare what each machine's controller, HUD, cameras or sounds show. The machines
// share one process, and with it the effects record, the console, the configuration and the mixer.
// A test therefore clears a record before it counts in it, and tells machines apart by their role
// pointer.
class ControllerCommands : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    // The list is static and outlives the fixture, so hits of an earlier test would otherwise be
    // counted in this one.
    hits.clear();
  }

  // Gives null when the controller has no HUD or one of another type; the tests use the result
  // unchecked, so call it for joined clients.
  HudContext* hud(NetRole& role) { return dynamic_cast<HudContext*>(controller(role)->hud); }

  // The texts shown on a machine's message lines since the effects were last cleared.
  std::vector<sessiontest::RecordingEffects::Shown> shownOn(const NetRole& role) const {
    // Keeps the order of showing, so back() of the result is the newest text.
    std::vector<sessiontest::RecordingEffects::Shown> found;
    for (const auto& shown : effects.messengerTexts)
      if (shown.role == &role) found.push_back(shown);
    return found;
  }

  // An object with circles, built on every machine as a construct body does; returns its UID.
  std::int32_t buildEnemy(int circles) {
    // The lambda overwrites this on each machine and the last value is returned. One number is
    // enough because the object has the same UID everywhere, which lets a test look it up in any
    // role.
    std::int32_t uid = 0;
    shared([=, &uid](NetRole& role) { uid = DamageProbe::make(role, circles)->objectUID; });
    frames(3);
    return uid;
  }

  // An unknown UID and an object of another class both give null, and callers dereference without
  // a test.
  GameObject* object(NetRole& role, std::int32_t uid) { return dynamic_cast<GameObject*>(role.findObjectOrNull(uid)); }

  platform::AudioMixer& mixer() { return engine->pXafAudio->getMixer(); }
  // A stream without a channel counts as silent; testing that first keeps a null channel from
  // reaching the mixer.
  bool isPlaying(SoundStream* stream) {
    return stream->pStream && mixer().channelIsActive(stream->pStream) == platform::AUDIO_ACTIVE_PLAYING;
  }
};

TEST_F(ControllerCommands, AMessageShowsTheReceiversTextOnItsNumberedLine) {
  Client& ann = join(u"Ann");
  // The sent texts differ from this entry, so the result shows which of the two sources the
  // receiver used.
  texts.set(GAMEOVER, u"GAME OVER");
  struct Case {
    std::int32_t messenger;
    std::int32_t textId;
    const char16_t* sent;
    const char16_t* shown;
  };
  // A text index above zero is looked up in the receiver's table and the sent text is ignored,
  // even if the lookup finds nothing. Zero or below shows the sent text: index 0 gives "Wave 12 of
  // 120" as sent, while GAMEOVER with "ignored" gives "GAME OVER".
  const Case cases[] = {
      {2, GAMEOVER, u"", u"GAME OVER"},
      {1, 0, u"Wave 12 of 120", u"Wave 12 of 120"},
      {3, -5, u"below zero: the sent text", u"below zero: the sent text"},
      {8, GAMEOVER, u"ignored", u"GAME OVER"},
      {9, 5000, u"ignored", u""},  // an index the table lacks reads as the empty text
      {3, 1382, u"ignored", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messenger);
    effects.messengerTexts.clear();
    onServer([&] { controller(server())->setMessage(c.messenger, c.textId, 7.0, c.sent); });
    frames(3);
    const auto shown = shownOn(ann);
    ASSERT_EQ(1u, shown.size());
    // Comparing the object, not a number, proves that the text landed on this client's own HUD
    // line.
    EXPECT_EQ(hud(ann)->getMessenger(c.messenger), shown[0].target);
    EXPECT_EQ(UString(c.shown), shown[0].text);
    EXPECT_EQ(7.0, shown[0].seconds);
    EXPECT_TRUE(shownOn(server()).empty()) << "the server's world shows no message";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ControllerCommands, APlayerMessageReachesOnlyThatPlayersMachine) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  // Addressing both clients in turn shows that the host UID decides who sees the message, not the
  // order of joining.
  for (Client* addressed : {&ann, &ben}) {
    effects.messengerTexts.clear();
    const auto hostID = static_cast<std::int32_t>(addressed->hostUID);
    onServer([&] { controller(server())->setPlayerMessage(hostID, 2, 0, 3.0, u"You are out"); });
    frames(3);
    Client& other = addressed == &ann ? ben : ann;
    ASSERT_EQ(1u, shownOn(*addressed).size());
    EXPECT_EQ(hud(*addressed)->messenger2.get(), shownOn(*addressed)[0].target);
    EXPECT_EQ(u"You are out", shownOn(*addressed)[0].text);
    EXPECT_TRUE(shownOn(other).empty());
    EXPECT_TRUE(shownOn(server()).empty());
  }
}

// Five objects, of which two may be hit. The others each lack something: one is invulnerable, one
// has its single circle disabled, and the source has no circle at all.
TEST_F(ControllerCommands, DamageReachesEveryEnemyOnceThroughItsFirstCountingCircle) {
  Client& ann = join(u"Ann");
  // The expectations rely on the numbering: an object takes a UID and its circles the ones that
  // follow, so circle 0 of the boss is boss + 1 and circle 1 is boss + 2.
  const std::int32_t boss = buildEnemy(5);
  const std::int32_t shielded = buildEnemy(2);
  const std::int32_t halfDisabled = buildEnemy(2);
  const std::int32_t disabled = buildEnemy(1);
  // Without circles it cannot be hit itself; it serves to show that the source's UID arrives with
  // each hit.
  const std::int32_t source = buildEnemy(0);
  onServer([&] {
    object(server(), shielded)->rpcSetInvulnerable(true);
    object(server(), halfDisabled)->getCircle(0)->setEnabled(false);
    object(server(), disabled)->getCircle(0)->setEnabled(false);
  });
  // Lets the invulnerability and the disabled circles settle before the damage is dealt, so both
  // calls do not share a tick.
  frames(3);
  onServer([&] {
    controller(server())->damageAllEnemies(static_cast<GameObject*>(object(server(), source)), 40, DAMAGE_NEUTRON,
                                           Vector3f(10.7f, -20.9f, 5.0f));
  });
  frames(3);
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    SCOPED_TRACE(role == &ann ? "client" : "server");
    std::vector<Hit> seen;
    // Filtering keeps the order of recording, and the hits are expected in the order in which the
    // enemies were built.
    for (const Hit& hit : hits)
      if (hit.role == role) seen.push_back(hit);
    // Five circles on the boss still give one hit, so the total is two and not six or more. It has
    // to stop here on failure, since both entries are indexed next.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(boss, seen[0].target);
    EXPECT_EQ(boss + 1, seen[0].circle) << "the first circle of five";
    EXPECT_EQ(halfDisabled, seen[1].target);
    // Circle 0, numbered + 1, is disabled, so the search goes on to circle 1, numbered + 2.
    EXPECT_EQ(halfDisabled + 2, seen[1].circle) << "its first enabled circle";
    for (const Hit& hit : seen) {
      EXPECT_EQ(source, hit.source);
      EXPECT_EQ(40, hit.damage);
      EXPECT_EQ(DAMAGE_NEUTRON, hit.damageType);
      // Every machine runs with the position as it travels: 16-bit floats, z 0.
      EXPECT_EQ(Vector3f(Packet::roundFloat16(10.7f), Packet::roundFloat16(-20.9f), 0.0f), hit.position);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ControllerCommands, MusicPlaysOnceFadesAwayAndGivesWayToTheNext) {
  Client& ann = join(u"Ann");
  XafAudio& audio = *engine->pXafAudio;
  SoundStream* first = musicOf(u"musicGame1");
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_GAME1); });
  frames(3);
  EXPECT_EQ(1, controller(server())->music);
  EXPECT_EQ(1, controller(ann)->music);
  EXPECT_EQ(first, audio.pCurrentMusic);
  ASSERT_TRUE(isPlaying(first));

  // The same music again is not restarted: it goes on from where it is.
  mixer().channelSetPosition(first->pStream, 400);
  // Read back instead of assuming 400, so the comparison holds wherever the mixer put it. It must
  // be above zero, because a restart would return to zero and could not be told apart otherwise.
  const std::int64_t position = mixer().channelGetPosition(first->pStream);
  ASSERT_GT(position, 0);
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_GAME1); });
  frames(3);
  EXPECT_EQ(position, mixer().channelGetPosition(first->pStream));

  // The controller's number and the current music are cleared at once, while the stream itself
  // goes on sounding. Three frames are far shorter than the two seconds, so the slide must still
  // be running when it is examined.
  onServer([&] { controller(server())->fadeOutMusic(2.0f); });
  frames(3);
  EXPECT_EQ(0, controller(server())->music);
  EXPECT_EQ(0, controller(ann)->music);
  EXPECT_EQ(nullptr, audio.pCurrentMusic);
  EXPECT_TRUE(mixer().channelIsSliding(first->pStream, platform::AUDIO_ATTRIB_VOL)) << "falling silent";

  SoundStream* boss = musicOf(u"musicBossFight");
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_BOSS_FIGHT); });
  frames(3);
  EXPECT_EQ(boss, audio.pCurrentMusic);
  EXPECT_TRUE(isPlaying(boss)) << "at once, not after the fade";

  // A music still fading out starts again from its beginning at full volume instead of falling
  // silent as the current music.
  onServer([&] { controller(server())->fadeOutMusic(3.0f); });
  frames(3);
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_BOSS_FIGHT); });
  frames(3);
  EXPECT_EQ(boss, audio.pCurrentMusic);
  EXPECT_TRUE(isPlaying(boss));
  // Playing is not proof enough: a slide left over from the fade would still carry the restarted
  // music down to silence.
  EXPECT_FALSE(mixer().channelIsSliding(boss->pStream, platform::AUDIO_ATTRIB_VOL));
  // Starts at zero so that a read that fails cannot pass for full volume.
  float volume = 0.0f;
  mixer().channelGetAttribute(boss->pStream, platform::AUDIO_ATTRIB_VOL, volume);
  EXPECT_EQ(1.0f, volume);

  // Unlike the fade, this stops the stream outright: after three frames it no longer plays.
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_NONE); });
  frames(3);
  EXPECT_EQ(nullptr, audio.pCurrentMusic);
  EXPECT_FALSE(isPlaying(boss));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ControllerCommands, AClientThatJoinsDuringAGameHearsTheMusicThatPlays) {
  // Given before anyone has joined, so the client cannot receive the call itself and has to start
  // the music from the number that comes with the world.
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_GAME2); });
  EXPECT_EQ(nullptr, engine->pXafAudio->pCurrentMusic) << "the server's world plays nothing";
  Client& ann = join(u"Ann");
  EXPECT_EQ(GameControllerInterface::MUSIC_GAME2, controller(ann)->music);
  EXPECT_EQ(musicOf(u"musicGame2"), engine->pXafAudio->pCurrentMusic);
  EXPECT_TRUE(isPlaying(musicOf(u"musicGame2")));
}

TEST_F(ControllerCommands, WithTheOptionOffOrOnTheSecondLocalRoleOnlyTheMusicNumberChanges) {
  Client& ann = join(u"Ann");
  XafAudio& audio = *engine->pXafAudio;
  // The whole process shares this option. It has to stay off until the frames have run, because
  // the client acts on the call only when it arrives.
  global->gameConfiguration->bInGameMusic = false;
  onServer([&] { controller(server())->setMusic(GameControllerInterface::MUSIC_WIN); });
  frames(3);
  global->gameConfiguration->bInGameMusic = true;
  EXPECT_EQ(GameControllerInterface::MUSIC_WIN, controller(ann)->music);
  EXPECT_EQ(nullptr, audio.pCurrentMusic);

  // Calling the local body in Ann's role leaves the server's number at MUSIC_WIN, so the two
  // worlds differ from here on and are not compared at the end.
  ann.bSecondClient = true;
  asRole(ann, [&] { controller(ann)->local_setMusic(GameControllerInterface::MUSIC_THEME); });
  EXPECT_EQ(GameControllerInterface::MUSIC_THEME, controller(ann)->music);
  EXPECT_EQ(nullptr, audio.pCurrentMusic);
  ann.bSecondClient = false;
  // The controller already holds this number from the call before, yet the music starts: an
  // unchanged number alone must not count as already playing.
  asRole(ann, [&] { controller(ann)->local_setMusic(GameControllerInterface::MUSIC_THEME); });
  EXPECT_EQ(musicOf(u"musicTheme"), audio.pCurrentMusic);
}

TEST_F(ControllerCommands, TheMusicNumbersNameTheirStreams) {
  const char16_t* names[] = {u"musicGame1", u"musicGame2", u"musicGame3", u"musicBossFight",
                             u"musicYolk",  u"musicWin",   u"musicTheme"};
  // Zero is a valid number that stands for no music and gives null; the fatal error begins just
  // outside 0 to 7.
  EXPECT_EQ(nullptr, GameController::musicEnum2SoundStream(0));
  for (std::int32_t music = 1; music <= 7; ++music)
    EXPECT_EQ(musicOf(names[music - 1]), GameController::musicEnum2SoundStream(music)) << music;
  for (std::int32_t music : {-1, 8})
    EXPECT_NE(std::string::npos,
              fatalText([&] { GameController::musicEnum2SoundStream(music); }).find("Should not be here."));
}

TEST_F(ControllerCommands, TheWaveCallSetsPlanetAndPlaceAndClearsTheEnemies) {
  Client& ann = join(u"Ann");
  struct Case {
    std::int32_t wave;
    std::int32_t planet;
    std::int32_t waveInPlanet;
  };
  // Ten waves make a planet: planet is (wave - 1) / 10 + 1 and the place is (wave - 1) % 10. Wave
  // 15 gives 14 / 10 + 1 = 2 and 14 % 10 = 4; wave 120 gives 12 and 9. Wave 0 is a case of its
  // own, with all three at zero.
  const Case cases[] = {{15, 2, 4}, {0, 0, 0}, {11, 2, 0}, {1, 1, 0}, {10, 1, 9}, {120, 12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    // A new enemy for each case, so that the empty layer afterwards is the work of this call and
    // not of the previous one.
    buildEnemy(1);
    // The expected line is read from the front, so nothing older may stand before it.
    console.clear();
    onServer([&] { controller(server())->setWave(c.wave); });
    frames(3);
    for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
      GameController* gc = controller(*role);
      EXPECT_EQ(c.wave, gc->wave);
      EXPECT_EQ(c.planet, gc->planet);
      EXPECT_EQ(c.waveInPlanet, gc->waveInPlanet);
      EXPECT_EQ(nullptr, gc->enemyLayer->firstChild);
    }
    EXPECT_EQ(formatString(u"S       GameController::local_setWave |   wave=%d, planet=%d, waveInPlanet=%d", c.wave,
                           c.planet, c.waveInPlanet),
              console.front());
  }
  EXPECT_TRUE(worldsIdentical());

  // Past the plan the walk would leave the planet table: refused, by the sender and the body.
  const std::int32_t enemy = buildEnemy(1);
  // Two separate guards: 121 is refused before it is sent, while -1 goes straight to the body on
  // the client. The wave stays at 120 from the last case, and the enemy survives because the
  // refusal comes before the clearing.
  onServer([&] { controller(server())->setWave(121); });
  asRole(ann, [&] { controller(ann)->local_setWave(-1); });
  frames(3);
  EXPECT_EQ(120, controller(server())->wave);
  EXPECT_EQ(120, controller(ann)->wave);
  EXPECT_NE(nullptr, ann.findObjectOrNull(enemy));
}

TEST_F(ControllerCommands, AShakeRollsBothCamerasOfEachClientAndANewOneReplacesIt) {
  Client& ann = join(u"Ann");
  onServer([&] { controller(server())->shakeScreen(0.25f, 1.5f); });
  frames(20);
  auto cameras = [&](NetRole& role) {
    GameController* gc = controller(role);
    return std::vector<BlenderCamera*>{gc->starfield->getBlenderCamera(), gc->worldContext->getBlenderCamera()};
  };
  // Outlives the loop on purpose: the time reached after 20 frames is what the second shake is
  // later measured against.
  double elapsed = 0.0;
  for (BlenderCamera* camera : cameras(ann)) {
    EXPECT_EQ(0.25, camera->shakeAmplitude);
    EXPECT_EQ(1.5, camera->shakeDuration);
    elapsed = camera->shakeElapsed;
    ASSERT_GT(elapsed, 0.0);
    EXPECT_LT(elapsed, 1.5);
    // The swing shrinks in a straight line until the duration is over. At the start it is 1 * 1.5
    // * 0.25 = 0.375, at 0.75 seconds at most 0.1875, and at 1.5 seconds zero.
    EXPECT_FLOAT_EQ(static_cast<float>(std::cos(32.0 * elapsed) * (1.5 - elapsed) * 0.25), camera->roll);
  }
  for (BlenderCamera* camera : cameras(server())) {
    EXPECT_EQ(0.0, camera->shakeDuration) << "the server's world does not shake";
    EXPECT_EQ(0.0f, camera->roll);
  }
  onServer([&] { controller(server())->shakeScreen(0.5f, 1.0f); });
  frames(3);
  for (BlenderCamera* camera : cameras(ann)) {
    EXPECT_EQ(0.5, camera->shakeAmplitude);
    EXPECT_EQ(1.0, camera->shakeDuration);
    EXPECT_LT(camera->shakeElapsed, elapsed) << "started over";
  }
  // Long enough to outlast the one-second shake, after which the roll must be exactly zero and not
  // merely small.
  frames(90);
  for (BlenderCamera* camera : cameras(ann)) EXPECT_EQ(0.0f, camera->roll) << "died away";
}

TEST_F(ControllerCommands, AWarningRingStandsOnWholeUnitsInTheClientsOwnBackLayer) {
  Client& ann = join(u"Ann");
  onServer([&] {
    controller(server())->showWarningStrip(Vector3f(10.7f, -20.9f, 3.0f), 60.0f, true);
    controller(server())->showWarningStrip(Vector3f(-0.5f, 99.9f, 0.0f), 320.0f, false);
  });
  frames(3);
  // The record covers every machine, so a ring made on the server too would raise the count above
  // two.
  ASSERT_EQ(2u, effects.warningStrips.size()) << "made on the client only";
  // Coordinates are cut towards zero, not rounded down: 10.7 becomes 10, -20.9 becomes -20 where a
  // floor would give -21, and -0.5 becomes 0. The height 3 is dropped.
  const struct {
    Vector3f position;
    float radius;
    bool bSafe;
  } expected[] = {{{10.0f, -20.0f, 0.0f}, 60.0f, true}, {{0.0f, 99.0f, 0.0f}, 320.0f, false}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& made = effects.warningStrips[i];
    EXPECT_EQ(&ann, made.role);
    EXPECT_EQ(expected[i].position, made.position);
    EXPECT_EQ(expected[i].radius, made.radius);
    EXPECT_EQ(expected[i].bSafe, made.bFlag);
    EXPECT_EQ(controller(ann)->backEffectLayer, made.object->getParentObject());
    // An object outside the UID registry does not count as part of the replicated world, so the
    // rings can exist on the client alone and the worlds still compare as identical.
    EXPECT_LE(made.object->objectUID, 0) << "not registered";
  }
  EXPECT_TRUE(worldsIdentical());
}

// The same bad value has two outcomes. Passed by this program's own code it is a fatal error; read
// from the network it is dropped and counted, and the connection carries on.
TEST_F(ControllerCommands, APeersBadValuesAreDroppedAndTheProgramsOwnAreFatal) {
  Client& ann = join(u"Ann");
  GameController* gc = controller(server());
  struct Own {
    const char* what;
    std::function<void()> call;
    const char* error;
  };
  const Own own[] = {
      {"messenger 4", [&] { gc->setMessage(4, 0, 1.0, u"x"); }, "Unknown messenger."},
      {"player messenger 0", [&] { gc->setPlayerMessage(0, 0, 0, 1.0, u"x"); }, "Unknown messenger."},
      {"music 8", [&] { gc->setMusic(8); }, "Should not be here."},
  };
  for (const Own& c : own) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(std::string::npos, fatalText([&] { onServer(c.call); }).find(c.error));
  }
  // Calling the body directly also counts as the program's own call, even on a client. Note that
  // it takes the text before the seconds, the reverse of setMessage.
  EXPECT_NE(std::string::npos, fatalText([&] {
                                 asRole(ann, [&] { controller(ann)->local_setMessage(4, 0, u"x", 1.0); });
                               }).find("Unknown messenger."));

  struct Peer {
    const char* what;
    std::function<void()> queue;
  };
  // These queue the RPC objects directly, because the controller's own methods would stop at the
  // bad value before sending it. THEROLE is the server here, since the loop runs them through
  // asRole.
  const Peer peers[] = {
      {"messenger 4",
       [&] {
         SetMessageRpc rpc(gc, 4, 0, u"x", 1.0f);
         THEROLE->queueRPC(rpc);
       }},
      {"messenger 0",
       [&] {
         SetPlayerMessageRpc rpc(gc, static_cast<std::int32_t>(ann.hostUID), 0, 0, u"x", 1.0f);
         THEROLE->queueRPC(rpc);
       }},
      {"music 8",
       [&] {
         SetMusicRpc rpc(gc, 8);
         THEROLE->queueRPC(rpc);
       }},
      {"music -1",
       [&] {
         SetMusicRpc rpc(gc, -1);
         THEROLE->queueRPC(rpc);
       }},
      {"wave 121",
       [&] {
         SetWaveRpc rpc(gc, 121);
         THEROLE->queueRPC(rpc);
       }},
      {"a message longer than 256",
       [&] {
         // One character over the limit of 256; messenger and index are valid, so the length alone
         // causes the drop.
         SetMessageRpc rpc(gc, 1, 0, UString(257, u'x'), 1.0f);
         THEROLE->queueRPC(rpc);
       }},
  };
  for (const Peer& c : peers) {
    SCOPED_TRACE(c.what);
    effects.messengerTexts.clear();
    // Taken anew for each case, so that each bad packet must add exactly one.
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), c.queue);
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_TRUE(effects.messengerTexts.empty());
    // No valid music or wave was ever sent in this test, so both still hold zero unless a refused
    // body ran after all.
    EXPECT_EQ(0, controller(ann)->music);
    EXPECT_EQ(0, controller(ann)->wave);
  }

  // A call that reaches a controller whose children were never built.
  HudContext* kept = hud(ann);
  // The message sent next is valid in itself; the missing HUD is what makes the client count it as
  // malformed. The pointer is put back before anything is asserted, as the last part needs it.
  controller(ann)->hud = nullptr;
  const std::int32_t before = ann.malformedPackets;
  onServer([&] { gc->setMessage(1, 0, 1.0, u"x"); });
  frames(3);
  controller(ann)->hud = kept;
  EXPECT_EQ(before + 1, ann.malformedPackets);

  // The session goes on.
  onServer([&] { gc->setMessage(1, 0, 1.0, u"still here"); });
  frames(3);
  // Must stop on an empty list, because back() on one is undefined.
  ASSERT_FALSE(shownOn(ann).empty());
  EXPECT_EQ(u"still here", shownOn(ann).back().text);
}

}  // namespace
