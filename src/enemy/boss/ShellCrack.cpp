/*
 * Plays a random crack sound for a non-fatal hit, with the caller's own timestamp as the rate
 * limiter.
 */
#include "enemy/boss/ShellCrack.h"

#include <cstdint>

#include "core/ClientSideScope.h"
#include "core/LocalRandom.h"
#include "core/TextFormat.h"
#include "player/GameObject.h"
#include "render/NamedResources.h"

namespace {

constexpr std::int32_t CRACK_COUNT = 4;  // "yolkCrack1" to 4

}  // namespace

void playShellCrack(GameObject& boss, const Vector3f& where, bool bFatal, double& lastCrackTime, double spacing) {
  ClientSideScope side;
  if (!side.runs() || bFatal) return;
  const double now = GameObject::gameTime();
  // A hit exactly `spacing` seconds after the last crack is still silent, and silent hits do not
  // extend the wait.
  if (now <= lastCrackTime + spacing) return;
  const auto crack = 1 + static_cast<std::int32_t>(localRandom() % CRACK_COUNT);
  boss.playPositionalSound(findSound(formatString(u"yolkCrack%d", crack)), where, -0.25f, 0.25f);
  lastCrackTime = now;
}
