/*
 * Checks how class records enter a registry, how the registry sorts and finds them, and how it
 * creates objects through their factories. Records link themselves into a manager's list when
 * constructed; buildClassArray then sorts them and gives each its index, so index lookups need
 * that call first. Most tests use a manager of their own, while the ones about the engine classes
 * read the program-wide instance, which also holds the test program's own classes. Those tests
 * therefore filter by name or compare order instead of expecting a fixed total.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/Logger.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "core/ResourceManager.h"
#include "core/RuntimeClass.h"
#include "core/TextUtils.h"
#include "core/XafBasePointer.h"
#include "support/LogCapture.h"

// A game class of the test program, registered the way game classes are.
class RegistryProbe : public XafBase {
  XAF_DECLARE_CLASS(RegistryProbe)
};
// The ID decides the registered name: 0x00000001 becomes "_00000001", which the first test looks
// up.
XAF_REGISTER_GAME_CLASS(RegistryProbe, XafBase, 0x00000001u)

namespace {

TEST(RuntimeClass, GameClassRegistration) {
  const RuntimeClass* record = RuntimeClassManager::getInstance()->findByName(u"_00000001");
  ASSERT_EQ(&RegistryProbe::staticClass(), record);
  EXPECT_EQ(0x00000001u, record->classID);
  EXPECT_EQ(&XafBase::staticClass(), record->parent);
  // The caller owns what create returns, hence the unique_ptr.
  std::unique_ptr<XafBase> made(record->create<XafBase>());
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(record, made->getClass());
}

TEST(RuntimeClass, EngineClassIDs) {
  struct Case {
    std::u16string_view name;
    std::uint32_t id;
  };
  // The values match a hash that starts at 0 and, for each code unit, multiplies by 33 and adds
  // the unit, modulo 2^32. "RPC" gives (82 * 33 + 80) * 33 + 67 = 92005 = 0x16765; a single unit
  // gives its own code, and "TimeKeeper" is long enough to wrap.
  const Case cases[] = {
      {u"", 0u}, {u"RPC", 0x00016765u}, {u"TimeKeeper", 0xC793726Bu}, {u"A", 65u}, {u"\u00e9", 0xE9u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.id, RuntimeClass::engineClassID(c.name)) << toUtf8(c.name);
  // Also proves that the ID can be computed at compile time.
  static_assert(RuntimeClass::engineClassID(u"RPC") == 0x00016765u);
}

TEST(RuntimeClass, GameClassNames) {
  EXPECT_EQ(u"_42d74159", RuntimeClass::gameClassName(0x42d74159u));
  // The number is padded to eight lower-case hex digits, so small IDs keep their leading zeros.
  EXPECT_EQ(u"_00013333", RuntimeClass::gameClassName(0x00013333u));
  EXPECT_EQ(u"_ff6c9f1e", RuntimeClass::gameClassName(0xff6c9f1eu));
}

// Registers the names into a registry of the test's own, in the given order.
struct Registry {
  explicit Registry(std::vector<std::u16string_view> names) {
    for (auto name : names)
      records.push_back(
          std::make_unique<RuntimeClass>(RuntimeClass::engineClassID(name), name, nullptr, nullptr, &manager));
  }
  // Reads the sorted array, not the list, so it reflects what buildClassArray last left there.
  std::vector<UString> sortedNames() {
    std::vector<UString> names;
    for (const RuntimeClass* c : manager.classArray) names.push_back(c->name);
    return names;
  }
  // Must stay declared before the records: members are destroyed in reverse order, and a record
  // takes itself out of its manager when it goes away.
  RuntimeClassManager manager;
  // Held by pointer because the manager keeps the records' addresses, which must not move when the
  // vector grows.
  std::vector<std::unique_ptr<RuntimeClass>> records;
};

TEST(RuntimeClass, ClassArrayIsSortedByCodeUnit) {
  Registry r({u"_42d74159", u"alpha", u"XafBase", u"_00013333", u"Zeta", u"BasicLink", u"Xaf", u"_a276be48",
              u"\u00e9clair", u"\U00010000", u"\uff21", u"Context", u"ContextBlender"});
  r.manager.buildClassArray();
  // Capitals before the underscore before lower case; a prefix before its extensions; no locale:
  // "é" after "z", and a surrogate pair (0xD800...) before U+FF21.
  const std::vector<UString> expected = {u"BasicLink",   u"Context",    u"ContextBlender", u"Xaf",       u"XafBase",
                                         u"Zeta",        u"_00013333",  u"_42d74159",      u"_a276be48", u"alpha",
                                         u"\u00e9clair", u"\U00010000", u"\uff21"};
  EXPECT_EQ(expected, r.sortedNames());
  // Position, stored index and findByIndex have to agree for each record.
  for (int i = 0; i < static_cast<int>(r.manager.classArray.size()); ++i) {
    EXPECT_EQ(i, r.manager.classArray[i]->index);
    EXPECT_EQ(r.manager.classArray[i], r.manager.findByIndex(i));
  }
  EXPECT_FALSE(r.manager.bBadClasses);
}

TEST(RuntimeClass, DuplicateNamesMarkTheRegistryBad) {
  struct Case {
    std::vector<std::u16string_view> names;
    bool bad;
  };
  // Duplicates count whether or not they were registered next to each other, because sorting
  // brings them together. Names that differ only in case, such as "Xaf" and "xaf", are distinct.
  const Case cases[] = {
      {{u"Logger", u"Xaf", u"Logger"}, true},
      {{u"A", u"B", u"C", u"B"}, true},
      {{u"Last", u"First", u"Last", u"Last"}, true},
      {{u"Xaf", u"XafBase", u"xaf"}, false},
      {{u"Only"}, false},
  };
  for (const Case& c : cases) {
    Registry r(c.names);
    r.manager.buildClassArray();
    EXPECT_EQ(c.bad, r.manager.bBadClasses) << toUtf8(c.names[0]);
    // A duplicate is flagged but not dropped: three names with one repeated still give three
    // entries.
    EXPECT_EQ(c.names.size(), r.manager.classArray.size());
  }
}

TEST(RuntimeClass, SecondBuildLeavesTheArray) {
  Registry r({u"B", u"A"});
  r.manager.buildClassArray();
  // "0" sorts before "A", so a second build that did any work would put it first and change the
  // names compared below.
  RuntimeClass late(1, u"0", nullptr, nullptr, &r.manager);
  r.manager.buildClassArray();
  EXPECT_EQ((std::vector<UString>{u"A", u"B"}), r.sortedNames());
  EXPECT_EQ(-1, late.index);
  // Lookup by name still reaches a record that is not in the array, through the registration list.
  EXPECT_EQ(&late, r.manager.findByName(u"0"));
}

TEST(RuntimeClass, LookupsAndTheRegistrationList) {
  Registry r({u"First", u"Second", u"Third"});
  // The list runs from the last registration to the first.
  EXPECT_EQ(u"Third", r.manager.head->name);
  EXPECT_EQ(u"First", r.manager.head->next->next->name);
  EXPECT_EQ(3, r.manager.countClasses());
  // Names and IDs can be looked up before the array is built; only the index lookup has to wait.
  EXPECT_EQ(r.records[1].get(), r.manager.findByName(u"Second"));
  EXPECT_EQ(r.records[1].get(), r.manager.findByID(RuntimeClass::engineClassID(u"Second")));
  EXPECT_EQ(nullptr, r.manager.findByName(u"Fourth"));
  EXPECT_EQ(nullptr, r.manager.findByIndex(0));  // not built yet
  r.manager.buildClassArray();
  EXPECT_EQ(r.records[1].get(), r.manager.findByName(u"Second"));
  // Three classes take the indices 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(nullptr, r.manager.findByIndex(3));
  EXPECT_EQ(nullptr, r.manager.findByIndex(-1));

  // A record that goes away leaves the list and the array, and the rest keep their order.
  r.records[0].reset();
  EXPECT_EQ(2, r.manager.countClasses());
  EXPECT_EQ((std::vector<UString>{u"Second", u"Third"}), r.sortedNames());
  // The remaining records are renumbered: "Third" had index 2 and moves to 1 once "First" is gone.
  EXPECT_EQ(1, r.manager.findByName(u"Third")->index);
}

TEST(RuntimeClass, ParentsAndKinds) {
  RuntimeClassManager manager;
  RuntimeClass root(1, u"Root", nullptr, nullptr, &manager);
  // Only the address of self is used here, as the object is still being constructed. A record
  // naming itself as its parent becomes a root, since a parent link to itself would make a walk up
  // the chain endless.
  RuntimeClass self(2, u"Self", &self, nullptr, &manager);
  RuntimeClass below(3, u"Below", &XafBase::staticClass(), nullptr, &manager);
  EXPECT_EQ(nullptr, self.parent);
  EXPECT_TRUE(below.isKindOf(&XafBase::staticClass()));
  // Two steps up: Below to XafBase to BasicLink.
  EXPECT_TRUE(below.isKindOf(&BasicLink::staticClass()));
  EXPECT_TRUE(below.isKindOf(&below));
  EXPECT_FALSE(below.isKindOf(&root));
  // The relation runs upwards only; a parent is not a kind of its child.
  EXPECT_FALSE(XafBase::staticClass().isKindOf(&below));
}

TEST(RuntimeClass, CreationByNameAndIndex) {
  RuntimeClassManager manager;
  // Registered under a name that differs from the C++ class its factory makes, so the test can
  // tell the two apart.
  RuntimeClass pointer(RuntimeClass::engineClassID(u"Holder"), u"Holder", &XafBase::staticClass(),
                       runtime_class_detail::factoryOf<XafBasePointer>(), &manager);
  RuntimeClass link(RuntimeClass::engineClassID(u"Link"), u"Link", &BasicLink::staticClass(),
                    runtime_class_detail::factoryOf<BasicLink>(), &manager);
  RuntimeClass noFactory(7, u"Abstract", &XafBase::staticClass(), nullptr, &manager);
  manager.buildClassArray();

  std::unique_ptr<XafBase> made(manager.createByName<XafBase>(u"Holder"));
  ASSERT_NE(nullptr, made);
  // The object answers with the record of its C++ type, not with the "Holder" record it was
  // created through.
  EXPECT_EQ(&XafBasePointer::staticClass(), made->getClass());
  // An XafBase is also a BasicLink, so asking for the base type succeeds.
  std::unique_ptr<BasicLink> asLink(manager.createByIndex<BasicLink>(pointer.index));
  EXPECT_NE(nullptr, asLink);
  std::unique_ptr<BasicLink> plain(manager.createByIndex<BasicLink>(link.index));
  EXPECT_NE(nullptr, plain);

  // Not an engine object, no factory, no such class.
  EXPECT_EQ(nullptr, manager.createByName<XafBase>(u"Link"));
  // A null factory makes creation return null instead of failing hard.
  EXPECT_EQ(nullptr, manager.createByName<XafBase>(u"Abstract"));
  EXPECT_EQ(nullptr, manager.createByName<XafBase>(u"Missing"));
  EXPECT_EQ(nullptr, manager.createByIndex<XafBase>(99));
}

// The engine's classes: every one registered under its own name, with its parent and whether it
// is created by name. In the program they take the indices 0 to 39 in this order.
struct EngineClass {
  std::u16string_view name;
  std::u16string_view parent;  // empty: no parent
  bool factory;
};
// Rows must stay in code-unit order, because the test compares them with the sorted registry
// position by position. Capitals sort before lower case, so "RPC" precedes "Renderable" ('P' is
// 0x50, 'e' is 0x65) and "PropertyDWORD" precedes "PropertyDouble". A new engine class needs a row
// at its sorted place.
constexpr EngineClass ENGINE_CLASSES[] = {
    {u"BasicLink", u"", true},
    {u"Camera", u"XafBase", true},
    {u"Console", u"Context", false},
    {u"Context", u"XafBase", true},
    {u"ContextBlender", u"Context", true},
    {u"ContextManager", u"Context", false},
    {u"ErrorManager", u"", false},
    {u"FileManager", u"", false},
    {u"FontCache", u"XafBase", false},
    {u"FontCacheEntry", u"XafBase", false},
    {u"FontGDI", u"XafBase", false},
    {u"FontQuad", u"XafBase", false},
    {u"Logger", u"", false},
    {u"Property", u"XafBase", false},
    {u"PropertyBool", u"Property", false},
    {u"PropertyContainer", u"Property", false},
    {u"PropertyDWORD", u"Property", false},
    {u"PropertyDouble", u"Property", false},
    {u"PropertyFloat", u"Property", false},
    {u"PropertyInt", u"Property", false},
    {u"PropertyPointer", u"Property", false},
    {u"PropertyUColor", u"Property", false},
    {u"PropertyUString", u"Property", false},
    {u"Quad", u"Skin", true},
    {u"RPC", u"", true},
    {u"Renderable", u"XafBase", true},
    {u"ResourceManager", u"", false},
    {u"Skin", u"XafBase", true},
    {u"Sound", u"XafBase", false},
    {u"SoundChannel", u"XafBase", false},
    {u"Texture", u"XafBase", false},
    {u"TimeKeeper", u"", false},
    {u"VertexBuffer", u"XafBase", true},
    {u"Xaf", u"", false},
    {u"XafAudio", u"", false},
    {u"XafBase", u"BasicLink", true},
    {u"XafBasePointer", u"XafBase", true},
    {u"XafGraphics", u"", false},
    {u"XafInput", u"", false},
    {u"XafNetwork", u"", false},
};
// The engine classes whose code is not written yet; each shortens this list when it lands.
const std::set<std::u16string_view> NOT_BUILT_YET = {};

TEST(RuntimeClass, TheRegistryHoldsExactlyTheEngineClasses) {
  RuntimeClassManager* m = RuntimeClassManager::getInstance();
  // Harmless if another test has built the array already: a second build leaves it alone.
  m->buildClassArray();
  // Every other class (game classes, remote calls and the tests' own) has a name made from its ID.
  std::vector<UString> registered;
  for (const RuntimeClass* c : m->classArray)
    if (!c->name.starts_with(u"_")) registered.push_back(c->name);
  std::vector<UString> expected;
  for (const EngineClass& c : ENGINE_CLASSES)
    if (!NOT_BUILT_YET.contains(c.name)) expected.emplace_back(c.name);
  EXPECT_EQ(expected, registered);

  for (const EngineClass& c : ENGINE_CLASSES) {
    const RuntimeClass* record = m->findByName(c.name);
    if (NOT_BUILT_YET.contains(c.name)) {
      EXPECT_EQ(nullptr, record) << toUtf8(c.name) << " is built: take it off the list of classes not built yet";
      continue;
    }
    ASSERT_NE(nullptr, record) << toUtf8(c.name);
    EXPECT_EQ(RuntimeClass::engineClassID(c.name), record->classID);
    // A null parent is turned into an empty string to match the table's empty entry.
    EXPECT_EQ(c.parent, record->parent ? record->parent->name : UString()) << toUtf8(c.name);
    EXPECT_EQ(c.factory, record->factory != nullptr) << toUtf8(c.name);
  }
  // The engine classes come first, in the table's order.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(static_cast<std::int32_t>(i), m->findByName(expected[i])->index);
  EXPECT_LT(m->countClasses(), RPCCOUNT);

  std::unique_ptr<XafBase> holder(m->createByName<XafBase>(u"XafBasePointer"));
  ASSERT_NE(nullptr, holder);
  EXPECT_EQ(u"XafBasePointer", holder->getClass()->getName());
  // PropertyInt has no factory and cannot be created by name, so its getClass is checked on an
  // object built directly.
  PropertyInt anInt(u"i", 0, nullptr);
  EXPECT_EQ(&PropertyInt::staticClass(), anInt.getClass());
}

TEST(RuntimeClass, ProgramRegistryHasNoDuplicatesAndFindsTheServicesInItsArray) {
  RuntimeClassManager* m = RuntimeClassManager::getInstance();
  m->buildClassArray();
  EXPECT_FALSE(m->bBadClasses);
  EXPECT_EQ(m->countClasses(), static_cast<int>(m->classArray.size()));
  // Strictly less, so that neighbours with equal names fail as well as neighbours in the wrong
  // order.
  for (std::size_t i = 1; i < m->classArray.size(); ++i)
    EXPECT_LT(m->classArray[i - 1]->name, m->classArray[i]->name) << i;

  // The services sit in the sorted array at their own index.
  for (std::u16string_view name : {u"Logger", u"ErrorManager", u"ResourceManager", u"FileManager", u"TimeKeeper"}) {
    const RuntimeClass* record = m->findByName(name);
    ASSERT_NE(nullptr, record) << toUtf8(name);
    // Stops here on an index of -1, which the next line would otherwise use as a subscript.
    ASSERT_GE(record->index, 0) << toUtf8(name);
    EXPECT_EQ(record, m->classArray[record->index]) << toUtf8(name);
  }

  // Each service answers getClass with its own record.
  LogCapture capture;
  // Built after the capture, because the ResourceManager logs from its constructor.
  ErrorManager errors;
  ResourceManager resources;
  FileManager files;
  EXPECT_EQ(m->findByName(u"Logger"), capture.logger->getClass());
  EXPECT_EQ(m->findByName(u"ErrorManager"), errors.getClass());
  EXPECT_EQ(m->findByName(u"ResourceManager"), resources.getClass());
  EXPECT_EQ(m->findByName(u"FileManager"), files.getClass());
}

}  // namespace
