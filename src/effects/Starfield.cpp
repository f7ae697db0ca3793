#include "effects/Starfield.h"

#include <cmath>

#include "effects/EffectDetail.h"
#include "platform/InputTypes.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

namespace {

constexpr UColor BLACK{0xff000000u};

// The keys that ask the engine for a TGA screenshot were pressed in this frame.
bool isTgaScreenshotFrame() {
  const XafInput* input = xaf ? xaf->pXafInput : nullptr;
  return input && input->wasKeyPressed(platform::DIK_F9) && input->isKeyDown(platform::DIK_RSHIFT);
}

}  // namespace

Starfield::Starfield(bool bHyperspace) : bHyperspace(bHyperspace) {
  setSkin(findSkin(bHyperspace ? u"starfieldHyperspace:0" : u"starfield:0"));
}

void Starfield::render() {
  if (xaf && xaf->pXafGraphics && xaf->pXafGraphics->bAlphaMaskMode) return;
  if (bHyperspace && !isHighDetail()) return;
  if (color.getAlpha() == 0) return;
  const Context* context = Context::getCurrent();
  if (!context || !context->pCamera || !pSkin) return;
  const WorldRect view = context->pCamera->getViewRect(0.0f);
  if (isTgaScreenshotFrame()) {
    drawFilledRect(view, BLACK);
    return;
  }
  const float w = pSkin->width, h = pSkin->height;
  // Empty star images are outside the contract, and so is a view that is no rectangle: neither
  // would ever end the loops.
  if (!(w > 0.0f && h > 0.0f)) return;
  if (!std::isfinite(view.left) || !std::isfinite(view.bottom) || !std::isfinite(view.right) ||
      !std::isfinite(view.top))
    return;
  const auto firstColumn = static_cast<std::int64_t>(std::floor(view.left / w));
  const auto firstRow = static_cast<std::int64_t>(std::floor(view.bottom / h));
  // Each point from its whole index, so that no sum of steps drifts off the grid.
  for (std::int64_t row = firstRow; static_cast<float>(row) * h < view.top; ++row)
    for (std::int64_t column = firstColumn; static_cast<float>(column) * w < view.right; ++column) {
      setPosition(static_cast<float>(column) * w, static_cast<float>(row) * h, 0.0f);
      Renderable::render();
    }
}
