#pragma once
// One process of the system report's process tree. Its children are the processes it started;
// the tree's root stands for no process (id -1) and holds every process whose parent is unknown.

#include <memory>
#include <vector>

#include "core/UString.h"
#include "core/XafBase.h"
#include "platform/SystemInfo.h"

class XafProcessEntry : public XafBase {
 public:
  // The root: no process.
  XafProcessEntry() = default;
  explicit XafProcessEntry(const platform::SystemInfo::Process& process);

  // Builds the tree of the snapshot: each process goes under its parent, also when the parent comes
  // later in the snapshot.
  static std::unique_ptr<XafProcessEntry> buildTree(const std::vector<platform::SystemInfo::Process>& snapshot);

  // This entry when it has the id, else the first match among its children, depth first; or null.
  XafProcessEntry* findByProcessId(int id);
  // Logs "<prefix>|_ <name>", then the children one level deeper.
  void dump(const UString& prefix);

  int processId = -1;
  int parentProcessId = 0;
  UString exeName;
};
