#include <gtest/gtest.h>

#include "core/ErrorManager.h"

namespace {

void failingCheck(int playerID) { XAF_ASSERT(playerID < 4); }

TEST(ErrorManager, AssertionReportFormat) {
  try {
    failingCheck(7);
    FAIL() << "the assertion did not fire";
  } catch (const FatalError& e) {
    EXPECT_EQ(formatString(u"Error: Assertion failed.\n Statement: playerID < 4\n Function: %hs()\n"
                           u" File: ErrorManagerTest.cpp\n Line: %d", "{anonymous}::failingCheck", 7),
              e.text);
  }
  EXPECT_NO_THROW(failingCheck(3));
}

TEST(ErrorManager, QualifiedFunctionNames) {
  EXPECT_EQ("ResourceManager::addResource",
            qualifiedFunctionName("void ResourceManager::addResource(XafBase*, const UString&)"));
  EXPECT_EQ("Xaf::Xaf", qualifiedFunctionName("Xaf::Xaf()"));
  EXPECT_EQ("Foo::operator()", qualifiedFunctionName("int Foo::operator()(int) const"));
}

}  // namespace
