/*
 * Builds the page in its constructor: two selectors, each tied to one mouse button field of the
 * configuration, then the Back item.
 */
#include "frontend/ContextMouseOptions.h"

#include "frontend/MenuItemMouseButton.h"
#include "generated/TextKey.h"
#include "runtime/GameConfiguration.h"

namespace {

constexpr std::int32_t ROW_WIDTH = 192;
constexpr std::int32_t LAST_BUTTON = 2;  // left, right, middle

}  // namespace

ContextMouseOptions::ContextMouseOptions() : OptionsPage(text(DEVICE_MOUSE)) {
  GameConfiguration& config = options();
  auto selector = [this](float y, std::int32_t* field, std::int32_t caption) {
    // The selector is given the field's address rather than a copy, so the configuration has to
    // outlive the page.
    auto* item = new MenuItemMouseButton(0.0f, y, 0.0f, field, 0, LAST_BUTTON, ENUMCONTROLSMOUSEBUTTON0, text(caption),
                                         text(CONTROLSMOUSEBUTTONSHINT));
    item->setWidth(ROW_WIDTH);
    addItem(item);
  };
  selector(rows(1), &config.mouseFireButton, CONTROLSFIRE);
  selector(0.0f, &config.mouseMissileButton, CONTROLSALTFIRE);
  addBackItem();
}
