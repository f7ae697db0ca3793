/*
 * Checks the registry that ties resource names to pointers: lookups in both directions, the fatal
 * paths for a missing and for a duplicate name, and the log lines written when a registry starts
 * and ends. A fatal error reaches these tests as a thrown FatalError, whose text isReport compares
 * up to the line number. The capture has to exist before the registry, because the registry logs
 * from its constructor.
 */
#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "support/LogCapture.h"

namespace {

// A fatal report ending in " Line: " and a line number, which this test does not pin down.
testing::AssertionResult isReport(const std::string& expectedBeforeLine, const UString& text) {
  const std::string actual = toUtf8(text);
  const std::string expected = expectedBeforeLine + "\n Line: ";
  // The size check rejects a report that stops right after " Line: ", since find_first_not_of also
  // gives npos when nothing is left to search.
  const bool bMatches = actual.starts_with(expected) && actual.size() > expected.size() &&
                        actual.find_first_not_of("0123456789", expected.size()) == std::string::npos;
  if (bMatches) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "report: " << actual;
}

// The registry only stores and compares resource pointers; these stand in for loaded resources.
class ResourceManagerTest : public testing::Test {
 protected:
  // Index must be 0 to 3. The result is only an address and must never be dereferenced as an
  // XafBase.
  XafBase* resource(int index) { return reinterpret_cast<XafBase*>(&slots[index]); }

  // Declared before the registry, so it is built first and destroyed last.
  LogCapture capture;
  ResourceManager registry;

 private:
  int slots[4] = {};
};

TEST_F(ResourceManagerTest, MapsNamesAndResourcesBothWays) {
  registry.addResource(resource(0), u"a");
  registry.addResource(resource(1), u"A");
  registry.addResource(resource(2), u"gfx/chicken.tga");
  EXPECT_EQ(resource(0), registry.find(true, u"a"));
  EXPECT_EQ(resource(1), registry.find(true, u"A"));
  EXPECT_EQ(resource(2), registry.find(false, u"gfx/chicken.tga"));
  EXPECT_EQ(u"A", registry.getName(resource(1)));
  // resource(3) was never added: an unknown pointer gives an empty name, not a fatal error.
  EXPECT_EQ(u"", registry.getName(resource(3)));
  EXPECT_EQ(3, registry.getCount());
}

TEST_F(ResourceManagerTest, UnknownNameIsNullOnRequestAndFatalOtherwise) {
  registry.addResource(resource(0), u"font");
  EXPECT_EQ(nullptr, registry.find(false, u"Font"));
  // Only the constructor's line is there, so the failed optional lookup logged nothing.
  EXPECT_EQ(std::vector<std::string>{"ResourceManager::ResourceManager(): Starting..."}, capture.texts());
  try {
    registry.find(true, u"sfx/missing.ogg");
    FAIL() << "a missing resource did not end the program";
  } catch (const FatalError& e) {
    EXPECT_TRUE(
        isReport("Error: Could not find resource 'sfx/missing.ogg'.\n"
                 " Function: ResourceManager::find()\n File: ResourceManager.cpp",
                 e.text));
  }
}

TEST_F(ResourceManagerTest, DuplicateNameIsAFatalAssertionAndKeepsTheFirst) {
  registry.addResource(resource(0), u"music");
  try {
    registry.addResource(resource(1), u"music");
    FAIL() << "a duplicate name was accepted";
  } catch (const FatalError& e) {
    EXPECT_TRUE(
        isReport("Error: Assertion failed.\n Statement: map.find(key) == map.end()\n"
                 " Function: ResourceManager::addResource()\n File: ResourceManager.cpp",
                 e.text));
  }
  // The rejected call leaves both directions as they were: the name still leads to the first
  // resource, and the second has no name.
  EXPECT_EQ(resource(0), registry.find(true, u"music"));
  EXPECT_EQ(u"", registry.getName(resource(1)));
  EXPECT_EQ(1, registry.getCount());
}

TEST(ResourceManager, DestructorReportsTheNumberOfResourcesAdded) {
  LogCapture capture;
  std::vector<int> slots(812);
  {
    ResourceManager registry;
    // The names run from r0 to r811, taken from each slot's offset, so none trips the duplicate
    // assertion.
    for (int& slot : slots)
      registry.addResource(reinterpret_cast<XafBase*>(&slot), formatString(u"r%d", int(&slot - slots.data())));
  }
  EXPECT_EQ((std::vector<std::string>{"ResourceManager::ResourceManager(): Starting...",
                                      "ResourceManager::~ResourceManager(): Destroying 812 resources."}),
            capture.texts());
}

}  // namespace
