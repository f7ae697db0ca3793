/*
 * Records link themselves into a manager's list as they are constructed and leave it as they are
 * destroyed. buildClassArray turns that list into an array sorted by name, and a record's place
 * there becomes its index. Name lookups search the array when it is filled and fall back to the
 * list, while ID lookups walk the list alone.
 */
#include "core/RuntimeClass.h"

#include <algorithm>

#include "core/TextFormat.h"

RuntimeClass::RuntimeClass(std::uint32_t classID, std::u16string_view name, const RuntimeClass* parent, Factory factory,
                           RuntimeClassManager* manager, bool bPeerCreatable)
    : name(name),
      classID(classID),
      factory(factory),
      bPeerCreatable(bPeerCreatable),
      parent(parent == this ? nullptr : parent),
      manager(manager ? manager : RuntimeClassManager::getInstance()) {
  this->manager->add(this);
}

RuntimeClass::~RuntimeClass() { manager->remove(this); }

UString RuntimeClass::gameClassName(std::uint32_t classID) { return formatString(u"_%08x", classID); }

bool RuntimeClass::isKindOf(const RuntimeClass* kind) const {
  for (const RuntimeClass* c = this; c; c = c->parent)
    if (c == kind) return true;
  return false;
}

RuntimeClassManager* RuntimeClassManager::getInstance() {
  static RuntimeClassManager instance;
  return &instance;
}

void RuntimeClassManager::add(RuntimeClass* record) {
  record->next = head;
  head = record;
}

void RuntimeClassManager::remove(RuntimeClass* record) {
  // Walks the links rather than the records, so removing the head needs no special case.
  for (RuntimeClass** link = &head; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      break;
    }
  }
  auto found = std::find(classArray.begin(), classArray.end(), record);
  if (found == classArray.end()) return;
  classArray.erase(found);
  // Erasing closes the gap, so indexes are written anew: with records at 0, 1 and 2, removing the
  // one at 1 moves the last from 2 to 1.
  for (std::size_t i = 0; i < classArray.size(); ++i) classArray[i]->index = static_cast<int>(i);
}

void RuntimeClassManager::buildClassArray() {
  // A record registered after the build stays out of the array and keeps index -1, so build once
  // all classes are registered.
  if (!classArray.empty()) return;
  for (RuntimeClass* c = head; c; c = c->next) classArray.push_back(c);

  // A selection sort: it meets every pair of equal names while looking for the smallest.
  const std::size_t count = classArray.size();
  for (std::size_t p = 0; p + 1 < count; ++p) {
    std::size_t smallest = p;
    for (std::size_t i = p + 1; i < count; ++i) {
      int order = classArray[i]->name.compare(classArray[smallest]->name);
      if (order == 0) bBadClasses = true;
      if (order < 0) smallest = i;
    }
    std::swap(classArray[p], classArray[smallest]);
  }
  for (std::size_t i = 0; i < count; ++i) classArray[i]->index = static_cast<int>(i);
}

const RuntimeClass* RuntimeClassManager::findByName(std::u16string_view name) const {
  if (!classArray.empty()) {
    auto found = std::lower_bound(classArray.begin(), classArray.end(), name,
                                  [](const RuntimeClass* c, std::u16string_view n) { return c->name < n; });
    if (found != classArray.end() && (*found)->name == name) return *found;
  }
  // Reached before the array is built, for an unknown name, and for a record registered after the
  // build.
  for (const RuntimeClass* c = head; c; c = c->next)
    if (c->name == name) return c;
  return nullptr;
}

const RuntimeClass* RuntimeClassManager::findByIndex(int index) const {
  // Before the array is built its size is 0, so every index gives null.
  if (index < 0 || index >= static_cast<int>(classArray.size())) return nullptr;
  return classArray[index];
}

const RuntimeClass* RuntimeClassManager::findByID(std::uint32_t classID) const {
  for (const RuntimeClass* c = head; c; c = c->next)
    if (c->classID == classID) return c;
  return nullptr;
}

int RuntimeClassManager::countClasses() const {
  int count = 0;
  for (const RuntimeClass* c = head; c; c = c->next) ++count;
  return count;
}
