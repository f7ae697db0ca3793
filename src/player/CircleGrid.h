#pragma once
// A uniform grid over the circles of one list of ObjectRefNodes (the enemies'), for the point tests
// that every shot makes each frame: a test near the point looks at the few circles of the cells the
// point reaches instead of walking the whole list. The grid is built on first use and again once a
// circle has moved or changed its radius (placementStamp, which CollisionCircle raises) or a node
// has come or gone (ObjectRefNode::listStamp), so it always answers for the circles where they are.
//
// The nodes near a point come out in list order, and every circle the point widened by the reach
// overlaps (CollisionCircle::overlapsPoint, in single precision, z included) is among them: the
// first node a caller accepts is the one a walk of the whole list would accept first, so every
// machine computes the same hits in the same order. What may change without a new stamp (a node's
// deletion mark, its target's death, a circle's enabled flag, its owner's invulnerability) is left
// for the caller to read, as the walk reads it.
//
//   grid.firstNear(list, point, r, [&](ObjectRefNode& node) { ...; return bAccepted; });

#include <cstdint>
#include <vector>

#include "core/ObjectRefNode.h"
#include "core/Vector3f.h"

class CircleGrid {
 public:
  // Calls visit on the nodes of the list whose circle the point widened by reach may overlap, in
  // list order, until it returns true; that node, or null. With a point or reach that is not finite
  // (or beyond any sensible size) every node is visited, as the plain walk does.
  template <typename Visit>
  ObjectRefNode* firstNear(const XafBase& list, const Vector3f& point, float reach, Visit&& visit) {
    if (!isCurrent(list)) rebuild(list);
    if (!gather(point, reach)) {
      for (BasicLink* link = list.firstChild; link; link = link->next)
        if (visit(*static_cast<ObjectRefNode*>(link))) return static_cast<ObjectRefNode*>(link);
      return nullptr;
    }
    for (const std::uint32_t index : candidates)
      if (visit(*nodes[index])) return nodes[index];
    return nullptr;
  }

  // How often the grid was built: a test's window on the stamps.
  std::uint64_t builds = 0;

  // Raised by every circle whose position or radius changes, on every machine.
  static inline std::uint64_t placementStamp = 0;

 private:
  // A circle's reach in the plane, in double precision: every point it may overlap lies inside.
  struct Box {
    double left, bottom, right, top;
  };

  bool isCurrent(const XafBase& list) const {
    return bBuilt && builtList == &list && builtPlacements == placementStamp &&
           builtNodes == ObjectRefNode::listStamp && builtFirst == list.firstChild && builtLast == list.lastChild;
  }
  void rebuild(const XafBase& list);
  // The candidates for the point in list order; false when the whole list must be walked.
  bool gather(const Vector3f& point, float reach);
  int column(double x) const;
  int row(double y) const;

  bool bBuilt = false;
  const XafBase* builtList = nullptr;
  std::uint64_t builtPlacements = 0;
  std::uint64_t builtNodes = 0;
  const BasicLink* builtFirst = nullptr;
  const BasicLink* builtLast = nullptr;

  std::vector<ObjectRefNode*> nodes;      // the listed circles in list order (not deleted, not dead)
  std::vector<Box> boxes;                 // each node's reach
  std::vector<std::uint32_t> everywhere;  // nodes every point may reach: too big or not finite
  std::vector<std::uint32_t> cellStart;   // columns × rows + 1 offsets into cellNodes
  std::vector<std::uint32_t> cellNodes;   // each cell's nodes in list order
  std::vector<std::uint32_t> candidates;
  double left = 0.0, bottom = 0.0, inverseCell = 1.0;
  int columns = 0, rows = 0;
};
