#pragma once
// The render tests' fixture: a headless engine (tests/support/HeadlessEngine.h) started for each
// test, and what the tests read back of the recording device. A test that scripts the keyboard and
// joysticks sets createInputSystem before startEngine.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/ByteBuffer.h"
#include "core/FileManager.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "core/Vector3f.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "support/HeadlessEngine.h"

// Each component of the actual vector within the tolerance of the expected one.
inline void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class RenderTest : public testing::Test, protected HeadlessEngine {
 protected:
  void SetUp() override { startEngine(); }
  void TearDown() override { stopEngine(); }

  // The recorded calls whose text starts with prefix.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : device->calls())
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }

  // Where a draw put its quad's top-left corner (vertex 0) in the world.
  static Vector3f topLeftOf(const platform::RecordingGraphicsDevice::DrawRecord& draw) {
    const platform::DeviceVertex& v = draw.vertices.at(0);
    const platform::D3DMATRIX& m = draw.world;
    return Vector3f(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1], 0.0f);
  }
};
