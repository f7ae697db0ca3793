// The session spine across roles: the root, the player records and the controller on a server and
// its clients, joins and departures, the counters, and what a peer may not send.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ServerSideScope.h"
#include "core/TextUtils.h"
#include "render/ContextBlender.h"
#include "render/MovingTextLabel.h"
#include "render/Renderable.h"
#include "runtime/Sound.h"
#include "runtime/XafAudio.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/PlayerInfoCalls.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// Gathers one value from each role for comparison. Both helpers put the server first and then
// session->clients in their order, so index 0 is the value the others are held against.
class SessionSpine : public SessionHarness {
 protected:
  // The record with the player ID on every role, the server's first.
  std::vector<PlayerInfo*> everywhere(std::int32_t playerID) {
    // Callers dereference the results without a check, so the record must already exist on every
    // role, which takes some frames after a join.
    std::vector<PlayerInfo*> found{player(server(), playerID)};
    for (auto& each : session->clients) found.push_back(player(*each, playerID));
    return found;
  }
  // A shared random draw on every machine, server first.
  std::vector<std::uint32_t> draws() {
    std::vector<std::uint32_t> values;
    auto draw = [&](NetRole& role) {
      // The role is made current for the draw. Both execution flags are afterwards set to false,
      // not to what they were, so draws() must not be called from inside code that runs with
      // either flag set.
      NetRole::CurrentScope scope(&role);
      role.bExecutesOnServer = role.bExecutesOnClient = true;
      values.push_back(static_cast<std::uint32_t>(role.netRandom.getI(1000000)));
      role.bExecutesOnServer = role.bExecutesOnClient = false;
    };
    // Draw on copies, so the draw does not change the worlds.
    const NetRandom serverRandom = server().netRandom;
    // The role's own generator advances here and is then overwritten with the saved state. Two
    // calls of draws() with no frames between them therefore give the same values.
    draw(server());
    server().netRandom = serverRandom;
    for (auto& each : session->clients) {
      const NetRandom saved = each->netRandom;
      draw(*each);
      each->netRandom = saved;
    }
    return values;
  }
};

// Follows one session through two joins, counter changes, a departure and a third join. Each stage
// builds on the state left by the one before, so the stages can't be reordered.
TEST_F(SessionSpine, TwoClientsOneLateShareTheSessionAndItsDepartures) {
  Client& ann = join(u"Ann");
  std::vector<std::uint32_t> afterAnn = draws();
  EXPECT_EQ(afterAnn[0], afterAnn[1]) << "NetRandom agrees after the first join";
  // Lets the session run on with Ann alone, so that Ben enters a world already in progress and has
  // to be brought up to its state.
  frames(30);
  Client& ben = join(u"Ben");
  frames(6);
  std::vector<std::uint32_t> afterBen = draws();
  for (std::uint32_t value : afterBen) EXPECT_EQ(afterBen[0], value) << "NetRandom agrees after the late join";
  EXPECT_NE(afterAnn[0], afterBen[0]) << "the join reseeded";

  // The casts give the three pointers one common type, which the braced list needs. The same
  // checks then run on the server and on both clients.
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann), static_cast<NetRole*>(&ben)}) {
    SCOPED_TRACE(toUtf8(role->playerName));
    MyRootObject* sessionRoot = root(*role);
    ASSERT_NE(nullptr, sessionRoot);
    EXPECT_EQ(1, sessionRoot->objectUID);
    EXPECT_EQ(sessionRoot->firstChild, sessionRoot->playerInfoList) << "the player list ticks first";
    GameController* gc = controller(*role);
    ASSERT_NE(nullptr, gc);
    EXPECT_EQ(sessionRoot->lastChild, gc);
    EXPECT_EQ(2, sessionRoot->countPlayers());
    ASSERT_NE(nullptr, gc->worldContext);
    // The eight layers, back to front.
    std::vector<XafBase*> layers;
    // Collects every child of the world context, so the comparison below fails on a missing or
    // additional layer as well as on a wrong order.
    for (BasicLink* link = gc->worldContext->firstChild; link; link = link->next)
      layers.push_back(static_cast<XafBase*>(link));
    EXPECT_EQ((std::vector<XafBase*>{gc->pickupLayer, gc->enemyShotLayer, gc->backEffectLayer, gc->enemyLayer,
                                     gc->playerShotLayer, gc->weaponEffectLayer, gc->playerLayer, gc->effectLayer}),
              layers);
    ASSERT_NE(nullptr, player(*role, 0));
    ASSERT_NE(nullptr, player(*role, 1));
    EXPECT_EQ(u"Ann", player(*role, 0)->name);
    EXPECT_EQ(u"Ben", player(*role, 1)->name);
    EXPECT_EQ(static_cast<std::int32_t>(ann.hostUID), player(*role, 0)->hostID);
  }
  EXPECT_TRUE(worldsIdentical());
  for (Client* each : {&ann, &ben}) {
    PlayerInfo* local = nullptr;
    // The search for the local player depends on which role is current, hence asRole. It must
    // return that client's own record: ID 0 on Ann's machine and ID 1 on Ben's.
    asRole(*each, [&] { local = root(*each)->findLocalPlayerInfo(); });
    EXPECT_EQ(player(*each, each == &ann ? 0 : 1), local);
  }
  // Ann sees her own join and Ben's. Ben sees only his own, because Ann's was announced before he
  // was there.
  EXPECT_EQ((std::vector<UString>{u"Ann joined the game.", u"Ben joined the game."}), effects.messagesOf(ann));
  EXPECT_EQ((std::vector<UString>{u"Ben joined the game."}), effects.messagesOf(ben));

  // Counter changes decided on the server show everywhere: an extra life, a missile from food, out.
  onServer([&] {
    // The start values are 5 lives and a first threshold of 1000000. Reaching it adds a life and
    // 50000 points, which gives 1050000, and moves the next threshold to 2000000.
    player(server(), 0)->addScore(1000000);
    player(server(), 1)->setFood(50);
    player(server(), 1)->setLives(0);
  });
  frames(6);
  for (PlayerInfo* record : everywhere(0)) {
    EXPECT_EQ(1050000, record->score);
    EXPECT_EQ(6, record->lives);
    EXPECT_EQ(2000000, record->nextExtraLife);
  }
  for (PlayerInfo* record : everywhere(1)) {
    EXPECT_EQ(1, record->missiles);
    EXPECT_EQ(0, record->food);
    EXPECT_TRUE(record->bOut);
  }
  EXPECT_TRUE(worldsIdentical());

  // Ann leaves: her record goes everywhere; the next joiner takes ID 0 again.
  const std::int32_t annUID = player(server(), 0)->objectUID;
  leave(ann);
  frames(6);
  EXPECT_EQ(nullptr, server().findObjectOrNull(annUID));
  EXPECT_EQ(nullptr, ben.findObjectOrNull(annUID));
  EXPECT_EQ(u"Ann left the game.", effects.messagesOf(ben).back());
  EXPECT_NE(console.end(), std::find(console.begin(), console.end(),
                                     u"S       MyRootObject::server_playerDisconnected |   Player 'Ann' left."));
  Client& cid = join(u"Cid");
  frames(6);
  ASSERT_NE(nullptr, player(cid, 0));
  EXPECT_EQ(u"Cid", player(cid, 0)->name);
  EXPECT_EQ(u"Ben", player(cid, 1)->name);
  std::vector<std::uint32_t> afterCid = draws();
  for (std::uint32_t value : afterCid) EXPECT_EQ(afterCid[0], value);
  EXPECT_TRUE(worldsIdentical());
}

// Shows that worldsIdentical() can fail, on which the other tests here rely. The server's score
// becomes 77 while Ann's stays as it was, since local_setScore runs the body without sending a
// call.
TEST_F(SessionSpine, ADifferenceOnOneSideIsReportedWithTheObjectThatHasIt) {
  join(u"Ann");
  frames(6);
  ASSERT_TRUE(worldsIdentical());
  // A body run on the server only, as if its call had been skipped.
  asRole(server(), [&] { player(server(), 0)->local_setScore(77); });
  frames(6);
  // Kept as an AssertionResult, not a bool, so that its message can be searched. A false result
  // alone could come from some other mismatch.
  const testing::AssertionResult result = worldsIdentical();
  EXPECT_FALSE(result);
  EXPECT_NE(std::string::npos, std::string(result.message()).find("(_42d74159): the fields differ"))
      << result.message();
}

TEST_F(SessionSpine, TheCounterRulesOfThePlayerRecordHoldOnEveryMachine) {
  // One row of the table: the calls to make on the server, and the values that must then stand
  // both there and on Ann's machine.
  struct Case {
    const char* what;
    std::int32_t difficulty;
    std::function<void(PlayerInfo&)> serverCalls;
    std::int32_t score, lives, food, missiles, nextExtraLife;
    bool bOut;
    int extraLifeBonuses;
  };
  // In the second row 1950000 points pass the threshold at 1000000. The 50000 that come with the
  // life lift the score to exactly 2000000, which is the next threshold, so a second life and
  // another 50000 follow: 2050000 points and 7 lives. In the food rows anything from 50 up gives a
  // single missile and leaves 0, so the surplus of 120 is not carried over.
  const Case cases[] = {
      {"difficulty 1: one point over the threshold", 1,
       [](PlayerInfo& p) {
         // One point short of the first threshold at difficulty 1. The next point makes 3000000,
         // the extra life adds 50000, and the following threshold is 6000000.
         p.setScore(2999999);
         p.addScore(1);
       },
       3050000, 6, 0, 0, 6000000, false, 1},
      {"one call over two thresholds", 0, [](PlayerInfo& p) { p.addScore(1950000); }, 2050000, 7, 0, 0, 3000000, false,
       2},
      {"49 food changes nothing else", 0, [](PlayerInfo& p) { p.setFood(49); }, 0, 5, 49, 0, 1000000, false, 0},
      {"50 food make one missile", 0, [](PlayerInfo& p) { p.setFood(50); }, 0, 5, 0, 1, 1000000, false, 0},
      {"120 food make one missile too", 0, [](PlayerInfo& p) { p.setFood(120); }, 0, 5, 0, 1, 1000000, false, 0},
      {"out stays out", 2,
       [](PlayerInfo& p) {
         // Reaching 0 lives sets bOut. The two calls after it must change nothing, so lives and
         // score both stay 0.
         p.setLives(0);
         p.setLives(3);
         p.addScore(500);
       },
       0, 0, 0, 0, 10000000, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the restart, so that the new session begins with it. The restart also gives each
    // row a fresh record, without the score or missiles of the row before.
    records->difficulty = c.difficulty;
    restartSession();
    Client& ann = join(u"Ann");
    // The list belongs to the harness and outlives the restart, so it is emptied to count only
    // what this row's calls show.
    effects.popups.clear();
    onServer([&] { c.serverCalls(*player(server(), 0)); });
    frames(6);
    for (PlayerInfo* p : {player(server(), 0), player(ann, 0)}) {
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(c.score, p->score);
      EXPECT_EQ(c.lives, p->lives);
      EXPECT_EQ(c.food, p->food);
      EXPECT_EQ(c.missiles, p->missiles);
      EXPECT_EQ(c.nextExtraLife, p->nextExtraLife);
      EXPECT_EQ(c.bOut, p->bOut);
    }
    int extraLives = 0;
    // The list takes notices from every role. A count equal to the number of bonuses therefore
    // means that the server did not show them a second time.
    for (const auto& popup : effects.popups) extraLives += popup.name == u"Extra life!" ? 1 : 0;
    EXPECT_EQ(c.extraLifeBonuses, extraLives) << "the notices are shown on Ann's machine only";
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(SessionSpine, BonusesAddPointsEverywhereAndShowOnlyOnTheOwnersMachine) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  effects.popups.clear();
  // Only the increase is checked, so beeps from before the bonuses do not matter.
  const int beepsBefore = voicesOf(u"bonusBeep");
  // The order of these calls is the order of the table below, which is matched to the notices by
  // index.
  onServer([&] {
    player(server(), 0)->giveBonus(PlayerRecord::BONUS_EARLY_BIRD, 0);
    player(server(), 0)->giveBonus(PlayerRecord::BONUS_CAREER_MEDALS, 3);
    player(server(), 0)->giveBonus(PlayerRecord::BONUS_WEAPON_SWITCH, 2);
    player(server(), 1)->giveBonus(PlayerRecord::BONUS_MULTIKILL, 1234);
  });
  frames(6);
  struct Expected {
    std::int32_t playerID;
    std::uint32_t colour;
    const char16_t* name;
    const char16_t* line;
  };
  // The career medals text is split into two literals because a hex escape takes in every hex
  // digit after it: written together, \x0c and 3 would be read as one character. The first two
  // bonuses carry no points, weapon 2 gives 3000, and the multi-kill value counts a hundredfold:
  // 1234 gives 123400.
  const Expected expected[] = {
      {0, 0x8000ffffu, u"Early bird", u""},
      {0, 0xc00000ffu, u"Career medals awarded",
       u"(\x0c"
       u"3)"},
      {0, 0x80ff8000u, u"Laser", u"3,000"},
      {1, 0x80ff00ffu, u"Multi-kill", u"123,400"},
  };
  // An assertion, because the loop indexes the notices by the table's size.
  ASSERT_EQ(std::size(expected), effects.popups.size());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const auto& popup = effects.popups[i];
    EXPECT_EQ(expected[i].playerID == 0 ? static_cast<NetRole*>(&ann) : static_cast<NetRole*>(&ben), popup.role);
    EXPECT_EQ(expected[i].playerID, popup.playerID);
    EXPECT_EQ(expected[i].colour, popup.colour);
    EXPECT_EQ(expected[i].name, popup.name);
    EXPECT_EQ(expected[i].line, popup.line);
  }
  EXPECT_EQ(beepsBefore + 4, voicesOf(u"bonusBeep")) << "one beep per notice, on the owner's machine";
  // Each notice waits in its owner's HUD, on the side of that player's panels.
  const std::pair<NetRole*, int> notices[] = {{&server(), 0}, {&ann, 3}, {&ben, 1}};
  for (const auto& [role, count] : notices)
    EXPECT_EQ(count, dynamic_cast<HudContext*>(controller(*role)->hud)->bonusPopups.countChildren());
  for (const auto& popup : effects.popups) EXPECT_EQ(-1, popup.side);
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann), static_cast<NetRole*>(&ben)}) {
    EXPECT_EQ(3000, player(*role, 0)->score);
    EXPECT_EQ(123400, player(*role, 1)->score);
    // The wave's score is the sum over both players, 3000 + 123400, and is kept on every role.
    EXPECT_EQ(126400, controller(*role)->waveStats.score);
  }
  EXPECT_TRUE(worldsIdentical());
}

// Sets two treatments of the same bad values side by side. A server that makes such a call itself
// stops with a fatal error, while a client that receives one drops it, adds one to
// malformedPackets and plays on.
TEST_F(SessionSpine, OwnBadValuesAreFatalAndAPeersAreDroppedAndCounted) {
  Client& ann = join(u"Ann");
  EXPECT_NE(std::string::npos,
            fatalText([&] { onServer([&] { player(server(), 0)->giveBonus(12, 0); }); }).find("Unknown bonus"));
  EXPECT_NE(std::string::npos, fatalText([] { PlayerRecord::playerID2color(4); }).find("playerID < 4"));
  EXPECT_EQ(0xff40ff80u, PlayerRecord::playerID2color(2).argb);
  frames(6);  // the call queued before the fatal error reaches Ann and is dropped there

  // Each entry builds a call by hand and only queues it. Going through giveBonus would also run
  // the body on the server, which is fatal there, as shown above.
  struct Case {
    const char* what;
    std::function<void(PlayerInfo*)> queue;
  };
  const Case cases[] = {
      {"bonus type 12",
       [](PlayerInfo* p) {
         PlayerGiveBonusRpc rpc(p, 12, 0);
         THEROLE->queueRPC(rpc);
       }},
      {"bonus type -1",
       [](PlayerInfo* p) {
         PlayerGiveBonusRpc rpc(p, -1, 0);
         THEROLE->queueRPC(rpc);
       }},
      {"weapon 7",
       [](PlayerInfo* p) {
         // The bonus type is valid here and only its value is out of range, so the value has to be
         // checked as well.
         PlayerGiveBonusRpc rpc(p, PlayerRecord::BONUS_WEAPON_SWITCH, 7);
         THEROLE->queueRPC(rpc);
       }},
      {"player ID 4",
       [](PlayerInfo* p) {
         // Aimed at Ann's existing record. The checks after the frames show that it keeps ID 0 and
         // its name, so the refusal comes before any field is written.
         PlayerConstructRpc rpc(p, 5, 4, u"Mallory");
         THEROLE->queueRPC(rpc);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read again for each case, as the counter keeps growing over the whole test.
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] { c.queue(player(server(), 0)); });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(0, player(ann, 0)->playerID);
    EXPECT_EQ(u"Ann", player(ann, 0)->name);
  }
  // A record's call reaching a world without a controller (a server that left it out).
  GameController* kept = root(ann)->gameController;
  root(ann)->gameController = nullptr;
  const std::int32_t before = ann.malformedPackets;
  onServer([&] { player(server(), 0)->setMissiles(3); });
  frames(3);
  root(ann)->gameController = kept;
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(0, player(ann, 0)->missiles);
  // The server did take the 3 missiles that Ann's machine dropped. Setting them back to 0 brings
  // the two worlds together again for the comparison at the end.
  onServer([&] { player(server(), 0)->setMissiles(0); });

  // The session goes on.
  onServer([&] { player(server(), 0)->addScore(5); });
  frames(6);
  EXPECT_EQ(5, player(ann, 0)->score);
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace

namespace {

TEST_F(SessionSpine, OverALossyLinkWithLatencyTheWorldsStillCompareIdentical) {
  emulate(0.04, 0.01, 0.2);
  // A client applies a tick up to the latency and a few resends after the server took its image,
  // and runs its own clock meanwhile: time-like values lag by that much; all else is exact.
  float16Tolerance = 1.0f;
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  // The calls alternate between the players and are spread over 100 frames. The food is set, not
  // added, and passes 50 from i = 17 on: 54 at i = 18 becomes a missile for player 1, so
  // conversions cross the link too.
  for (int i = 0; i < 20; ++i) {
    onServer([&] {
      player(server(), i % 2)->addScore(100 * i);
      player(server(), 1 - i % 2)->setFood(i * 3);
    });
    frames(5);
  }
  // Gives late and resent calls time to arrive before the worlds are compared.
  frames(120);
  EXPECT_TRUE(worldsIdentical());
  EXPECT_EQ(player(server(), 0)->score, player(ann, 0)->score);
  EXPECT_EQ(player(server(), 1)->food, player(ben, 1)->food);
  // Loss and delay alone must not count as malformed input.
  EXPECT_EQ(0, ann.malformedPackets);
}

class TwoOnOneComputer : public SessionHarness {
 protected:
  // googletest runs the constructor before SetUp and the test body, so the type is in place before
  // either can use it.
  TwoOnOneComputer() { options.gameType = NetRole::GAME_DOUBLE; }
};

// The flag goes with the role and not with the player: the first role has it set in both records,
// the second in neither. The worlds must still compare identical, so the comparison has to leave
// this flag out.
TEST_F(TwoOnOneComputer, TheSecondLocalPlayersRoleStartsWithoutPointerSteering) {
  Client& first = join(u"One");
  Client& second = joinSecondLocal(u"Two");
  frames(6);
  for (std::int32_t id : {0, 1}) {
    EXPECT_TRUE(player(first, id)->bPointerSteering);
    EXPECT_FALSE(player(second, id)->bPointerSteering);
  }
  EXPECT_TRUE(worldsIdentical()) << "the steering flag is each machine's own";
}

TEST_F(SessionSpine, TheControllerSilencesEverySoundWhenItGoes) {
  join(u"Ann");
  onServer([&] { player(server(), 0)->giveBonus(PlayerRecord::BONUS_CHARITY, 0); });
  frames(6);
  // Without a beep to silence, the count of 0 after the restart would prove nothing.
  ASSERT_GT(voicesOf(u"bonusBeep"), 0);
  restartSession();
  EXPECT_EQ(0, voicesOf(u"bonusBeep"));
  EXPECT_EQ(nullptr, engine->pXafAudio->pCurrentMusic);
}

// The bonus beep's file does not decode, and the beep is held as the loader holds its sounds.
class DamagedSoundSession : public SessionHarness {
 protected:
  DamagedSoundSession() { damagedSounds = {u"bonusBeep"}; }
};

// A session's start readies every sound and passes over one that does not decode: the game runs
// until that sound's first play, which ends it with the report naming the file.
TEST_F(DamagedSoundSession, ASoundThatDoesNotDecodeEndsTheGameAtItsFirstPlayNotAtItsStart) {
  Client& ann = join(u"Ann");
  frames(30);
  EXPECT_EQ(0u, soundOf(u"bonusBeep")->pSample) << "passed over as the session started";
  onServer([&] { player(server(), 0)->addScore(10); });
  frames(6);
  EXPECT_EQ(10, player(ann, 0)->score) << "the game plays on";
  // The frames belong inside fatalText. The server only gives the bonus, and the beep is first
  // played when the call reaches Ann's machine during those frames.
  const std::string fatal = fatalText([&] {
    onServer([&] { player(server(), 0)->giveBonus(PlayerRecord::BONUS_CHARITY, 0); });
    frames(6);
  });
  // The statement, the resource label and the file name are searched for separately, so the text
  // between them is left open.
  EXPECT_NE(std::string::npos, fatal.find("Error: BASS_ERROR_FILEFORM\n Statement: pSample = BASS_SampleLoad("))
      << fatal;
  EXPECT_NE(std::string::npos, fatal.find("\n Resource: ")) << fatal;
  EXPECT_NE(std::string::npos, fatal.find("bonusBeep.ogg")) << fatal;
}

}  // namespace

namespace {

class SoloSession : public SessionHarness {
 protected:
  SoloSession() { options.gameType = NetRole::GAME_LOCAL; }
  // Returns the labels in child order and skips other effects in the layer, for which the
  // dynamic_cast gives null.
  std::vector<MovingTextLabel*> labels(NetRole& role) {
    std::vector<MovingTextLabel*> found;
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      if (auto* label = dynamic_cast<MovingTextLabel*>(static_cast<XafBase*>(link))) found.push_back(label);
    return found;
  }
};

TEST_F(SoloSession, WithThePointsIndicatorUnlockedEveryScoreRisesFromTheShip) {
  records->bPointsIndicator = true;
  Client& solo = join(u"Solo");
  // A stand-in ship, made on every machine.
  shared([this](NetRole& role) {
    // Each machine builds and registers its own ship in the same steps. A ship in one world alone
    // would be a difference for the comparison at the end.
    auto* ship = new Renderable;
    role.registerObject(ship, 0);
    controller(role)->playerLayer->rpcAddChild(ship);
    ship->position = Vector3f(10.0f, -20.0f, 0.0f);
    player(role, 0)->ship.set(ship);
  });
  frames(3);
  onServer([&] {
    // Two calls but one label: adding 0 points must not show a "+0".
    player(server(), 0)->addScore(250);
    player(server(), 0)->addScore(0);
  });
  frames(3);
  std::vector<MovingTextLabel*> shown = labels(solo);
  ASSERT_EQ(1u, shown.size()) << "no label for no points";
  EXPECT_EQ(u"+250", shown[0]->text);
  EXPECT_EQ(0xff00ff00u, shown[0]->color.argb);
  EXPECT_EQ(Vector3f(0.0f, 64.0f, 0.0f), shown[0]->velocity);
  EXPECT_EQ(0.75, shown[0]->lifetime);
  // The labels exist on the client only, yet the worlds must compare identical at the end, so they
  // can't count as a difference.
  EXPECT_TRUE(labels(server()).empty()) << "the server's world shows nothing";

  records->bPointsIndicator = false;
  onServer([&] { player(server(), 0)->addScore(5); });
  frames(3);
  // The one label is still the +250 from before. The frames in between must stay within its
  // lifetime of 0.75, or the count would drop to 0.
  EXPECT_EQ(1u, labels(solo).size()) << "not without the unlock";
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
