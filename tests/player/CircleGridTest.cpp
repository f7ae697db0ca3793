// The shots' grid over a list of circles against the plain walk of the whole list: for many random
// layouts (circles on one another, on the cells' borders, touching the point, huge or not finite,
// disabled, deleted, dead) and lists that change between tests as a frame changes them, the grid
// gives every hit the walk gives, in the walk's order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/ObjectRefNode.h"
#include "player/Bullet.h"
#include "player/CircleGrid.h"
#include "player/CollisionCircle.h"

namespace {

class CircleGridTest : public testing::Test {
 protected:
  ~CircleGridTest() override {
    list.destroyChildren();
    for (CollisionCircle* circle : circles) delete circle;
  }

  // A circle placed as its owner's move places it, listed at the end.
  CollisionCircle* add(float x, float y, float radius) {
    auto* circle = new CollisionCircle;
    circles.push_back(circle);
    place(*circle, x, y, radius);
    list.addChild(new ObjectRefNode(circle));
    return circle;
  }
  static void place(CollisionCircle& circle, float x, float y, float radius) {
    circle.radius = radius;
    circle.position = Vector3f(x, y, 0.0f);
    circle.updatePosition();
  }

  // A coordinate: often on a coarse lattice (the same spot again, a cell's border), else anywhere.
  float coordinate() {
    switch (random() % 4) {
      case 0:
        return static_cast<float>(static_cast<int>(random() % 21) - 10) * 16.0f;
      case 1:
        return static_cast<float>(static_cast<int>(random() % 9) - 4) * 40.0f;
      default:
        return std::uniform_real_distribution<float>(-400.0f, 400.0f)(random);
    }
  }
  float radius() {
    static constexpr float RADII[] = {0.0f, 4.0f, 8.0f, 16.0f, 0.5f, 24.0f, -6.0f, 2e6f, 1e30f};
    const std::size_t pick = random() % 40;
    return pick < std::size(RADII) ? RADII[pick] : std::uniform_real_distribution<float>(1.0f, 30.0f)(random);
  }
  void addRandom() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t odd = random() % 60;
    add(odd == 0 ? nan : coordinate(), odd == 1 ? std::numeric_limits<float>::infinity() : coordinate(), radius());
  }
  CollisionCircle* circleOf(BasicLink* link) {
    return static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target.get());
  }
  BasicLink* randomNode() {
    const int count = list.countChildren();
    if (count == 0) return nullptr;
    BasicLink* link = list.firstChild;
    for (int i = static_cast<int>(random() % count); i > 0; --i) link = link->next;
    return link;
  }

  // What a frame may do to the list between two shots: a circle moves or grows, an enemy comes,
  // dies, is pruned, switches a circle off.
  void change() {
    BasicLink* link = randomNode();
    switch (random() % 7) {
      case 0:
        addRandom();
        break;
      case 1:
        if (CollisionCircle* circle = link ? circleOf(link) : nullptr)
          place(*circle, coordinate(), coordinate(), radius());
        break;
      case 2:
        if (link) link->bDeleted = true;
        break;
      case 3:
        if (link) static_cast<ObjectRefNode*>(link)->destroy();
        break;
      case 4:
        if (CollisionCircle* circle = link ? circleOf(link) : nullptr) {
          std::erase(circles, circle);
          delete circle;
        }
        break;
      case 5:
        if (CollisionCircle* circle = link ? circleOf(link) : nullptr) circle->bEnabled = !circle->bEnabled;
        break;
      default:
        if (CollisionCircle* circle = link ? circleOf(link) : nullptr)
          place(*circle, circle->position.x + 0.25f, circle->position.y, circle->radius);
        break;
    }
  }

  // Every circle the point hits, in the order each way meets them.
  std::vector<CollisionCircle*> walkHits(const Vector3f& point, float r) {
    std::vector<CollisionCircle*> hits;
    Bullet::findTarget(list, [&](const CollisionCircle& c) {
      if (c.overlapsPoint(point, r)) hits.push_back(const_cast<CollisionCircle*>(&c));
      return false;
    });
    return hits;
  }
  std::vector<CollisionCircle*> gridHits(const Vector3f& point, float r) {
    std::vector<CollisionCircle*> hits;
    grid.firstNear(list, point, r, [&](ObjectRefNode& node) {
      if (CollisionCircle* c =
              Bullet::acceptTarget(node, [&](const CollisionCircle& c) { return c.overlapsPoint(point, r); }))
        hits.push_back(c);
      return false;
    });
    return hits;
  }
  CollisionCircle* gridFirst(const Vector3f& point, float r) {
    CollisionCircle* found = nullptr;
    grid.firstNear(list, point, r, [&](ObjectRefNode& node) {
      found = Bullet::acceptTarget(node, [&](const CollisionCircle& c) { return c.overlapsPoint(point, r); });
      return found != nullptr;
    });
    return found;
  }

  // A test point: anywhere, on a circle's centre, or just inside, on or outside its rim.
  Vector3f pointNear(float& r) {
    static constexpr float REACHES[] = {0.0f, 3.0f, 5.0f, 12.0f};
    r = REACHES[random() % std::size(REACHES)];
    BasicLink* link = randomNode();
    CollisionCircle* circle = link && random() % 3 != 0 ? circleOf(link) : nullptr;
    if (!circle || !std::isfinite(circle->radius)) return Vector3f(coordinate(), coordinate(), 0.0f);
    const float rim = circle->radius + r;
    const float offsets[] = {0.0f, rim, std::nextafter(rim, 0.0f), std::nextafter(rim, 1e9f), rim * 0.6f};
    const float along = offsets[random() % std::size(offsets)];
    return random() % 2 ? Vector3f(circle->position.x + along, circle->position.y, 0.0f)
                        : Vector3f(circle->position.x - along * 0.6f, circle->position.y + along * 0.8f, 0.0f);
  }

  std::mt19937 random{20261217};
  XafBase list;
  std::vector<CollisionCircle*> circles;
  CircleGrid grid;
};

TEST_F(CircleGridTest, GivesTheWalksHitsInItsOrderOverRandomLayoutsThatChangeBetweenShots) {
  int hits = 0, firstHits = 0;
  for (int layout = 0; layout < 60; ++layout) {
    list.destroyChildren();
    for (CollisionCircle* circle : circles) delete circle;
    circles.clear();
    const int count = static_cast<int>(random() % 150);
    for (int i = 0; i < count; ++i) addRandom();
    for (int shot = 0; shot < 200; ++shot) {
      if (random() % 4 == 0) change();
      float r = 0.0f;
      const Vector3f point = pointNear(r);
      const std::vector<CollisionCircle*> expected = walkHits(point, r);
      ASSERT_EQ(expected, gridHits(point, r)) << "layout " << layout << " shot " << shot;
      const auto overlaps = [&](const CollisionCircle& c) { return c.overlapsPoint(point, r); };
      ASSERT_EQ(Bullet::findTarget(list, overlaps), gridFirst(point, r)) << "layout " << layout << " shot " << shot;
      hits += static_cast<int>(expected.size());
      firstHits += expected.empty() ? 0 : 1;
    }
  }
  // The layouts hit often, and often more than one circle at once.
  EXPECT_GT(firstHits, 2000);
  EXPECT_GT(hits, firstHits + 1000);
}

TEST_F(CircleGridTest, TiesGoToTheFirstListedAndPointsThatAreNotFiniteWalkTheList) {
  CollisionCircle* first = add(16.0f, 16.0f, 8.0f);
  CollisionCircle* second = add(16.0f, 16.0f, 8.0f);
  add(200.0f, -48.0f, 8.0f);
  EXPECT_EQ(first, gridFirst(Vector3f(20.0f, 16.0f, 0.0f), 0.0f));
  first->bEnabled = false;
  EXPECT_EQ(second, gridFirst(Vector3f(20.0f, 16.0f, 0.0f), 0.0f)) << "the flag is read where it stands";
  EXPECT_EQ(nullptr, gridFirst(Vector3f(28.0f, 16.0f, 0.0f), 4.0f)) << "touching is no hit";
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(nullptr, gridFirst(Vector3f(nan, 16.0f, 0.0f), 0.0f));
  EXPECT_EQ(second, gridFirst(Vector3f(0.0f, 0.0f, 0.0f), inf)) << "an endless reach hits as the walk hits";
  EXPECT_EQ(walkHits(Vector3f(0.0f, 0.0f, 0.0f), inf), gridHits(Vector3f(0.0f, 0.0f, 0.0f), inf));
}

TEST_F(CircleGridTest, IsBuiltOnceWhileNothingMovesAndAgainAfterAMoveOrANewNode) {
  CollisionCircle* circle = add(0.0f, 0.0f, 8.0f);
  for (int i = 0; i < 40; ++i) add(static_cast<float>(i) * 20.0f, 100.0f, 8.0f);
  for (int i = 0; i < 10; ++i) gridFirst(Vector3f(static_cast<float>(i), 0.0f, 0.0f), 2.0f);
  EXPECT_EQ(1u, grid.builds);
  place(*circle, 300.0f, 0.0f, 8.0f);
  EXPECT_EQ(nullptr, gridFirst(Vector3f(0.0f, 0.0f, 0.0f), 2.0f)) << "the circle moved away";
  EXPECT_EQ(circle, gridFirst(Vector3f(300.0f, 0.0f, 0.0f), 2.0f));
  EXPECT_EQ(2u, grid.builds);
  CollisionCircle* late = add(0.0f, 0.0f, 8.0f);
  EXPECT_EQ(late, gridFirst(Vector3f(0.0f, 0.0f, 0.0f), 2.0f)) << "a circle listed since the last build";
  EXPECT_EQ(3u, grid.builds);
}

}  // namespace
