#pragma once
// Movers for the navigator tests: a game object moved by a Navigator of its own (what an enemy is
// to its navigator), built in a body on every machine, and steps set up and queued by the server.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     navtest::Navigators navigators{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t mover = navigators.buildMover();
//     navigators.queue<MotionLine>(mover, [](MotionLine& s) { s.setTarget(100.0f, false, {300.0f, 0.0f, 0.0f}); });
//     frames(60);
//   }
//
// Navigators::build makes a Navigator that no object ticks: the test ticks it itself (tickOn), with
// the frame steps it chooses.

#include <cstdint>
#include <functional>
#include <vector>

#include "enemy/Navigator.h"
#include "enemy/NavigatorHolder.h"
#include "net/NetRole.h"
#include "player/GameObject.h"
#include "session/GameController.h"
#include "support/SessionHarness.h"

namespace navtest {

// A game object placed by its navigator after every tick, and followable by other navigators.
class Mover : public GameObject, public NavigatorHolder {
 public:
  ~Mover() override {
    if (navigator) navigator->netDelete();
  }
  Navigator* getNavigator() const override { return navigator; }
  void tick(double time, double dt) override {
    GameObject::tick(time, dt);
    Navigator* own = navigator;
    if (!own) return;
    own->tick(time, dt);
    const Vector3f turn(0.0f, 0.0f, own->outAngle);
    setPlacement(nullptr, &own->outPosition, &turn, nullptr);
  }

  // Owned through a plain pointer, as an enemy owns its navigator.
  Navigator* navigator = nullptr;
};

// The navigator builders of a session harness's fixture: a navigator alone or in a mover, built
// in a body on every machine, and steps queued on it by the server.
class Navigators {
 public:
  // A client starts a committed step in its own tick after the commit arrives, as the server did in
  // the tick that sent it: the harness compares the worlds once both have ticked.
  explicit Navigators(sessiontest::SessionHarness& harness) : harness(harness) {
    harness.bCompareAfterClientTick = true;
  }

  // A navigator registered, constructed and replicated in a body on every machine, as an enemy's
  // construct body makes it.
  static Navigator* makeNavigator(NetRole& role) {
    return sessiontest::SessionHarness::makeReplicated<Navigator>(role, [](Navigator& made) { made.construct(); });
  }

  // A mover with its navigator in the controller's player layer on every machine; its UID. The
  // controller ticks its layers once a player has joined.
  std::int32_t buildMover() {
    std::int32_t uid = 0;
    harness.shared([&uid](NetRole& role) {
      auto* mover = new Mover;
      role.registerObject(mover, 0);
      mover->setOwner(GC);
      mover->navigator = makeNavigator(role);
      mover->rpcPostReplicate();
      mover->rpcPostConstruct();
      GC->playerLayer->rpcAddChild(mover);
      if (role.isServerRole()) uid = mover->objectUID;  // the clients run the body later
    });
    return uid;
  }

  // A navigator alone on every machine; its UID.
  std::int32_t build() {
    std::int32_t uid = 0;
    harness.shared([&uid](NetRole& role) {
      Navigator* navigator = makeNavigator(role);
      if (role.isServerRole()) uid = navigator->objectUID;
    });
    return uid;
  }

  // The navigator with the UID, or the navigator of the mover with the UID.
  static Navigator* of(NetRole& role, std::int32_t uid) {
    if (auto* mover = sessiontest::SessionHarness::find<Mover>(role, uid)) return mover->navigator;
    return sessiontest::SessionHarness::find<Navigator>(role, uid);
  }

  // A step of the class, registered on the server (announced to the clients), set up, replicated
  // and queued on the navigator (or the mover's), in the order the wave builders use.
  template <typename Step>
  Step* queue(std::int32_t uid, const std::function<void(Step&)>& setUp) {
    Step* step = nullptr;
    harness.onServer([&] {
      step = sessiontest::SessionHarness::makeReplicated<Step>(*THEROLE, setUp);
      of(harness.server(), uid)->rpcAddChild(step);
    });
    return step;
  }

  // One tick of the navigator with the UID on the role, with the role current.
  void tickOn(NetRole& role, std::int32_t uid, double dt) {
    harness.asRole(role, [&] { of(role, uid)->tick(role.roleTime, dt); });
  }

 private:
  sessiontest::SessionHarness& harness;
};

}  // namespace navtest
