/*
 * Builds a process tree from a flat list of id, parent id and name, then checks it by lookups and
 * by the indented text it logs.
 */
#include <gtest/gtest.h>

#include "runtime/XafProcessEntry.h"
#include "support/LogCapture.h"

namespace {

TEST(XafProcessEntry, EveryProcessEndsUpUnderItsParent) {
  LogCapture capture;
  // The child is listed before its parent; 4's parent is not listed at all.
  auto root = XafProcessEntry::buildTree({{2, 1, "child"}, {1, 0, "init"}, {3, 1, "second"}, {4, 9, "orphan"}});
  ASSERT_NE(nullptr, root->findByProcessId(2));
  EXPECT_EQ(root->findByProcessId(1), root->findByProcessId(2)->getParentObject());
  // Parent 9 is unknown, so 4 hangs directly under the root, beside init.
  EXPECT_EQ(root.get(), root->findByProcessId(4)->getParentObject());
  EXPECT_EQ(nullptr, root->findByProcessId(7));

  root->dump(u"");
  // The root has no name; the bar before child and second is there because orphan still follows
  // init.
  EXPECT_EQ((std::vector<std::string>{"XafProcessEntry::dump(): |_ ", "XafProcessEntry::dump():   |_ init",
                                      "XafProcessEntry::dump():   | |_ child", "XafProcessEntry::dump():   | |_ second",
                                      "XafProcessEntry::dump():   |_ orphan"}),
            capture.texts());
}

}  // namespace
