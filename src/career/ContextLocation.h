#pragma once
// The last page of the network wizard, "Your country": the country selector in the title row, the
// world map with a pin on the configured location, and Cancel and Finish. Choosing a country or
// clicking on the map sets the location and moves the pin; over the map the pointer becomes a
// crosshair. Finish marks the network as set up, and stays disabled while the location is still
// (or again) the unchosen default (0, 0, -1). Whatever was chosen stays in the configuration even
// when the page is cancelled.

#include "frontend/ContextMenu.h"

class MenuItemButton;
class MenuItemCountry;
class MessageViewer;
class Renderable;
class WorldMap;

class ContextLocation : public ContextMenu {
 public:
  // The location counts as unchosen while -z exceeds this.
  static constexpr float UNCHOSEN_MIN_DEPTH = 0.9999f;

  ContextLocation();

  // The Finish rule, the menu, the pointer over the map, a click on the map, the selector's click
  // and Finish.
  void tickContents(double time, double dt) override;

  // Whether the pointer (world coordinates) lies on the map.
  bool isPointerOverMap() const;

  // --- fields, children of the page ---
  MenuItemCountry* countrySelector;
  WorldMap* worldMap;
  Renderable* crosshair;
  MessageViewer* hints;
  MenuItemButton* finishButton;
};
