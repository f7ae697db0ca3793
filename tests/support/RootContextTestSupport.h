#pragma once
// The root context on the headless render engine: application globals with their stand-in
// records, an empty stack, the test's own text table, and screens that record what the root
// context does to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "render/Global.h"
#include "runtime/XafInput.h"
#include "support/LanguageTestSupport.h"
#include "support/RenderTestSupport.h"

namespace roottest {

// What happened to the recording screens, in order: "A activate first", "A activate again",
// "A deactivate covered", "A deactivate final", "A deleted".
inline std::vector<std::string>& events() {
  static std::vector<std::string> list;
  return list;
}

class RecordingScreen : public Context {
 public:
  explicit RecordingScreen(std::string name) : name(std::move(name)) {}
  ~RecordingScreen() override { events().push_back(name + " deleted"); }
  void onActivate(bool bFirst) override { events().push_back(name + (bFirst ? " activate first" : " activate again")); }
  void onDeactivate(bool bFinal) override {
    events().push_back(name + (bFinal ? " deactivate final" : " deactivate covered"));
  }
  void tickContents(double time, double dt) override {
    ++ticks;
    Context::tickContents(time, dt);
  }
  const std::string name;
  int ticks = 0;
};

// Makes, for ScreenRegistry, a recording screen named Name that deletes itself when it closes:
// ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, &makeRecordingScreen<"wizard">).
template <std::size_t N>
struct ScreenName {
  constexpr ScreenName(const char (&text)[N]) { std::copy_n(text, N, name); }
  char name[N];
};
template <ScreenName Name>
Context* makeRecordingScreen() {
  auto* screen = new RecordingScreen(Name.name);
  screen->bAutoDelete = true;
  return screen;
}

// The net manager's double: its arguments in its name ("net manager 0 0 0": the game type, the
// friends flag, the no-match flag). Like the real one it deletes itself when finished and lets go
// of the game globals' pointer when it goes. Made through NetManagerScreenSeam with
// makeNetManagerDouble.
class NetManagerDouble : public RecordingScreen {
 public:
  NetManagerDouble(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch)
      : RecordingScreen("net manager " + std::to_string(gameType) + " " + std::to_string(bFriendsGame) + " " +
                        std::to_string(bDoNotMatch)) {
    bAutoDelete = true;
  }
  ~NetManagerDouble() override {
    if (gameGlobal() && gameGlobal()->netManager == this) gameGlobal()->netManager = nullptr;
  }
};
inline Context* makeNetManagerDouble(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
  return new NetManagerDouble(gameType, bFriendsGame, bDoNotMatch);
}

// Fills a seam for the life of the object and puts back what was there.
template <typename SeamType>
class FilledSeam {
 public:
  template <typename Function>
  explicit FilledSeam(Function function) : saved(SeamType::fill(function)) {}
  ~FilledSeam() { SeamType::fill(saved); }

 private:
  decltype(SeamType::get()) saved;
};

class RootContextTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    events().clear();
    // The exit confirmation reads its texts from the table: English with "," as separator, French
    // with a space.
    texts.at(0, THOUSANDSEPARATOR) = u",";
    texts.at(1, THOUSANDSEPARATOR) = u" ";
    table = texts.build();
    table->setLanguage(0);
    // In place of the engine's own table, which comes back for the shut-down.
    engineTable = std::exchange(engine->pLanguage, table.get());
    globals = std::make_unique<Global>();
    globals->contextManager = new ContextManager;
    root = globals->contextManager;
    input = engine->pXafInput;
  }
  void TearDown() override {
    globals.reset();
    engine->pLanguage = engineTable;
    table.reset();
    RenderTest::TearDown();
  }

  // One engine turn of the root context with these input codes down now (and none at the previous
  // poll, unless held), the engine clock moved on by step seconds.
  void turn(std::initializer_list<std::int32_t> down = {}, double step = 0.01) {
    clock.advanceSeconds(step);
    input->previousKeyState = input->keyState;
    input->keyState.fill(0);
    for (std::int32_t code : down) input->keyState[code] = 0x80;
    root->update(0.0, 0.0);
  }
  RecordingScreen* pushScreen(const std::string& name) {
    auto* screen = new RecordingScreen(name);
    screen->bAutoDelete = true;
    root->push(screen);
    return screen;
  }

  languagetest::TestTexts texts;
  std::unique_ptr<Language> table;
  TextTable* engineTable = nullptr;
  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
  XafInput* input = nullptr;
};

}  // namespace roottest
