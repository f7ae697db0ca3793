#pragma once
// Menu tests: a fixture item with navigation points that counts the pointer clicks landing on
// them, and a headless engine whose keyboard and two joysticks the test scripts frame by frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ResourceManager.h"
#include "frontend/ContextMenu.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/MenuItemButton.h"
#include "frontend/NavigableItem.h"
#include "platform/ScriptedInputSystem.h"
#include "platform/VorbisEncoder.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/Global.h"
#include "render/Texture.h"
#include "runtime/PointerMapping.h"
#include "runtime/Sound.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "runtime/XafInputHost.h"
#include "support/BrowserStandIn.h"
#include "support/FileTestSupport.h"
#include "support/GlyphPages.h"
#include "support/ImageTestSupport.h"
#include "support/LanguageTestSupport.h"
#include "support/RenderTestSupport.h"

namespace menutest {

// An item at fixed navigation points (pointer coordinates). A pointer contact pressed within one
// unit of a point is a click on it.
class PointItem : public NavigableItem {
 public:
  explicit PointItem(std::vector<Vector3f> points) : points(std::move(points)) {}

  Vector3f getNavigationPoint(std::int32_t i) override {
    return i >= 0 && static_cast<std::size_t>(i) < points.size() ? points[static_cast<std::size_t>(i)] : END_OF_POINTS;
  }
  void tick(double time, double dt) override {
    NavigableItem::tick(time, dt);
    XafInput& input = *xaf->pXafInput;
    if (!input.isContactPressed(0)) return;
    for (const Vector3f& point : points)
      if (input.getContact(0)->position.distance(point) < 1.0f) ++clicks;
  }

  std::vector<Vector3f> points;
  int clicks = 0;
};

// Joystick j's direction k and button b in the input's code space.
constexpr int joystickCode(int j, int k) { return XafInput::JOYSTICK_CODES + XafInput::CODES_PER_JOYSTICK * j + k; }

class MenuTest : public RenderTest {
 protected:
  void SetUp() override {
    createInputSystem = [this] {
      auto system = std::make_unique<platform::ScriptedInputSystem>();
      // Two pads, sticks centred, hats released.
      for (const char* name : {"Pad 1", "Pad 2"}) {
        platform::ScriptedInputSystem::Joystick pad;
        pad.instanceName = pad.productName = name;
        for (auto& hat : pad.state.rgdwPOV) hat = 0xFFFFFFFFu;
        system->joysticks.push_back(pad);
      }
      devices = system.get();
      return system;
    };
    startEngine();
    // The engine turn begins its own scenes.
    graphics->dxDevice->EndScene();
    // The first read acquires the devices; from the next one on they report.
    input().poll();
  }

  XafInput& input() { return *engine->pXafInput; }
  MenuState& shared() { return engine->menuState; }

  // One engine turn with a menu (or the root context holding menus) as the root context.
  void turn(Context& root) { engine->frame(&root); }

  // Holds (or lets go of) keyboard keys and the pads' first buttons and hats.
  void key(int code, bool bDown) { devices->keys[code] = bDown ? 0x80 : 0; }
  void button(int pad, int b, bool bDown) { devices->joysticks[pad].state.rgbButtons[b] = bDown ? 0x80 : 0; }
  void hat(int pad, platform::DWORD direction) { devices->joysticks[pad].state.rgdwPOV[0] = direction; }

  // A key pressed in one turn and let go in the next.
  void tap(Context& root, int code) {
    key(code, true);
    turn(root);
    key(code, false);
    turn(root);
  }

  platform::ScriptedInputSystem* devices = nullptr;
};

// What the menu items and widgets need of the program around them, on any engine: a text table
// with English, a right-to-left language (1) and a language grouping digits with a space (2),
// the game's application globals with a root context, and the five fonts (uniform glyph pages from '!').
struct FrontEndWorld {
  void setUp(Xaf& engine) {
    texts.at(0, YES) = u"Yes";
    texts.at(0, NO) = u"No";
    texts.at(0, OK) = u"OK";
    texts.at(0, TextKey::FAILED) = u"Failed.";
    texts.at(1, LANGUAGEREADINGORDER) = u"RTL";
    // English's separator, and a left-to-right language (2) that groups digits with a space.
    texts.at(0, THOUSANDSEPARATOR) = u",";
    texts.at(2, THOUSANDSEPARATOR) = u" ";
    for (int language : {0, 1}) texts.at(language, LANGUAGECODEPAGE) = u"1252";
    // The items show the engine's input names, as the program's table fills them.
    table = texts.build(engine.pXafInput->inputNames);
    table->setLanguage(0);
    engineTable = std::exchange(engine.pLanguage, table.get());
    globals = makeGlobals();
    globals->contextManager = new ContextManager;
    root = globals->contextManager;
    FontQuad* Global::*fonts[] = {&Global::fontTiny, &Global::fontSmall, &Global::fontSmallOutline, &Global::fontMedium,
                                  &Global::fontLarge};
    for (FontQuad* Global::*font : fonts) {
      pages.push_back(makeUniformPage(94, 8, 16));
      auto made = std::make_unique<FontQuad>();
      made->addSourceTexture(pages.back().get(), u'!');
      made->updateScale();
      globals.get()->*font = made.get();
      owned.push_back(std::move(made));
    }
  }
  // Before the engine goes.
  void tearDown(Xaf& engine) {
    globals.reset();
    owned.clear();
    pages.clear();
    engine.pLanguage = engineTable;
    table.reset();
  }

  // Makes the application globals; a test may put in a derived class (a spy) before setUp. The
  // program's globals are always the game's, whose net manager the game screens reach.
  std::function<std::unique_ptr<Global>()> makeGlobals = [] {
    return std::unique_ptr<Global>(std::make_unique<GameGlobal>());
  };
  languagetest::TestTexts texts;
  std::unique_ptr<Language> table;
  TextTable* engineTable = nullptr;
  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
  std::vector<std::unique_ptr<Texture>> pages;
  std::vector<std::unique_ptr<XafBase>> owned;  // fonts, sounds, textures
};

// The mouse at a world point of an unmoved camera (world (0, 0) the screen's centre), as the
// window's messages bring it.
inline Vector3f windowPoint(XafInput& input, float x, float y) {
  const PointerMapping mapping = input.host.getPointerMapping();
  return mapping.screenToWindow(static_cast<float>(mapping.screenWidth) / 2.0f + x,
                                static_cast<float>(mapping.screenHeight) / 2.0f + y, 0.0f);
}
inline void mouseMove(XafInput& input, float x, float y) {
  const Vector3f at = windowPoint(input, x, y);
  input.onMouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
}
inline void mouseDown(XafInput& input, float x, float y) {
  const Vector3f at = windowPoint(input, x, y);
  input.onMouseButtonDown(static_cast<int>(at.x), static_cast<int>(at.y), 0);
}
inline void mouseUp(XafInput& input, float x, float y) {
  const Vector3f at = windowPoint(input, x, y);
  input.onMouseButtonUp(static_cast<int>(at.x), static_cast<int>(at.y), 0);
}
// A press at one point and a release at another, one engine turn each, and a turn after.
inline void drag(Xaf& engine, TurnContext* root, float x0, float y0, float x1, float y1) {
  XafInput& input = *engine.pXafInput;
  mouseMove(input, x0, y0);
  engine.frame(root);
  mouseDown(input, x0, y0);
  engine.frame(root);
  mouseMove(input, x1, y1);
  engine.frame(root);
  mouseUp(input, x1, y1);
  engine.frame(root);
  engine.frame(root);
}

// The menu items and widgets on the headless engine with fixture frame, logo and bar textures
// under the front end's names and the "mouseClick" and "pop" sounds.
class WidgetTest : public MenuTest {
 protected:
  // Frame sheets: three 64 × 50 skins for the buttons, two for the edit box; logo skins 40 × 20.
  static constexpr int FRAME_SKIN_WIDTH = 64, FRAME_SKIN_HEIGHT = 50;

  void SetUp() override {
    MenuTest::SetUp();
    world.setUp(*engine);
    globals = world.globals.get();
    root = world.root;
    addSheet(u"gui-game-button", 3, FRAME_SKIN_WIDTH, FRAME_SKIN_HEIGHT);
    addSheet(u"gui-game-editbox", 2, FRAME_SKIN_WIDTH, FRAME_SKIN_HEIGHT);
    addSheet(u"logo", 6, 40, 20);
    addSheet(u"logoHoliday", 2, 40, 20);
    addSheet(u"bar", 2, 100, 10);
    const std::vector<std::uint8_t> tone = platform::VorbisEncoder::encodeTone(22050, 1, 2205);
    for (const char16_t* name : {u"mouseClick", u"pop"}) {
      const std::string file = (folder.path() / (toUtf8(name) + ".ogg")).string();
      testsupport::writeFile(file, std::string(tone.begin(), tone.end()));
      auto sound = std::make_unique<Sound>(0, 8, fromUtf8(file));
      engine->pResourceManager->addResource(sound.get(), name);
      world.owned.push_back(std::move(sound));
    }
  }

  void TearDown() override {
    world.tearDown(*engine);
    sheets.clear();
    MenuTest::TearDown();
  }

  // A sheet of count skins side by side, w × h each, registered under name and "<name>:<i>".
  void addSheet(const char16_t* name, int count, int w, int h) {
    const std::string file = toUtf8(name) + ".tga";
    testsupport::writeFile(
        folder.path() / file,
        imagetest::makeTga(w * count, h, std::vector<std::uint32_t>(std::size_t(w * count * h), 0xff808080u)));
    std::string ini;
    for (int i = 0; i < count; ++i)
      ini += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(i * w) + "\ntop=0\nwidth=" + std::to_string(w) +
             "\nheight=" + std::to_string(h) + "\n";
    testsupport::writeFile(folder.path() / (file + ".ini"), ini);
    sheets[name] = std::make_unique<Texture>(0, folder / file);
    registerTextureAs(*engine->pResourceManager, *sheets[name], name);
  }

  // A menu on the root context, activated.
  ContextMenu* pushMenu() {
    auto* menu = new ContextMenu;
    menu->bAutoDelete = true;
    root->push(menu);
    step();
    return menu;
  }

  // One engine turn of the root context.
  void step() { engine->frame(root); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  void mouseMove(float x, float y) { menutest::mouseMove(input(), x, y); }
  void mouseDown(float x, float y) { menutest::mouseDown(input(), x, y); }
  void mouseUp(float x, float y) { menutest::mouseUp(input(), x, y); }
  void drag(float x0, float y0, float x1, float y1) { menutest::drag(*engine, root, x0, y0, x1, y1); }
  void click(float x, float y) { drag(x, y, x, y); }
  void clickItem(const Renderable& item) { click(item.position.x, item.position.y); }
  // A link clicked: the page goes to the stand-in browser at once.
  void openLink(const Renderable& link) { clickItem(link); }

  // A typed character, and a turn.
  void type(char16_t c) {
    input().charTyped(c);
    step();
  }

  // A screen pushed on the root context and activated.
  template <typename Screen, typename... Args>
  Screen* open(Args... args) {
    auto* screen = new Screen(args...);
    root->push(screen);
    step();
    return screen;
  }

  // Switches the table's language (1 reads right to left).
  void setLanguage(int language) { world.table->setLanguage(language); }

  testsupport::TempFolder folder;
  FrontEndWorld world;
  Global* globals = nullptr;
  ContextManager* root = nullptr;
  BrowserStandIn browser;
  std::map<std::u16string, std::unique_ptr<Texture>> sheets;
};

}  // namespace menutest
