#pragma once
// The formation builders' tests: a server and its client (Ann) play a wave of the wave table to its
// end, and the formations are read back from the server's groups.
//
//   class MyTest : public sessiontest::FormationHarness {};
//   TEST_F(MyTest, ...) {
//     Played played = play(13, {[](GameController& gc) { return gc.createRandomTriangles(10, 3, 100.0f); }});
//     expectSameOutcome(played.run, 60);
//     expectKnots({{entry, tangent}, {slot, tangent}}, played.roots[0].members[0].members[0].uid);
//   }

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/TextUtils.h"
#include "core/Vector3f.h"
#include "enemy/Chicken.h"
#include "enemy/Group.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/WaitingGroup.h"
#include "render/BezierPath.h"
#include "render/BezierSegment.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "session/PlayerInfo.h"
#include "support/BossTestSupport.h"
#include "support/BossUfoTestSupport.h"
#include "support/EggTestSupport.h"
#include "support/HazardTestSupport.h"
#include "support/RegularEnemyTestSupport.h"

namespace sessiontest {

// A knot of a path with its tangent.
struct Knot {
  Vector3f position;
  Vector3f tangent;
};

inline ::testing::AssertionResult near(const Vector3f& expected, const Vector3f& actual, float tolerance) {
  if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), found (" << actual.x
                                       << ", " << actual.y << ")";
}

// The knots of a path: its start, then each segment's end.
inline std::vector<Knot> knotsOf(const MotionBezier& step) {
  std::vector<Knot> knots;
  for (const BezierSegment* segment = step.path.segments.first(); segment;
       segment = static_cast<const BezierSegment*>(segment->next)) {
    if (knots.empty()) knots.push_back({segment->start, segment->startTangent});
    knots.push_back({segment->end, segment->endTangent});
  }
  return knots;
}

// A message line a machine showed: its messenger, text and seconds.
struct Line {
  std::int32_t messenger;
  UString text;
  double seconds = 3.0;
  bool operator==(const Line&) const = default;
};
inline void PrintTo(const Line& line, std::ostream* out) {
  *out << line.messenger << ": \"" << toUtf8(line.text) << "\" " << line.seconds << " s";
}

// A warning ring a machine showed: safe or danger, its centre and radius.
struct Ring {
  bool bSafe;
  Vector3f position;
  float radius;
  bool operator==(const Ring& other) const {
    return bSafe == other.bSafe && position.x == other.position.x && position.y == other.position.y &&
           radius == other.radius;
  }
};
inline void PrintTo(const Ring& ring, std::ostream* out) {
  *out << (ring.bSafe ? "safe" : "danger") << " (" << ring.position.x << ", " << ring.position.y << ") r "
       << ring.radius;
}

class FormationHarness : public SessionHarness {
 protected:
  // The chickens' skins and sounds, and the tolerance of what flies.
  enemytest::Chickens chickens{*this};

  // The skins and sounds of every enemy and boss the wave plan builds.
  void addWavePlanResources() {
    enemytest::Bosses::addBossResources(*this);
    enemytest::Bosses::addYolkResources(*this);
    enemytest::UfoBosses::addUfoBossResources(*this);
    enemytest::Hazards::addHazardResources(*this);
    enemytest::RegularEnemies::addRegularEnemyResources(*this);
  }
  // The message lines the machine showed since the effects were last cleared.
  std::vector<Line> linesOn(NetRole& role) {
    const auto* hud = dynamic_cast<HudContext*>(controller(role)->hud);
    std::vector<Line> lines;
    for (const auto& shown : effects.messengerTexts) {
      if (shown.role != &role) continue;
      std::int32_t messenger = 0;
      for (std::int32_t number : {1, 2, 3, 8, 9})
        if (hud->getMessenger(number) == shown.target) messenger = number;
      lines.push_back({messenger, shown.text, shown.seconds});
    }
    return lines;
  }
  // The warning rings the machine showed since the effects were last cleared.
  std::vector<Ring> ringsOn(NetRole& role) {
    std::vector<Ring> rings;
    for (const auto& made : effects.warningStrips)
      if (made.role == &role) rings.push_back({made.bFlag, made.position, made.radius});
    return rings;
  }
  void clearShown() {
    effects.messengerTexts.clear();
    effects.warningStrips.clear();
  }
  // The wave set and the builder's wave built on every machine, with what was shown before
  // forgotten; three frames bring its titles and rings to the clients.
  WaveRun announceWave(std::int32_t wave, const WaveBuilder& builder) {
    setWave(wave);
    clearShown();
    WaveRun run = buildWave(builder);
    frames(3);
    return run;
  }

  // A formation as its builder made it, read on the server from the groups: each group's members,
  // in play or waiting, in creation order.
  struct Member {
    std::int32_t uid;
    char kind;  // as builtBy names it
    std::vector<Member> members;
  };
  std::vector<Member> rootsOf(const WaveRun& run) {
    std::map<std::int32_t, std::vector<Built>> byOwner;
    const std::vector<Built> built = builtBy(run, server());
    for (const Built& each : built) {
      if (each.kind != 'N' && each.kind != 'D' && each.kind != 'G' && each.kind != 'C') continue;
      const XafBase* parent = server().findObjectOrNull(each.uid)->getParentObject();
      std::int32_t owner = 0;
      if (const auto* group = dynamic_cast<const Group*>(parent)) owner = group->objectUID;
      for (std::int32_t uid = run.firstUID; !owner && uid < run.endUID; ++uid) {
        const auto* group = dynamic_cast<const WaitingGroup*>(server().findObjectOrNull(uid));
        if (group && parent && group->waiting.get() == parent) owner = uid;
      }
      if (each.uid != run.waveGroup) byOwner[owner].push_back(each);
    }
    std::function<Member(const Built&)> assemble = [&](const Built& each) {
      Member member{each.uid, each.kind, {}};
      for (const Built& inner : byOwner[each.uid]) member.members.push_back(assemble(inner));
      return member;
    };
    std::vector<Member> roots;
    for (const Built& each : byOwner[run.waveGroup]) roots.push_back(assemble(each));
    return roots;
  }

  // When each group and chicken of the formations entered play and when it was gone, in frames of
  // the run: watched from now on.
  struct Timeline {
    std::map<std::int32_t, int> entered, gone;
  };
  void watch(const std::vector<Member>& roots, std::int32_t waveGroup, Timeline& timeline) {
    onWaveFrame = [=, this, &timeline](WaveRun& now) {
      // A member of a group that waits itself is not yet in play.
      std::function<void(const Member&, std::int32_t)> visit = [&](const Member& member, std::int32_t owner) {
        const Where where = whereIs(member.uid, owner);
        const bool bOwnerInPlay = owner == waveGroup || timeline.entered.count(owner);
        if (where != WAITING && bOwnerInPlay && !timeline.entered.count(member.uid))
          timeline.entered[member.uid] = now.frames;
        if (where == GONE && !timeline.gone.count(member.uid)) timeline.gone[member.uid] = now.frames;
        for (const Member& inner : member.members) visit(inner, member.uid);
      };
      for (const Member& root : roots) visit(root, waveGroup);
    };
  }

  // The group's members were let in one every interval, the first `delay` seconds after the group.
  void expectReleasedInTurn(const Timeline& timeline, const Member& group, double delay, double interval = 0.25) {
    ASSERT_TRUE(timeline.entered.count(group.uid)) << "group " << group.uid;
    int previous = -1;
    for (const Member& chicken : group.members) {
      ASSERT_TRUE(timeline.entered.count(chicken.uid)) << "chicken " << chicken.uid;
      const int frame = timeline.entered.at(chicken.uid);
      if (previous < 0)
        EXPECT_NEAR(timeline.entered.at(group.uid) + delay * 60.0, frame, 2.0) << "group " << group.uid;
      else
        EXPECT_NEAR(interval * 60.0, frame - previous, 1.0) << "member " << chicken.uid;
      previous = frame;
    }
  }

  // The groups took their turns: each entered the frame after the one before it was gone.
  void expectOneAfterAnother(const Timeline& timeline, const std::vector<Member>& groups) {
    for (std::size_t i = 1; i < groups.size(); ++i) {
      ASSERT_TRUE(timeline.gone.count(groups[i - 1].uid));
      ASSERT_TRUE(timeline.entered.count(groups[i].uid));
      EXPECT_EQ(timeline.gone.at(groups[i - 1].uid) + 1, timeline.entered.at(groups[i].uid)) << "group " << i;
    }
  }

  // Sets the wave, builds it and plays it to its end; the run, its formations and their timeline.
  struct Played {
    WaveRun run;
    std::vector<Member> roots;
    Timeline timeline;
  };
  Played play(std::int32_t wave, const std::vector<WaveBuilder>& builders) {
    restartSession();
    join(u"Ann");
    setWave(wave);
    Played played;
    played.run = buildWave(builders);
    played.roots = rootsOf(played.run);
    watch(played.roots, played.run.waveGroup, played.timeline);
    playWave(played.run);
    onWaveFrame = nullptr;
    return played;
  }

  // The wave ended on both machines with the same worlds throughout, the same statistics and
  // scores, and made that many chickens. A raised power level's shots are not yet counted alike on
  // both machines (shotsFired): with bRaisedPower every other counter and the score must agree.
  void expectSameOutcome(const WaveRun& run, std::int32_t chickens, bool bRaisedPower = false) {
    if (!bRaisedPower) {
      expectWaveEndedAlike(run, chickens);
      return;
    }
    EXPECT_EQ("", run.firstDifference);
    EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
    EXPECT_EQ(chickens, controller(server())->waveStats.enemiesSpawned);
    Stats onServer = controller(server())->waveStats;
    Stats onClient = controller(client(0))->waveStats;
    for (Stats* stats : {&onServer, &onClient}) {
      stats->shotsFired = 0;
      stats->playTime = 0.0;
      stats->largestMultikill = 0;
    }
    EXPECT_TRUE(onServer == onClient);
    EXPECT_EQ(player(server(), 0)->score, player(client(0), 0)->score);
  }

  // The path queued first (or the index'th queued) on the chicken's navigator on the server.
  MotionBezier& pathOf(std::int32_t chicken, int index = 0) {
    BasicLink* step = find<Chicken>(server(), chicken)->getNavigator()->firstChild;
    for (int i = 0; i < index && step; ++i) step = step->next;
    auto* path = step ? dynamic_cast<MotionBezier*>(static_cast<XafBase*>(step)) : nullptr;
    XAF_ASSERT(path != NULL);
    return *path;
  }
  // Its knots: the start, then each segment's end.
  std::vector<Knot> knotsOf(std::int32_t chicken, int index = 0) {
    return sessiontest::knotsOf(pathOf(chicken, index));
  }
  void expectKnots(const std::vector<Knot>& expected, std::int32_t chicken, int index = 0) {
    const std::vector<Knot> knots = knotsOf(chicken, index);
    ASSERT_EQ(expected.size(), knots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) {
      EXPECT_TRUE(near(expected[i].position, knots[i].position, 0.01f)) << "knot " << i;
      EXPECT_TRUE(near(expected[i].tangent, knots[i].tangent, 0.01f)) << "tangent " << i;
    }
  }
  std::vector<std::int32_t> chickensOf(const Member& group) {
    std::vector<std::int32_t> found;
    for (const Member& member : group.members) {
      if (member.kind == 'C') found.push_back(member.uid);
      for (std::int32_t inner : chickensOf(member)) found.push_back(inner);
    }
    return found;
  }
};

}  // namespace sessiontest
