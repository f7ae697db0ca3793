#pragma once
// Shared by the object model tests: a fresh list of all objects for each test, and an engine
// object that writes what happens to it into a shared log.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectList.h"
#include "core/Packet.h"
#include "core/RoleInterface.h"
#include "core/XafBase.h"

// Installs its own list of all objects for the test's lifetime.
class ObjectModelTest : public testing::Test {
 protected:
  void SetUp() override {
    previous = coreServices().objectList;
    coreServices().objectList = &objects;
  }
  void TearDown() override { coreServices().objectList = previous; }

  ObjectList objects;
  ObjectList* previous = nullptr;
};

// Appends "<event><name>" words to a log: "t" ticked, "r" rendered, "d" destroyed, "s" switched.
class LoggingObject : public XafBase {
 public:
  LoggingObject(std::string name, std::string* log) : name(std::move(name)), log(log) {}
  ~LoggingObject() override { write("d"); }

  void tick(double time, double dt) override {
    write("t");
    if (onTurn) onTurn();
    XafBase::tick(time, dt);
  }
  void render() override {
    write("r");
    if (onTurn) onTurn();
    XafBase::render();
  }
  void onStateChange() override { write("s"); }

  void write(const char* event) {
    if (!log->empty()) *log += ' ';
    *log += event + name;
  }

  std::string name;
  std::string* log;
  // Runs during the object's tick or render turn.
  std::function<void()> onTurn;
};

// A stand-in for the network role while a packet is read: UIDs name the objects it holds. It plays
// the server unless told otherwise.
class ObjectTable : public RoleInterface {
 public:
  void deleteEverywhere(XafBase* object) override { delete object; }
  XafBase* findObject(std::int32_t uid) override {
    XafBase* object = findObjectOrNull(uid);
    if (!object) ErrorManager::error(u"Could not find object ID %d", uid);
    return object;
  }
  XafBase* findObjectOrNull(std::int32_t uid) override {
    auto found = objects.find(uid);
    return found == objects.end() ? nullptr : found->second;
  }
  bool isServerRole() const override { return bServer; }
  void sendObjectCall(const ObjectCall&) override {}
  void add(XafBase& object, std::int32_t uid) {
    object.objectUID = uid;
    objects[uid] = &object;
  }
  std::map<std::int32_t, XafBase*> objects;
  bool bServer = true;
};

// The bytes a sequence of do-operations writes into a packet with the given flags.
inline std::vector<std::uint8_t> written(const std::function<void(Packet&)>& ops,
                                         std::uint32_t flags = PACKET_FILTER_1) {
  Packet p(flags);
  ops(p);
  return std::vector<std::uint8_t>(p.getData(), p.getData() + p.getLength());
}

// A reading packet with the given flags holding the given bytes.
inline std::unique_ptr<Packet> reading(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = PACKET_FILTER_1) {
  auto p = std::make_unique<Packet>(flags, static_cast<std::int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(p->getData(), bytes.data(), bytes.size());
  p->setReceived(static_cast<std::int32_t>(bytes.size()));
  return p;
}
