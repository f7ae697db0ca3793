/*
 * Tests the property objects that view a member through its address and can print it, parse it
 * from text and send it through a Packet. The tables pair factories for the property types with
 * inputs and expected results, and one loop per table runs the cases on fresh Members. serialize
 * works in both directions: written collects the bytes it produces, and reading makes a packet
 * from bytes to feed back in. Pointer properties also depend on the object table and resource
 * manager published in coreServices, so tests that set these clear them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ErrorManager.h"
#include "core/PropertyBool.h"
#include "core/PropertyContainer.h"
#include "core/PropertyDWORD.h"
#include "core/PropertyDouble.h"
#include "core/PropertyFloat.h"
#include "core/PropertyInt.h"
#include "core/PropertyPointer.h"
#include "core/PropertyUColor.h"
#include "core/PropertyUString.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "core/XafBasePointer.h"
#include "support/ObjectTestSupport.h"

namespace {

using PropertyTest = ObjectModelTest;

// Members of every viewed type.
struct Members {
  std::int32_t i = 0;
  std::uint32_t word = 0;
  UColor colour;
  float f = 0;
  double d = 0;
  bool b = false;
  UString text;
  // Comparing whole structs in the round trip also catches a reader that changes a member other
  // than its own.
  bool operator==(const Members&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

TEST_F(PropertyTest, Printing) {
  struct Case {
    std::function<void(Members&)> set;
    std::function<Property*(Members&)> make;
    UString printed;
    UString described;
  };
  // Words and colours print as eight hexadecimal digits, padded with zeros. Floating values that
  // are whole gain ".0", and 0.1f prints as 0.100000001, enough digits to tell it from
  // neighbouring floats.
  const Case cases[] = {
      {[](Members& m) { m.i = -7; }, [](Members& m) { return new PropertyInt(u"i", 0, &m.i); }, u"-7", u"i:-7"},
      {[](Members& m) { m.word = 0xbeef; }, [](Members& m) { return new PropertyDWORD(u"w", 0, &m.word); }, u"0000beef",
       u"w:0000beef"},
      {[](Members& m) { m.colour = UColor(0xff00ff00); },
       [](Members& m) { return new PropertyUColor(u"c", 0, &m.colour); }, u"ff00ff00", u"c:ff00ff00"},
      {[](Members& m) { m.f = 0.1f; }, [](Members& m) { return new PropertyFloat(u"f", 0, &m.f); }, u"0.100000001",
       u"f:0.100000001"},
      {[](Members& m) { m.f = 3; }, [](Members& m) { return new PropertyFloat(u"f", 0, &m.f); }, u"3.0", u"f:3.0"},
      {[](Members& m) { m.f = -0.25f; }, [](Members& m) { return new PropertyFloat(u"f", 0, &m.f); }, u"-0.25",
       u"f:-0.25"},
      {[](Members& m) { m.d = 1.5; }, [](Members& m) { return new PropertyDouble(u"d", 0, &m.d); }, u"1.5", u"d:1.5"},
      {[](Members& m) { m.d = 2; }, [](Members& m) { return new PropertyDouble(u"d", 0, &m.d); }, u"2.0", u"d:2.0"},
      {[](Members& m) { m.d = 100; }, [](Members& m) { return new PropertyDouble(u"d", 0, &m.d); }, u"100.0",
       u"d:100.0"},
      {[](Members& m) { m.b = true; }, [](Members& m) { return new PropertyBool(u"b", 0, &m.b); }, u"true", u"b:true"},
      {[](Members& m) { m.b = false; }, [](Members& m) { return new PropertyBool(u"b", 0, &m.b); }, u"false",
       u"b:false"},
      {[](Members& m) { m.text = u"Ab\u20ac"; }, [](Members& m) { return new PropertyUString(u"s", 0, &m.text); },
       u"Ab\u20ac", u"s:Ab\u20ac"},
  };
  for (const Case& c : cases) {
    Members m;
    c.set(m);
    // The property points into m, so m is declared first and is destroyed after it.
    std::unique_ptr<Property> p(c.make(m));
    EXPECT_EQ(c.printed, p->toString()) << toUtf8(c.described);
    EXPECT_EQ(c.described, p->describe());
  }
}

TEST_F(PropertyTest, Parsing) {
  struct Case {
    std::function<Property*(Members&)> make;
    UString text;
    std::function<void(const Members&)> check;
  };
  auto makeInt = [](Members& m) { return new PropertyInt(u"i", 0, &m.i); };
  // Reading a number stops at the first character that does not fit, so "12abc" gives 12. Text
  // with no leading number, including empty text, leaves the member as it was.
  const Case cases[] = {
      {makeInt, u"12abc", [](const Members& m) { EXPECT_EQ(12, m.i); }},
      {makeInt, u"-5", [](const Members& m) { EXPECT_EQ(-5, m.i); }},
      {makeInt, u"abc", [](const Members& m) { EXPECT_EQ(99, m.i); }},
      {makeInt, u"", [](const Members& m) { EXPECT_EQ(99, m.i); }},
      {[](Members& m) { return new PropertyDWORD(u"w", 0, &m.word); }, u"ff",
       [](const Members& m) { EXPECT_EQ(0xffu, m.word); }},
      {[](Members& m) { return new PropertyDWORD(u"w", 0, &m.word); }, u"zz",
       [](const Members& m) { EXPECT_EQ(99u, m.word); }},
      {[](Members& m) { return new PropertyUColor(u"c", 0, &m.colour); }, u"80FF0000",
       [](const Members& m) { EXPECT_EQ(UColor(0x80ff0000u), m.colour); }},
      {[](Members& m) { return new PropertyFloat(u"f", 0, &m.f); }, u"2.5",
       [](const Members& m) { EXPECT_EQ(2.5f, m.f); }},
      {[](Members& m) { return new PropertyFloat(u"f", 0, &m.f); }, u"x",
       [](const Members& m) { EXPECT_EQ(99.0f, m.f); }},
      {[](Members& m) { return new PropertyDouble(u"d", 0, &m.d); }, u"1e3",
       [](const Members& m) { EXPECT_EQ(1000.0, m.d); }},
      {[](Members& m) { return new PropertyUString(u"s", 0, &m.text); }, u" two words ",
       [](const Members& m) { EXPECT_EQ(u" two words ", m.text); }},
      {[](Members& m) { return new PropertyBool(u"b", 0, &m.b); }, u"true",
       [](const Members& m) { EXPECT_FALSE(m.b); }},
  };
  for (const Case& c : cases) {
    Members m;
    // 99 is none of the values parsed in the table, so a member still holding it was left
    // untouched.
    m.i = 99;
    m.word = 99;
    m.f = 99;
    std::unique_ptr<Property> p(c.make(m));
    p->fromString(c.text);
    // The checks run inside lambdas, where a failure would not tell which case it belongs to; the
    // trace adds the text.
    SCOPED_TRACE(toUtf8(c.text));
    c.check(m);
  }
}

TEST_F(PropertyTest, Pointers) {
  XafBase* member = nullptr;
  PropertyPointerTo<XafBase> p(u"pObject", 0, &member);
  EXPECT_EQ(u"NULL", p.toString());
  EXPECT_EQ(u"pObject:NULL", p.describe());
  // The template argument sets the class that setPointer and the text and wire readers accept.
  EXPECT_EQ(&XafBase::staticClass(), p.expectedClass);

  XafBasePointer target;
  target.objectUID = 12;
  p.setPointer(&target);
  EXPECT_EQ(&target, member);
  // describe names the object by class and UID, while toString gives the address.
  EXPECT_EQ(u"pObject:XafBasePointer12", p.describe());
  // %08llx pads to at least eight digits; a longer 64-bit address prints in full.
  EXPECT_EQ(formatString(u"%08llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&target))),
            p.toString());

  // Text that is not a hexadecimal 0 leaves the pointer; "0" clears it.
  for (const char16_t* text : {u"12", u"junk", u""}) {
    // "12" is valid hexadecimal but not zero, so it shows that an address is not taken from text.
    p.fromString(text);
    EXPECT_EQ(&target, member) << toUtf8(text);
  }
  p.fromString(u"0");
  EXPECT_EQ(nullptr, member);

  // A typed member never receives an object of another class.
  XafBasePointer* typed = nullptr;
  PropertyPointerTo<XafBasePointer> q(u"q", 0, &typed);
  XafBase plain;
  // plain is of the base class, which is not enough for a member that points to the derived one.
  q.setPointer(&plain);
  EXPECT_EQ(nullptr, typed);
  q.setPointer(&target);
  EXPECT_EQ(&target, typed);
}

TEST_F(PropertyTest, PointersToResourcesGoByName) {
  ResourceManager resources;
  coreServices().resourceManager = &resources;
  XafBasePointer font, texture;
  resources.addResource(&font, u"font.small");
  // The name "0" is chosen to collide with the text that otherwise clears a pointer.
  resources.addResource(&texture, u"0");
  XafBasePointer* member = nullptr;
  PropertyPointerTo<XafBasePointer> p(u"pSkin", PROPERTY_RESOURCE, &member);

  p.fromString(u"font.small");
  EXPECT_EQ(&font, member);
  EXPECT_EQ(u"font.small", p.toString());
  // A resource's name wins over the hexadecimal reading; an unknown name changes nothing.
  p.fromString(u"0");
  EXPECT_EQ(&texture, member);
  p.fromString(u"missing");
  EXPECT_EQ(&texture, member);
  // A resource of another class is refused.
  XafBase plain;
  resources.addResource(&plain, u"plain");
  p.fromString(u"plain");
  EXPECT_EQ(&texture, member);
  // resources is a local, so the shared pointer to it must be cleared before the test returns.
  coreServices().resourceManager = nullptr;
}

TEST_F(PropertyTest, Containers) {
  PropertyContainer empty(u"none", 0);
  // toString only tells an empty container from a filled one; describe is what walks the children.
  EXPECT_EQ(u"(empty)", empty.toString());
  EXPECT_EQ(u"none()", empty.describe());

  std::int32_t i = 4;
  float x = 1.5f, y = -2.0f;
  bool b = true;
  UString text = u"t";
  std::uint32_t word = 0x10;
  PropertyContainer c(u"c", 0);
  c.addChild(new PropertyInt(u"i", 0, &i));
  addPropertyFloatPair(&c, u"pos", &x, &y);
  addPropertyBool(&c, u"b", &b);
  addPropertyUString(&c, u"s", &text);
  addPropertyDWORD(&c, u"w", &word);
  EXPECT_EQ(u"...", c.toString());
  // Children appear in the order they were added. The float pair is a nested container with
  // children x and y, so it brings its own parentheses.
  EXPECT_EQ(u"c(i:4,pos(x:1.5,y:-2.0),b:true,s:t,w:00000010)", c.describe());

  // The pair's coordinates travel as 16-bit floats.
  auto* pair = static_cast<Property*>(c.firstChild->next);
  // The flag sits on the coordinates, not on the container around them, which keeps 0.
  EXPECT_EQ(PROPERTY_FLOAT16, static_cast<Property*>(pair->firstChild)->flags);
  EXPECT_EQ(0, pair->flags);
}

// Flags of each property in the tree, in walk order.
void collectFlags(Property* p, std::vector<std::pair<UString, std::int32_t>>& out) {
  for (BasicLink* l = p->firstChild; l; l = l->next) {
    auto* child = static_cast<Property*>(l);
    // A child is recorded before its own children, and p itself is left out. StateBase therefore
    // comes just ahead of state, and pObject follows once StateBase's children are done.
    out.emplace_back(child->name, child->flags);
    collectFlags(child, out);
  }
}

TEST_F(PropertyTest, ObjectPropertyTree) {
  XafBasePointer object;
  object.objectUID = 3;
  object.setState(2, 0);
  std::unique_ptr<PropertyContainer> tree(object.buildPropertyTree());
  UString expectedName =
      u"XafBasePointer" +
      formatString(u" (%08llx)", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&object)));
  EXPECT_EQ(expectedName, tree->name);
  EXPECT_EQ(expectedName + u"(objectUID:3,StateBase(state:2,timeInState:0.0,stateLeft:0.0,stateGoto:2),pObject:NULL)",
            tree->describe());

  std::vector<std::pair<UString, std::int32_t>> flags;
  // These flags decide what netSerialize sends in a later test: objectUID with 3 and stateLeft and
  // stateGoto with 1 stay off the wire, and timeInState with 4 goes as a 16-bit float.
  collectFlags(tree.get(), flags);
  const std::vector<std::pair<UString, std::int32_t>> expected = {
      {u"objectUID", 3}, {u"StateBase", 0}, {u"state", 0},   {u"timeInState", 4},
      {u"stateLeft", 1}, {u"stateGoto", 1}, {u"pObject", 0},
  };
  EXPECT_EQ(expected, flags);

  // Properties view the members themselves.
  static_cast<Property*>(tree->firstChild)->fromString(u"8");
  EXPECT_EQ(8, object.objectUID);
}

// Each type's wire form: the bytes written, then those bytes read into fresh members.
TEST_F(PropertyTest, SerialisedMembersReadBackIntoAFreshObject) {
  struct Case {
    const char* what;
    std::function<void(Members&)> set;
    std::function<Property*(Members&)> make;
    Bytes wire;
  };
  // Small integers take one byte, and -7 is 7 with 0x40 set for the sign. 300 is 2 * 128 + 44, so
  // the low seven bits go first as 44 + 0x80 = 0xAC, then 2. Fixed-size values are little-endian:
  // 1.5f is 0x3FC00000, and the 16-bit -0.75 is 0xBA00. A double is sent as a float, 2.5 being
  // 0x40200000. Text is a byte count, then UTF-8 bytes XORed with 0x6B, so 'A' (0x41) becomes
  // 0x2A.
  const Case cases[] = {
      {"signed int", [](Members& m) { m.i = -7; }, [](Members& m) { return new PropertyInt(u"i", 0, &m.i); }, {0x47}},
      {"unsigned int",
       [](Members& m) { m.i = 300; },
       [](Members& m) { return new PropertyInt(u"i", PROPERTY_UNSIGNED, &m.i); },
       {0xAC, 0x02}},
      {"word",
       [](Members& m) { m.word = 0x11223344; },
       [](Members& m) { return new PropertyDWORD(u"w", 0, &m.word); },
       {0x44, 0x33, 0x22, 0x11}},
      {"colour",
       [](Members& m) { m.colour = UColor(0x80FF0010); },
       [](Members& m) { return new PropertyUColor(u"c", 0, &m.colour); },
       {0x10, 0x00, 0xFF, 0x80}},
      {"float",
       [](Members& m) { m.f = 1.5f; },
       [](Members& m) { return new PropertyFloat(u"f", 0, &m.f); },
       {0x00, 0x00, 0xC0, 0x3F}},
      {"16-bit float",
       [](Members& m) { m.f = -0.75f; },
       [](Members& m) { return new PropertyFloat(u"f", PROPERTY_FLOAT16, &m.f); },
       {0x00, 0xBA}},
      {"double",
       [](Members& m) { m.d = 2.5; },
       [](Members& m) { return new PropertyDouble(u"d", 0, &m.d); },
       {0x00, 0x00, 0x20, 0x40}},
      {"16-bit double",
       [](Members& m) { m.d = 1.5; },
       [](Members& m) { return new PropertyDouble(u"d", PROPERTY_FLOAT16, &m.d); },
       {0x00, 0x3E}},
      {"bool", [](Members& m) { m.b = true; }, [](Members& m) { return new PropertyBool(u"b", 0, &m.b); }, {0x01}},
      // The UTF-8 bytes travel scrambled.
      {"text",
       [](Members& m) { m.text = u"Ab"; },
       [](Members& m) { return new PropertyUString(u"s", 0, &m.text); },
       {0x02, 0x2A, 0x09}},
      {"container",
       [](Members& m) {
         m.i = 5;
         m.b = true;
       },
       [](Members& m) {
         // A container adds no bytes of its own: the wire holds just 5 and 1, in child order.
         // Reordering the children would change the format.
         auto* c = new PropertyContainer(u"c", 0);
         c->addChild(new PropertyInt(u"i", 0, &m.i));
         c->addChild(new PropertyBool(u"b", 0, &m.b));
         return c;
       },
       {0x05, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Members sent;
    c.set(sent);
    std::unique_ptr<Property> writer(c.make(sent));
    EXPECT_EQ(c.wire, written([&](Packet& p) { writer->serialize(p); }));

    // Starts from defaults, so a value that matches sent can only have come from the wire.
    Members received;
    std::unique_ptr<Property> reader(c.make(received));
    auto in = reading(c.wire);
    reader->serialize(*in);
    EXPECT_FALSE(in->isMalformed());
    // The reader must use up exactly what the writer produced; a byte left over would shift
    // whatever is read next.
    EXPECT_TRUE(in->isAtEnd());
    // Exact equality works because the table's fractions, such as 1.5 and -0.75, fit the narrower
    // wire forms without rounding.
    EXPECT_EQ(sent, received);
  }
}

TEST_F(PropertyTest, ReadValuesTakeTheWireFormsPrecision) {
  // A double travels as a float; a bool byte with other bits set reads as exactly true.
  double d = 0.1;
  PropertyDouble writer(u"d", 0, &d);
  const Bytes wire = written([&](Packet& p) { writer.serialize(p); });
  // Narrowing happens on the way out only; writing must not round the member itself.
  EXPECT_EQ(0.1, d);
  double back = 0;
  PropertyDouble reader(u"d", 0, &back);
  reader.serialize(*reading(wire));
  EXPECT_EQ(static_cast<double>(0.1f), back);

  bool b = false;
  PropertyBool flag(u"b", 0, &b);
  flag.serialize(*reading({0xFF}));
  // Looks at the stored byte, because a bool holding 0xFF could still pass a plain truth test.
  EXPECT_EQ(1, *reinterpret_cast<std::uint8_t*>(&b));
}

TEST_F(PropertyTest, ContainersLeaveOutFlaggedChildrenInEachDirection) {
  // One byte per child, its flags telling which children travel.
  const std::int32_t flagsOfChildren[] = {0, PROPERTY_SKIP_FILTER1, PROPERTY_SKIP_FILTER2, PROPERTY_WRITE_ONLY,
                                          PROPERTY_READ_ONLY};
  std::int32_t values[5] = {1, 2, 3, 4, 5};
  PropertyContainer c(u"c", 0);
  for (int i = 0; i < 5; ++i) c.addChild(new PropertyInt(u"v", flagsOfChildren[i], &values[i]));

  // Whatever the packet's filter flags, flags 1 and 2 keep a child out of a container.
  for (std::uint32_t packetFlags : {0u, std::uint32_t(PACKET_FILTER_1), std::uint32_t(PACKET_FILTER_2)}) {
    // Child 0 has no flags and child 3 is write-only, so their values 1 and 4 are sent. The
    // read-only child 4 is left out when writing.
    EXPECT_EQ((Bytes{1, 4}), written([&](Packet& p) { c.serialize(p); }, packetFlags)) << packetFlags;
  }
  // Skipped children take no byte from the packet: 11 goes to child 0 and 15 to the read-only
  // child 4, while the write-only child 3 keeps its 4.
  c.serialize(*reading({11, 15}));
  EXPECT_EQ(11, values[0]);
  EXPECT_EQ(4, values[3]);
  EXPECT_EQ(15, values[4]);
  EXPECT_EQ(2, values[1]);
}

// Makes one object reachable in both ways a pointer can be resolved: by UID 9 in the current
// role's table and by name in the resource manager. Both services are published through
// coreServices for the length of a test, so properties find them without being handed them.
class PropertyPointerTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    coreServices().currentRole = &role;
    coreServices().resourceManager = &resources;
    role.add(target, 9);
    resources.addResource(&target, u"gfx/chicken.tga");
  }
  void TearDown() override {
    // The services live in this fixture, so the shared pointers are cleared before it is
    // destroyed.
    coreServices().currentRole = nullptr;
    coreServices().resourceManager = nullptr;
    PropertyTest::TearDown();
  }

  // Members are destroyed in reverse order, so target goes first, while the two tables that list
  // it still exist.
  ObjectTable role;
  ResourceManager resources;
  XafBase target;
};

TEST_F(PropertyPointerTest, PointersTravelInTheirThreeForms) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(&target);
  // Only the low 32 bits of the address are sent, lowest byte first, so on a 64-bit build the
  // value is not even a whole address.
  const Bytes raw = {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8),
                     static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 24)};
  // 15 is the length of the name; the characters follow, scrambled with the same 0x6B as other
  // text.
  Bytes byName = {15};
  for (char c : std::string("gfx/chicken.tga")) byName.push_back(static_cast<std::uint8_t>(c ^ 0x6B));
  struct Case {
    const char* what;
    std::int32_t flags;
    std::uint32_t packetFlags;
    Bytes wire;
  };
  // The packet's filter picks the form together with the flags. The raw flag counts only under
  // filter 2, where it wins over the resource flag; under filter 1 the same flag falls back to the
  // UID, the single byte 9.
  const Case cases[] = {
      {"object", 0, PACKET_FILTER_1, {9}},
      {"object without filter 2", PROPERTY_RAW_POINTER, PACKET_FILTER_1, {9}},
      {"resource", PROPERTY_RESOURCE, PACKET_FILTER_1, byName},
      {"raw", PROPERTY_RAW_POINTER | PROPERTY_RESOURCE, PACKET_FILTER_2, raw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XafBase* sent = &target;
    PropertyPointerTo<XafBase> writer(u"p", c.flags, &sent);
    EXPECT_EQ(c.wire, written([&](Packet& p) { writer.serialize(p); }, c.packetFlags));
    EXPECT_EQ(&target, sent);

    // The object and resource forms find the object again; the raw form is never trusted as an
    // address, so the member keeps its value.
    XafBase other;
    // Starting from a third object tells the outcomes apart: target means found, other means left
    // alone, and null means cleared.
    XafBase* received = &other;
    PropertyPointerTo<XafBase> reader(u"p", c.flags, &received);
    auto in = reading(c.wire, c.packetFlags);
    reader.serialize(*in);
    EXPECT_FALSE(in->isMalformed());
    // In this table only the raw case uses filter 2, so the packet flags are enough to pick the
    // expected object.
    EXPECT_EQ(c.packetFlags == PACKET_FILTER_2 ? &other : &target, received);
  }
}

TEST_F(PropertyPointerTest, NullPointersTravelInEveryForm) {
  // The casts give the three pairs one type, which the braced list needs.
  for (auto [flags, packetFlags] : {std::pair{0, PACKET_FILTER_1}, std::pair{int(PROPERTY_RESOURCE), PACKET_FILTER_1},
                                    std::pair{int(PROPERTY_RAW_POINTER), PACKET_FILTER_2}}) {
    XafBase* sent = nullptr;
    PropertyPointerTo<XafBase> writer(u"p", flags, &sent);
    const Bytes wire = written([&](Packet& p) { writer.serialize(p); }, packetFlags);
    // Starts non-null, so a null afterwards must have come from the wire. The raw form does act on
    // null, although it ignores other addresses.
    XafBase* received = &target;
    PropertyPointerTo<XafBase> reader(u"p", flags, &received);
    reader.serialize(*reading(wire, packetFlags));
    EXPECT_EQ(nullptr, received) << flags;
  }
}

// An object whose property path covers a pointer and the state machine.
TEST_F(PropertyPointerTest, AnObjectSerialisesItsPropertyTreeThenItsChildren) {
  XafBasePointer sent;
  sent.objectUID = 4;
  sent.setState(2, 0);
  sent.timeInState = 1.5;
  // Not zero, so the 0.0 found in received later proves that the value was not sent.
  sent.stateLeft = 7;
  sent.pObject = &target;
  // It is not in the role's table, so there is no UID by which the receiver could find it.
  XafBase* unregistered = new XafBase;
  sent.addChild(unregistered);

  // objectUID, stateLeft and stateGoto never travel; state, timeInState (16-bit), the pointer's
  // UID, then the child list: its bit, no registered child, the terminator.
  const Bytes wire = written([&](Packet& p) { sent.netSerialize(p); });
  // State 2 is one byte, timeInState 1.5 is the 16-bit 0x3E00, and 9 is target's UID. Then 1 says
  // there is a child list, and 0 ends it at once because its only child is skipped.
  EXPECT_EQ((Bytes{0x02, 0x00, 0x3E, 0x09, 0x01, 0x00}), wire);

  XafBasePointer received;
  auto in = reading(wire);
  received.netSerialize(*in);
  EXPECT_FALSE(in->isMalformed());
  EXPECT_TRUE(in->isAtEnd());
  EXPECT_EQ(2, received.state);
  EXPECT_EQ(1.5, received.timeInState);
  EXPECT_EQ(0.0, received.stateLeft);
  EXPECT_EQ(&target, received.pObject);
  EXPECT_EQ(nullptr, received.firstChild);

  // Without filter 1 an unregistered child cannot be written.
  EXPECT_THROW(written([&](Packet& p) { sent.netSerialize(p); }, 0), FatalError);
  sent.objectUID = -1;
}

TEST_F(PropertyPointerTest, TheDebugLayoutBracketsTheObjectWithAMarker) {
  XafBase sent;
  const std::uint32_t flags = PACKET_FILTER_1 | PACKET_DEBUG_LAYOUT;
  // Byte 0 is the state, bytes 1 and 2 the 16-bit time, bytes 3 to 6 the marker 0xfefdfcfb lowest
  // byte first, and byte 7 the child bit.
  Bytes wire = written([&](Packet& p) { sent.netSerialize(p); }, flags);
  // The state machine's two values, the marker, the empty child list's bit.
  ASSERT_EQ((Bytes{0x00, 0x00, 0x00, 0xFB, 0xFC, 0xFD, 0xFE, 0x00}), wire);
  XafBase received;
  // The unchanged bytes must be accepted first, so that the failure below can only come from the
  // altered marker.
  received.netSerialize(*reading(wire, flags));

  // Index 3 is the marker's lowest byte, which turns it into 0xfefdfcfa. The ASSERT on the layout
  // above keeps this index right.
  wire[3] = 0xFA;
  // A try block is used instead of EXPECT_THROW because the message is examined too: it must carry
  // the failed condition and the name of the method.
  try {
    received.netSerialize(*reading(wire, flags));
    ADD_FAILURE() << "a wrong marker was accepted";
  } catch (const FatalError& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("marker == 0xfefdfcfb"));
    EXPECT_NE(std::string::npos, std::string(error.what()).find("XafBase::netSerialize"));
  }
}

}  // namespace
