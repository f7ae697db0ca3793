/*
 * Looks up resources by name and kind through the free functions and checks what they return or
 * which fatal text they end with. Those functions use the registry that coreServices() points to,
 * so the fixture puts its own there and gives the engine's back afterwards. The tests register
 * plain objects owned by the fixture and then ask for them under right, missing or mismatched
 * names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/CoreServices.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "support/FatalText.h"
#include "support/RenderTestSupport.h"

using testing::HasSubstr;

namespace {

// A registry of its own in place of the engine's for the length of a test (a quad needs the
// engine's graphics device).
class NamedResources : public RenderTest {
 protected:
  // The base class must set up first, since the quad needs its graphics device. The registry is
  // swapped last, so that work sees the engine's own one.
  void SetUp() override {
    RenderTest::SetUp();
    quadHolder = std::make_unique<Quad>();
    engines = std::exchange(coreServices().resourceManager, &registry);
  }
  void TearDown() override {
    // The engine's registry goes back before the quad and the base class are torn down. It also
    // keeps the shared pointer from outliving the fixture's registry, or the local one that a test
    // may have put there.
    coreServices().resourceManager = engines;
    quadHolder.reset();
    RenderTest::TearDown();
  }

  ResourceManager registry;
  ResourceManager* engines = nullptr;
  std::unique_ptr<Quad> quadHolder;
  Skin skin;
  FontQuad font;
  SourceData data{0, u""};
};

TEST_F(NamedResources, FindsEachKindUnderItsName) {
  registry.addResource(&skin, u"skin");
  registry.addResource(quadHolder.get(), u"quad");
  registry.addResource(&font, u"font");
  registry.addResource(&data, u"data");
  EXPECT_EQ(&skin, findSkin(u"skin"));
  // A quad is a skin too.
  EXPECT_EQ(quadHolder.get(), findSkin(u"quad"));
  EXPECT_EQ(quadHolder.get(), findQuad(u"quad"));
  EXPECT_EQ(&font, findFont(u"font"));
  EXPECT_EQ(&data, findDataBlock(u"data"));
  EXPECT_TRUE(isResourceRegistered(u"data"));
  EXPECT_FALSE(isResourceRegistered(u"nothing"));
  // For a missing name the optional lookup returns null where findTexture is fatal. A name held by
  // another kind is fatal for both, as the last test shows.
  EXPECT_EQ(nullptr, findOptionalTexture(u"nothing"));
}

TEST_F(NamedResources, AMissingNameEndsTheProgramButForTheOptionalLookup) {
  // The two play functions are included because they look the sound up by name too, and must fail
  // in the same way before anything is played.
  const std::function<void()> lookups[] = {
      [] { findSkin(u"thing"); },      [] { findTexture(u"thing"); },     [] { findQuad(u"thing"); },
      [] { findSound(u"thing"); },     [] { findSoundStream(u"thing"); }, [] { findFont(u"thing"); },
      [] { findDataBlock(u"thing"); }, [] { playSound(u"thing"); },       [] { playSoundAtFrequency(u"thing", 2.0f); },
  };
  for (const auto& lookup : lookups) EXPECT_THAT(fatalText(lookup), HasSubstr("Could not find resource 'thing'."));
}

// The kinds are not symmetrical: a quad can be found as a skin, but a plain skin is refused as a
// quad.
TEST_F(NamedResources, ANameOfAnotherKindEndsTheProgramWithTheNameAndBothKinds) {
  struct Case {
    XafBase* registered;
    std::function<void()> lookup;
    const char* message;
  };
  const Case cases[] = {
      {&data, [] { findSkin(u"thing"); }, "Resource 'thing' is a data block, not a skin."},
      {quadHolder.get(), [] { findTexture(u"thing"); }, "Resource 'thing' is a quad, not a texture."},
      {&skin, [] { findQuad(u"thing"); }, "Resource 'thing' is a skin, not a quad."},
      {quadHolder.get(), [] { findSound(u"thing"); }, "Resource 'thing' is a quad, not a sound."},
      {&font, [] { findSoundStream(u"thing"); }, "Resource 'thing' is a font, not a sound stream."},
      {&data, [] { findFont(u"thing"); }, "Resource 'thing' is a data block, not a font."},
      {quadHolder.get(), [] { findDataBlock(u"thing"); }, "Resource 'thing' is a quad, not a data block."},
      {&font, [] { findOptionalTexture(u"thing"); }, "Resource 'thing' is a font, not a texture."},
      {&data, [] { playSound(u"thing"); }, "Resource 'thing' is a data block, not a sound."},
  };
  for (const Case& c : cases) {
    // A new registry for each case lets them all use the name "thing" without one registration
    // meeting the last.
    ResourceManager one;
    coreServices().resourceManager = &one;
    one.addResource(c.registered, u"thing");
    EXPECT_THAT(fatalText(c.lookup), HasSubstr(c.message));
  }
}

}  // namespace
