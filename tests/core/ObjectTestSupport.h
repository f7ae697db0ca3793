#pragma once
// Shared by the object model tests: a fresh list of all objects for each test, and an engine
// object that writes what happens to it into a shared log.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CoreServices.h"
#include "core/ObjectList.h"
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
