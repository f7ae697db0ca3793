/*
 * Turns a flat process list into a parent-child tree and logs it as indented text. Each new entry
 * first collects its waiting children from the root's direct children, then looks for its own
 * parent. Searching and logging recurse through the child links.
 */
#include "runtime/XafProcessEntry.h"

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"

XafProcessEntry::XafProcessEntry(const platform::SystemInfo::Process& process)
    : processId(process.processId), parentProcessId(process.parentProcessId), exeName(fromUtf8(process.exeName)) {}

std::unique_ptr<XafProcessEntry> XafProcessEntry::buildTree(
    const std::vector<platform::SystemInfo::Process>& snapshot) {
  auto root = std::make_unique<XafProcessEntry>();
  for (const platform::SystemInfo::Process& process : snapshot) {
    auto* entry = new XafProcessEntry(process);
    // Processes listed earlier whose parent this is move under it, keeping their order.
    for (BasicLink* link = root->firstChild; link;) {
      auto* child = static_cast<XafProcessEntry*>(link);
      // Step on before the move, which relinks the child.
      link = link->next;
      if (child->parentProcessId == entry->processId) {
        root->removeChild(child);
        entry->addChild(child);
      }
    }
    // The entry is not linked in yet, so it cannot be found as its own parent and form a loop.
    XafProcessEntry* parent = root->findByProcessId(entry->parentProcessId);
    (parent ? parent : root.get())->addChild(entry);
  }
  return root;
}

XafProcessEntry* XafProcessEntry::findByProcessId(int id) {
  if (processId == id) return this;
  for (BasicLink* link = firstChild; link; link = link->next)
    if (XafProcessEntry* found = static_cast<XafProcessEntry*>(link)->findByProcessId(id)) return found;
  return nullptr;
}

void XafProcessEntry::dump(const UString& prefix) {
  logMessage("XafProcessEntry::dump", formatString(u"%s%s %s", prefix, u"|_", exeName));
  // The bar runs on only while a sibling follows below.
  const UString childPrefix = prefix + (next ? u"| " : u"  ");
  for (BasicLink* link = firstChild; link; link = link->next) static_cast<XafProcessEntry*>(link)->dump(childPrefix);
}
