// A Bezier path read from a peer's packet never reads out of bounds, never ends the program and
// never allocates more segments than the bytes can describe. A path that reads well can be
// evaluated anywhere, and writes back to bytes that read as a path of the same shape.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Packet.h"
#include "render/BezierPath.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(size));
  if (size > 0) std::memcpy(packet.getData(), data, size);
  packet.setReceived(static_cast<std::int32_t>(size));

  BezierPath path;
  path.addSegment(Vector3f(0, 0, 0), Vector3f(30, 0, 0));
  path.addSegment(Vector3f(100, 0, 0), Vector3f(30, 0, 0));
  path.serializeFields(packet);
  if (packet.isMalformed()) {
    // A dropped packet leaves the path as it was.
    check(path.getSegmentCount() == 1);
    return 0;
  }
  // Two knots of 8 bytes for the first segment, one for every other.
  check(path.getSegmentCount() == 0 || 8 * (path.getSegmentCount() + 1) <= static_cast<int>(size));
  if (path.getSegmentCount() > 0) {
    for (float distance : {-50.0f, 0.0f, 0.5f * path.totalLength, path.totalLength, 1e6f}) {
      Vector3f position;
      float heading = 0.0f;
      path.evaluate(position, distance, &heading);
      check(position.z == 0.0f);
    }
  }

  Packet written(PACKET_FILTER_1);
  path.serializeFields(written);
  written.rewindToRead();
  BezierPath again;
  again.serializeFields(written);
  check(!written.isMalformed() && again.getSegmentCount() == path.getSegmentCount() && again.bLoop == path.bLoop);
  return 0;
}
