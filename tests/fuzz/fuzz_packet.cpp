// A packet from a peer, read by any sequence of do-operations, never reads out of bounds, never
// ends the program, and never allocates more than the bytes it holds. The input is the packet;
// the operations are chosen by unsigned varints read from the packet itself, so one input drives
// both the choice and the data.

#include <cstdint>
#include <cstring>

#include "core/CoreServices.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/RoleInterface.h"

namespace {

// A few objects under UIDs 1 to 3 and two resources, as a running game has.
class World : public RoleInterface {
 public:
  World() {
    for (int i = 0; i < 3; ++i) objects[i].objectUID = i + 1;
    resources.addResource(&objects[0], u"a");
    resources.addResource(&objects[1], u"gfx/chicken.tga");
    RuntimeClassManager::getInstance()->buildClassArray();
  }
  void deleteEverywhere(XafBase*) override {}
  XafBase* findObject(std::int32_t uid) override { return findObjectOrNull(uid); }
  XafBase* findObjectOrNull(std::int32_t uid) override { return uid >= 1 && uid <= 3 ? &objects[uid - 1] : nullptr; }
  bool isServerRole() const override { return true; }
  void sendObjectCall(const ObjectCall&) override {}
  XafBase objects[3];
  ResourceManager resources;
};

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Reads one operation's value; returns false when the packet is done.
bool readOne(Packet& p, std::int32_t op) {
  std::uint8_t byte = 0;
  switch (op % 15) {
    case 0: {
      std::int32_t v;
      p.doInt(v);
      break;
    }
    case 1: {
      std::int32_t v;
      p.doUInt(v);
      check(v >= 0);
      break;
    }
    case 2: {
      float v;
      p.doFloat16(v);
      break;
    }
    case 3: {
      Vector3f v;
      p.doVector3(v);
      break;
    }
    case 4: {
      double v;
      p.doFloat(v);
      break;
    }
    case 5: {
      bool v;
      p.doBool(v);
      break;
    }
    case 6: {
      p.doBits(byte, 5);
      check(byte < 32);
      break;
    }
    case 7: {
      NetAddress a;
      p.doSockAddr(a);
      break;
    }
    case 8: {
      UString s;
      p.doUString(s, 16);
      check(s.size() <= 16);
      break;
    }
    case 9: {
      UString s;
      p.doUString(s);
      check(s.size() < Packet::BUFFERSIZE);
      break;
    }
    case 10: {
      std::uint8_t raw[7];
      p.doBytes(raw, 7);
      break;
    }
    case 11: {
      // A length from the peer: a sub-packet never holds more than what remained.
      std::int32_t n;
      p.doUInt(n);
      const std::int32_t left = p.getSize() - p.getOffset();
      auto sub = p.getSubPacket(n);
      if (sub) {
        check(n <= left && sub->getSize() == n && !sub->isWriting());
        sub->crc32(0);
        std::int32_t v;
        sub->doInt(v);
      }
      break;
    }
    case 12: {
      XafBase* object = nullptr;
      const bool bNotNull = p.doPointer2(object);
      check(bNotNull == (object != nullptr));
      break;
    }
    case 13: {
      const RuntimeClass* record = nullptr;
      p.doClassID(record);
      check(record || p.isMalformed());
      break;
    }
    case 14: {
      XafBase* resource = nullptr;
      p.doResourcePointer2(resource);
      break;
    }
  }
  check(p.getOffset() <= p.getSize());
  return !p.isMalformed() && !p.isAtEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > Packet::DEFAULT_CAPACITY) return 0;
  static World world;
  coreServices().currentRole = &world;
  coreServices().resourceManager = &world.resources;
  // Inputs of odd length read classes by their IDs.
  Packet p(PACKET_FILTER_1 | (size % 2 ? std::uint32_t(PACKET_DEBUG_LAYOUT) : 0u), static_cast<std::int32_t>(size));
  if (size > 0) std::memcpy(p.getData(), data, size);
  p.setReceived(static_cast<std::int32_t>(size));
  check(p.crc32(0) == p.crc32(0, static_cast<std::int32_t>(size)));

  bool more = size > 0;
  while (more) {
    std::int32_t op;
    p.doUInt(op);
    more = !p.isMalformed() && !p.isAtEnd() && readOne(p, op);
  }
  check(p.isMalformed() || p.isAtEnd() || size == 0);

  // A whole received packet reassembled into another stays within its capacity.
  Packet whole(PACKET_FILTER_1, 64);
  if (p.appendTo(whole)) check(p.getLength() <= 64);
  coreServices().currentRole = nullptr;
  coreServices().resourceManager = nullptr;
  return 0;
}
