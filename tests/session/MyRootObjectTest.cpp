// The session root's look-ups, system messages and overlays on a server and its clients.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/ContextOverlay.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/ScreenTransition.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// An in-game overlay that notes its activation and how often it ticked.
class NotingOverlay : public ContextOverlay {
  XAF_DECLARE_CLASS(NotingOverlay)

 public:
  // Only a call with bFirst set counts, so a later re-activation of the same overlay would leave
  // the number at 1.
  void onActivate(bool bFirst) override { activations += bFirst ? 1 : 0; }
  void onDeactivate(bool bFinal) override { finalDeactivations += bFinal ? 1 : 0; }
  // Overlays close by deletion: the count outlives them.
  static inline int finalDeactivations = 0;
  void tickContents(double, double) override { ticks += 1; }
  int activations = 0;
  int ticks = 0;
};
// The server registers just its own copy of the overlay; the tests then find one on each client,
// which takes a class that replication can create there.
XAF_REGISTER_REPLICATED_GAME_CLASS(NotingOverlay, ContextOverlay, 0x7e575003)

class MyRootObjectTest : public SessionHarness {
 protected:
  // Registers the overlay before the root refers to it, all within one server call. The result is
  // the server's copy: the clients' copies need some frames to appear, and the pointer must not be
  // used once a close has deleted the overlay.
  NotingOverlay* openOverlay() {
    NotingOverlay* overlay = nullptr;
    onServer([&] {
      overlay = new NotingOverlay;
      server().registerObject(overlay, 0);
      root(server())->setContextOverlay(overlay);
    });
    return overlay;
  }
  // The cast is unchecked, so this holds only while the open overlay is a NotingOverlay; with none
  // open the result is null.
  NotingOverlay* overlayOf(NetRole& role) { return static_cast<NotingOverlay*>(root(role)->contextOverlay); }
};

TEST_F(MyRootObjectTest, AnOpenOverlayStopsTheControllerOnEveryMachineButNotThePlayers) {
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  ScreenTransition& transition = *global->contextManager->transitionOverlay;
  // A target of 1 gives the opening overlay something to reset; it is set again below before the
  // close.
  transition.target = 1.0f;
  NotingOverlay* serverOverlay = openOverlay();
  frames(6);
  EXPECT_EQ(0.0f, transition.target) << "a running screen transition fades";
  for (Client* each : {&ann, &ben}) {
    ASSERT_NE(nullptr, overlayOf(*each));
    EXPECT_EQ(1, overlayOf(*each)->activations);
  }
  EXPECT_EQ(0, serverOverlay->activations) << "the server's copy is never shown";
  // Both times are read with the overlay already open, so the exact comparison after 30 frames
  // shows that the controllers did not tick at all.
  const double serverTime = controller(server())->timeInState;
  const double clientTime = controller(ann)->timeInState;
  const int clientTicks = overlayOf(ann)->ticks;
  onServer([&] { player(server(), 0)->addScore(10); });
  frames(30);
  EXPECT_EQ(serverTime, controller(server())->timeInState);
  EXPECT_EQ(clientTime, controller(ann)->timeInState);
  EXPECT_EQ(10, player(ann, 0)->score) << "the players' calls still arrive";
  EXPECT_GT(overlayOf(ann)->ticks, clientTicks);
  EXPECT_EQ(0, serverOverlay->ticks);
  EXPECT_TRUE(worldsIdentical());

  // A request naming another overlay is ignored; the open one's own request closes it everywhere.
  const std::int32_t uid = serverOverlay->objectUID;
  // Adding 1000 to the uid makes the request name something other than the open overlay, so the
  // server must keep its own open.
  asRole(ann, [&] { root(ann)->requestCloseContextOverlay(uid + 1000); });
  frames(6);
  EXPECT_NE(nullptr, root(server())->contextOverlay);
  // The counter is static and may hold closes from earlier tests, so it starts again from 0 just
  // before the close that counts.
  NotingOverlay::finalDeactivations = 0;
  transition.target = 1.0f;
  asRole(ann, [&] { root(ann)->requestCloseContextOverlay(uid); });
  frames(6);
  EXPECT_EQ(0.0f, transition.target);
  EXPECT_EQ(2, NotingOverlay::finalDeactivations) << "deactivated on the two clients";
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann), static_cast<NetRole*>(&ben)}) {
    EXPECT_EQ(nullptr, root(*role)->contextOverlay);
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
  }
  EXPECT_FALSE(player(server(), 0)->bControlsConsumed) << "set by the close, spent by the record's next tick";
  EXPECT_FALSE(player(ann, 0)->bControlsConsumed) << "only the server consumes the controls";
  frames(6);
  EXPECT_GT(controller(ann)->timeInState, clientTime) << "the game goes on";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(MyRootObjectTest, LookUpsKeepToTheirSide) {
  Client& ann = join(u"Ann");
  join(u"Ben");
  // fatalText gives back the message of the failed check, and the search is for the condition's
  // own wording: rephrasing such a check in the session root breaks this test.
  EXPECT_NE(std::string::npos, fatalText([&] {
                                 asRole(server(), [&] { root(server())->findLocalPlayerInfo(); });
                               }).find("THEROLE->isClient()"));
  EXPECT_NE(std::string::npos, fatalText([&] {
                                 asRole(ann, [&] { root(ann)->findSoloPlayerInfo(); });
                               }).find("THEROLE->gameType == NetRole::GAME_LOCAL"));
  EXPECT_NE(std::string::npos, fatalText([&] {
                                 asRole(server(), [&] { root(server())->local_addSystemMessage(u"x", false); });
                               }).find("THEROLE->isClient()"));

  // Drawn with the machine's own generator: allowed on one side, fatal in shared code.
  std::set<PlayerRecord*> drawn;
  // With even draws among two players, 40 of them miss one player with a chance of about 2 in 10
  // to the 12th, so the set can be compared exactly.
  onServer([&] {
    for (int i = 0; i < 40; ++i) drawn.insert(root(server())->findRandomPlayerInfo_local());
  });
  EXPECT_EQ((std::set<PlayerRecord*>{player(server(), 0), player(server(), 1)}), drawn);
  std::string sharedFatal;
  shared([&](NetRole& role) {
    if (role.isServerRole()) sharedFatal = fatalText([&] { root(role)->findRandomPlayerInfo_local(); });
  });
  EXPECT_NE(std::string::npos, sharedFatal.find("!(THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient)"));
  frames(6);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(MyRootObjectTest, ASoloGameFindsItsOnePlayerAndAnEmptyListHasNoRandomOne) {
  options.gameType = NetRole::GAME_LOCAL;
  restartSession();
  // A non-null start value proves that the look-up itself returned null; the pointer is compared
  // but never followed.
  PlayerRecord* none = reinterpret_cast<PlayerRecord*>(1);
  onServer([&] { none = root(server())->findRandomPlayerInfo_local(); });
  EXPECT_EQ(nullptr, none);
  Client& solo = join(u"Solo");
  PlayerInfo* found = nullptr;
  asRole(solo, [&] { found = root(solo)->findSoloPlayerInfo(); });
  EXPECT_EQ(player(solo, 0), found);
  EXPECT_EQ(found, root(solo)->findPlayerInfoByHostID(static_cast<std::int32_t>(solo.hostUID)));
  EXPECT_EQ(nullptr, root(solo)->findPlayerInfoByHostID(static_cast<std::int32_t>(solo.hostUID) + 1));
}

}  // namespace

namespace {

TEST_F(MyRootObjectTest, AnOpenChatEntryTicksWithTheRootAndGoesOnceFinished) {
  Client& ann = join(u"Ann");
  auto* entry = new NotingOverlay;
  // The entry is set on Ann's root alone and not registered, so it has no copy elsewhere. It ticks
  // once per frame, and must not be read after the frame that follows bFinished.
  root(ann)->chatEntry = entry;
  frames(3);
  EXPECT_EQ(3, entry->ticks);
  entry->bFinished = true;
  frames(1);
  EXPECT_EQ(nullptr, root(ann)->chatEntry);
  EXPECT_TRUE(worldsIdentical()) << "the entry is no part of the world";
}

}  // namespace
