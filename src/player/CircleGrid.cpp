#include "player/CircleGrid.h"

#include <algorithm>
#include <cmath>

#include "player/CollisionCircle.h"

namespace {

// Radii and reaches beyond this go to every point: their squares come near a float's range, and
// no shot or enemy is that big.
constexpr double LARGEST = 1e6;
// A circle whose box covers more cells than this is listed as reaching everywhere instead.
constexpr int MOST_CELLS = 16;
// The grid's cells along either side, at most.
constexpr int MOST_SIDE = 128;

// A radius or reach widened past the rounding of the single-precision test: overlapsPoint passes
// only where the difference along either axis, as rounded, is below the rounded sum of the radii,
// which the exact values exceed by a few units in the last place at most; the absolute part covers
// the rounding of the box's edges at the coordinate's size.
double widened(double radius, double coordinate) {
  return radius * (1.0 + 0x1p-16) + std::fabs(coordinate) * 0x1p-40 + 0x1p-60;
}

}  // namespace

int CircleGrid::column(double x) const {
  const double cell = std::floor((x - left) * inverseCell);
  return cell < 0.0 ? 0 : cell >= columns ? columns - 1 : static_cast<int>(cell);
}

int CircleGrid::row(double y) const {
  const double cell = std::floor((y - bottom) * inverseCell);
  return cell < 0.0 ? 0 : cell >= rows ? rows - 1 : static_cast<int>(cell);
}

void CircleGrid::rebuild(const XafBase& list) {
  ++builds;
  bBuilt = true;
  builtList = &list;
  builtPlacements = placementStamp;
  builtNodes = ObjectRefNode::listStamp;
  builtFirst = list.firstChild;
  builtLast = list.lastChild;
  nodes.clear();
  boxes.clear();
  everywhere.clear();
  cellStart.clear();
  cellNodes.clear();
  columns = rows = 0;

  // A deleted node or one whose circle died stays so: neither is listed again.
  double extentLeft = 0.0, extentBottom = 0.0, extentRight = 0.0, extentTop = 0.0, diameters = 0.0;
  std::size_t placed = 0;
  for (BasicLink* link = list.firstChild; link; link = link->next) {
    if (link->bDeleted) continue;
    auto* node = static_cast<ObjectRefNode*>(link);
    const auto* circle = static_cast<const CollisionCircle*>(node->target.get());
    if (!circle) continue;
    const auto index = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back(node);
    const double x = circle->position.x, y = circle->position.y, radius = std::fabs(circle->radius);
    if (!std::isfinite(x) || !std::isfinite(y) || !(radius <= LARGEST)) {
      everywhere.push_back(index);
      boxes.push_back(Box{});
      continue;
    }
    const double reachX = widened(radius, x), reachY = widened(radius, y);
    const Box box{x - reachX, y - reachY, x + reachX, y + reachY};
    boxes.push_back(box);
    if (placed++ == 0) {
      extentLeft = box.left, extentBottom = box.bottom, extentRight = box.right, extentTop = box.top;
    } else {
      extentLeft = std::min(extentLeft, box.left), extentBottom = std::min(extentBottom, box.bottom);
      extentRight = std::max(extentRight, box.right), extentTop = std::max(extentTop, box.top);
    }
    diameters += 2.0 * radius;
  }
  if (placed == 0) return;

  // Cells about as wide as the circles, and about as many as the circles, within the side's limit.
  const double width = extentRight - extentLeft, height = extentTop - extentBottom;
  double cell =
      std::max(diameters / static_cast<double>(placed), std::sqrt(width * height / static_cast<double>(placed)));
  cell = std::max({cell, width / MOST_SIDE, height / MOST_SIDE, 1e-6});
  left = extentLeft;
  bottom = extentBottom;
  inverseCell = 1.0 / cell;
  columns = std::min(MOST_SIDE, static_cast<int>(width * inverseCell) + 1);
  rows = std::min(MOST_SIDE, static_cast<int>(height * inverseCell) + 1);

  // Counted, then filled in list order: each cell's nodes stay in list order.
  cellStart.assign(static_cast<std::size_t>(columns) * rows + 1, 0);
  std::vector<std::uint32_t> listed;  // where each placed node goes; reused by the fill below
  for (std::uint32_t index = 0; index < nodes.size(); ++index) {
    if (!everywhere.empty() && std::binary_search(everywhere.begin(), everywhere.end(), index)) continue;
    const Box& box = boxes[index];
    const int x0 = column(box.left), x1 = column(box.right), y0 = row(box.bottom), y1 = row(box.top);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MOST_CELLS) {
      everywhere.insert(std::upper_bound(everywhere.begin(), everywhere.end(), index), index);
      continue;
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ++cellStart[static_cast<std::size_t>(y) * columns + x + 1];
  }
  for (std::size_t i = 1; i < cellStart.size(); ++i) cellStart[i] += cellStart[i - 1];
  cellNodes.resize(cellStart.back());
  listed.assign(cellStart.begin(), cellStart.end() - 1);
  for (std::uint32_t index = 0; index < nodes.size(); ++index) {
    if (std::binary_search(everywhere.begin(), everywhere.end(), index)) continue;
    const Box& box = boxes[index];
    const int x0 = column(box.left), x1 = column(box.right), y0 = row(box.bottom), y1 = row(box.top);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cellNodes[listed[static_cast<std::size_t>(y) * columns + x]++] = index;
  }
}

bool CircleGrid::gather(const Vector3f& point, float reach) {
  candidates.clear();
  const double x = point.x, y = point.y, radius = std::fabs(static_cast<double>(reach));
  if (!std::isfinite(x) || !std::isfinite(y) || !(radius <= LARGEST)) return false;
  const double reachX = widened(radius, x), reachY = widened(radius, y);
  const Box query{x - reachX, y - reachY, x + reachX, y + reachY};
  const auto overlaps = [&query](const Box& box) {
    return box.left <= query.right && query.left <= box.right && box.bottom <= query.top && query.bottom <= box.top;
  };
  int sources = everywhere.empty() ? 0 : 1;
  if (columns > 0) {
    const int x0 = column(query.left), x1 = column(query.right), y0 = row(query.bottom), y1 = row(query.top);
    for (int cellY = y0; cellY <= y1; ++cellY)
      for (int cellX = x0; cellX <= x1; ++cellX) {
        const std::size_t cell = static_cast<std::size_t>(cellY) * columns + cellX;
        if (cellStart[cell] == cellStart[cell + 1]) continue;
        ++sources;
        for (std::uint32_t i = cellStart[cell]; i < cellStart[cell + 1]; ++i)
          if (overlaps(boxes[cellNodes[i]])) candidates.push_back(cellNodes[i]);
      }
  }
  candidates.insert(candidates.end(), everywhere.begin(), everywhere.end());
  // One source's nodes are in list order already; more are merged, each node once.
  if (sources > 1) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  }
  return true;
}
