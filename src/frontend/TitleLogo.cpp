/*
 * Stacks four layers that follow one sprite's colour and transform, with a state machine changing
 * the subtitle's pictures. The constructor enters state 1, each state requests the next with a
 * delay, and the tick derives the subtitle's height from the time spent in the state.
 */
#include "frontend/TitleLogo.h"

#include <algorithm>
#include <cmath>

#include "render/NamedResources.h"
#include "runtime/Xaf.h"

namespace {

constexpr float SUBTITLE_DROP = -130.0f;
constexpr double FIRST_WAIT = 2.0;
// Matches the fold, which ends flat after 4 s, so the pictures change unseen.
constexpr double SUBTITLE_TIME = 4.0;

}  // namespace

TitleLogo::TitleLogo() {
  delay = 0.0;
  lifetime = 999999.0;
  fadeInTime = 0.0;
  fadeOutTime = 0.0;
  bDeleteWhenDone = true;
  const Vector3f subtitleAt(0.0f, SUBTITLE_DROP, 0.0f);
  glow.setSkin(findSkin(u"logo:0"));
  logo.setSkin(findSkin(u"logo:1"));
  subtitleGlow.setPosition(subtitleAt);
  subtitle.setPosition(subtitleAt);
  setState(1, 0.0);
}

void TitleLogo::onStateChange() {
  switch (state) {
    case 1:
      setState(2, FIRST_WAIT);
      break;
    case 2:
      subtitle.setSkin(findSkin(u"logo:3"));
      subtitleGlow.setSkin(findSkin(u"logo:2"));
      setState(3, SUBTITLE_TIME);
      break;
    case 3: {
      const bool bHoliday = xaf && xaf->bHoliday;
      subtitle.setSkin(findSkin(bHoliday ? u"logoHoliday:1" : u"logo:5"));
      subtitleGlow.setSkin(findSkin(bHoliday ? u"logoHoliday:0" : u"logo:4"));
      setState(2, SUBTITLE_TIME);
      break;
    }
    default:
      break;
  }
}

void TitleLogo::tick(double time, double dt) {
  FadingSprite::tick(time, dt);
  logo.color = color;
  subtitle.color = color;
  // The factor runs from 0.5 to 1, so an alpha of 200 pulses between 100 and 200.
  const auto pulse = static_cast<std::uint32_t>((0.25 * std::sin(2.0 * time) + 0.75) * color.getAlpha());
  // Only the alpha byte is replaced; the glow keeps its own red, green and blue.
  glow.color = UColor((glow.color.argb & 0x00ffffffu) | pulse << 24);
  subtitleGlow.color = UColor((subtitleGlow.color.argb & 0x00ffffffu) | pulse << 24);
  if (state == 2 || state == 3) {
    const double m = timeInState;
    double f = 1.0;
    if (m < 1.0) {
      // Half a second in gives 0.75, and 3.5 s gives 0.75 again on the way down.
      f = 1.0 - (1.0 - m) * (1.0 - m);
    } else if (m > 3.0) {
      // The clamp holds the height at zero if the state outlasts 4 s.
      const double t = std::clamp(m - 3.0, 0.0, 1.0);
      f = 1.0 - t * t;
    }
    subtitle.setScale(1.0f, static_cast<float>(f), 1.0f);
    subtitleGlow.setScale(1.0f, static_cast<float>(f), 1.0f);
  }
}

void TitleLogo::render() {
  if (bHidden || delay > 0.0) return;
  for (Renderable* layer : {&glow, &logo, &subtitleGlow, &subtitle})
    if (layer->pSkin) layer->render();
}

void TitleLogo::updateXform() {
  FadingSprite::updateXform();
  for (Renderable* layer : {&glow, &logo, &subtitleGlow, &subtitle}) layer->setPostXform(xform);
}
