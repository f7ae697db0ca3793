// The child list as the base serializeFields writes and reads it, and what a peer's list may not do
// to the tree.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/RoleInterface.h"
#include "core/XafBasePointer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Objects by UID, current for the test's lifetime.
class Objects : public RoleInterface {
 public:
  // Registers itself as the current role, so that UIDs read from a packet can be resolved to the
  // objects made here. Tests declare it before their local parents and copies, which makes it
  // outlive them.
  Objects() { coreServices().currentRole = this; }
  // This body runs before the members are destroyed, so the objects in owned are deleted when
  // there is no current role any more.
  ~Objects() override { coreServices().currentRole = nullptr; }
  void deleteEverywhere(XafBase* object) override { delete object; }
  // An unknown UID gives null here as well, which lets a test send one without ending in an error.
  XafBase* findObject(std::int32_t uid) override { return findObjectOrNull(uid); }
  XafBase* findObjectOrNull(std::int32_t uid) override {
    auto found = byUID.find(uid);
    return found == byUID.end() ? nullptr : found->second;
  }
  bool isServerRole() const override { return true; }
  void sendObjectCall(const ObjectCall&) override {}
  // A new object under the UID, owned here unless it is attached somewhere.
  XafBase* make(std::int32_t uid) {
    owned.push_back(std::make_unique<XafBase>());
    XafBase* object = owned.back().get();
    // The UID on the object and the key in the map must agree: writing takes it from the object,
    // reading looks it up in the map.
    object->objectUID = uid;
    byUID[uid] = object;
    return object;
  }
  std::map<std::int32_t, XafBase*> byUID;
  std::vector<std::unique_ptr<XafBase>> owned;
};

Bytes written(XafBase& object) {
  Packet packet(PACKET_FILTER_1);
  object.serializeFields(packet);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

// Reads the bytes into the object; true when the packet read well.
bool read(XafBase& object, const Bytes& bytes) {
  // Fills a packet as if it had arrived: the bytes go straight into its storage, and setReceived
  // tells it how many there are. The same serializeFields that writes in written() then reads.
  Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()));
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), packet.getData());
  packet.setReceived(static_cast<std::int32_t>(bytes.size()));
  object.serializeFields(packet);
  // Being at the end matters as much as being well formed; otherwise bytes left over after the
  // list would go unnoticed.
  return !packet.isMalformed() && packet.isAtEnd();
}

// The list a peer sends: a 1 bit, the UIDs, the terminator.
Bytes listOf(std::vector<std::uint8_t> uids) {
  // One byte per UID is right only for UIDs below 128. A larger one takes more, as 300 does below.
  Bytes bytes{1};
  bytes.insert(bytes.end(), uids.begin(), uids.end());
  bytes.push_back(0);
  return bytes;
}

std::vector<std::int32_t> childUIDs(const XafBase& object) {
  std::vector<std::int32_t> uids;
  for (const BasicLink* link = object.firstChild; link; link = link->next)
    uids.push_back(static_cast<const XafBase*>(link)->objectUID);
  return uids;
}

TEST(ChildList, ListsRegisteredChildrenOnly) {
  Objects objects;
  XafBase parent;
  EXPECT_EQ(Bytes{0}, written(parent)) << "no children: a 0 bit";
  // It gets no UID and is not taken off again, unlike the registered children, which the Objects
  // instance owns.
  auto* local = new XafBase;
  parent.addChild(local);
  EXPECT_EQ((Bytes{1, 0}), written(parent)) << "no registered child: the terminator alone";
  XafBase* a = objects.make(7);
  XafBase* b = objects.make(300);
  parent.addChild(a);
  parent.addChild(b);
  // UIDs are written seven bits at a time, lowest first, with the top bit set while more follow:
  // 300 = 2 × 128 + 44, so 44 + 0x80 = 0xAC and then 0x02. The child without a UID is still
  // attached but leaves no trace in the bytes.
  EXPECT_EQ((Bytes{1, 7, 0xAC, 0x02, 0}), written(parent));
  // Detached before the parent goes out of scope, because an attached object belongs to its tree
  // and owned would delete it a second time.
  parent.removeChild(a);
  parent.removeChild(b);

  XafBase copy;
  ASSERT_TRUE(read(copy, Bytes{1, 7, 0xAC, 0x02, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{7, 300}), childUIDs(copy));
  // A second copy of the same list keeps the children in its order.
  ASSERT_TRUE(read(copy, Bytes{1, 0xAC, 0x02, 7, 0}));
  EXPECT_EQ((std::vector<std::int32_t>{300, 7}), childUIDs(copy));
  copy.removeChild(a);
  copy.removeChild(b);
}

// The tree is root 1, top 2, middle 3 in one line, with 4 standing free. Refused lists go to
// middle, the lowest, where adopting 1, 2 or 3 would close a loop.
TEST(ChildList, APeerMayNotBreakTheTree) {
  Objects objects;
  XafBase* root = objects.make(1);
  XafBase* top = objects.make(2);
  XafBase* middle = objects.make(3);
  XafBase* other = objects.make(4);
  root->addChild(top);
  top->addChild(middle);
  struct Case {
    const char* what;
    XafBase* reader;
    Bytes list;
  } cases[] = {
      {"the root as a child", middle, listOf({1})},    {"the object itself", middle, listOf({3})},
      {"an object above it", middle, listOf({2})},     {"an unknown object", middle, listOf({9})},
      {"a list without its end", middle, Bytes{1, 4}},
  };
  // A refused list must leave the tree as it was. The unfinished list names object 4, which could
  // be adopted, so the check on other shows that a valid entry has no lasting effect when the end
  // is missing.
  for (const Case& c : cases) {
    EXPECT_FALSE(read(*c.reader, c.list)) << c.what;
    EXPECT_EQ(std::vector<std::int32_t>{3}, childUIDs(*top)) << c.what;
    EXPECT_TRUE(childUIDs(*middle).empty()) << c.what;
    EXPECT_EQ(nullptr, other->parent) << c.what;
  }
  // A child listed under another parent moves.
  ASSERT_TRUE(read(*other, listOf({3})));
  EXPECT_EQ(other, middle->parent);
  EXPECT_TRUE(childUIDs(*top).empty());
  other->removeChild(middle);
  root->removeChild(top);
}

TEST(ChildList, APeerMayNotGrowTheTreeBeyondItsDepth) {
  Objects objects;
  // A chain of MAX_PEER_TREE_DEPTH objects, built the way a peer would: each list adopts the previous.
  std::vector<XafBase*> chain;
  for (int i = 0; i < XafBase::MAX_PEER_TREE_DEPTH; ++i) chain.push_back(objects.make(10 + i));
  // Object i adopts object i - 1, so the chain grows upwards: chain.front() is the deepest object
  // and chain.back() the top.
  for (int i = 1; i < XafBase::MAX_PEER_TREE_DEPTH; ++i) {
    Packet list(PACKET_FILTER_1);
    std::uint8_t bit = 1;
    list.doBit(bit, 0);
    list.doPointer2(chain[i - 1]);
    // A null pointer is written as the terminator that ends the list. Going through the packet,
    // not listOf, keeps this right for UIDs of more than one byte.
    XafBase* end = nullptr;
    list.doPointer2(end);
    ASSERT_TRUE(read(*chain[i], Bytes(list.getData(), list.getData() + list.getLength()))) << i;
  }
  XafBase* one = objects.make(5);
  EXPECT_FALSE(one->mayAdoptFromPeer(chain.back())) << "one level too deep";
  EXPECT_FALSE(chain.front()->mayAdoptFromPeer(one)) << "the bottom is as deep as a tree may be";
  // chain[1] already has a child at the lowest level, so a leaf beside it makes the tree no
  // deeper.
  EXPECT_TRUE(chain[1]->mayAdoptFromPeer(one)) << "one level above it may still take a leaf";
  EXPECT_FALSE(chain.front()->mayAdoptFromPeer(chain.back())) << "no cycle";
  // Takes the chain apart link by link, so that each object is back in the sole ownership of
  // objects before that is destroyed.
  for (int i = XafBase::MAX_PEER_TREE_DEPTH - 1; i > 0; --i) chain[i]->removeChild(chain[i - 1]);
}

TEST(ChildList, APointerObjectCarriesItsPointerAfterTheList) {
  Objects objects;
  XafBase* target = objects.make(9);
  XafBasePointer pointer;
  pointer.pObject = target;
  // The leading 0 is the empty child list, and the 9 is the target's UID. A reader has to take the
  // list first, or it would mistake the 0 for a null pointer.
  EXPECT_EQ((Bytes{0, 9}), written(pointer));
  XafBasePointer copy;
  ASSERT_TRUE(read(copy, Bytes{0, 9}));
  EXPECT_EQ(target, copy.pObject);
}

}  // namespace
