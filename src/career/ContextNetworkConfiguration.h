#pragma once
// The third page of the network wizard: the connection type, the most players a hosted game takes
// and the country, each written to the game configuration as soon as it changes (Cancel undoes
// nothing). The most players follow the connection type: building the page and every change of
// type set them to the type's maximum, which also bounds the players item. Next goes on to the
// location page.

#include <array>
#include <cstdint>

#include "frontend/ContextMenu.h"

class MenuItemButton;
class MenuItemChoice;
class MenuItemCountry;
class MenuItemTextChoice;

class ContextNetworkConfiguration : public ContextMenu {
 public:
  // The most players for the connection types dial-up, ISDN, cable/ADSL and T1/LAN.
  static constexpr std::array<std::int32_t, 4> maxPlayersForConnection{2, 3, 4, 4};

  ContextNetworkConfiguration();

  // The menu, a change of connection type, and Next.
  void tickContents(double time, double dt) override;

  // Sets maxPlayers, and the players item's maximum, to the stored connection type's entry of
  // maxPlayersForConnection.
  void updateMaxPlayers();

  // --- fields, children of the page ---
  MenuItemTextChoice* connectionTypeItem;
  MenuItemChoice* maxPlayersItem;
  MenuItemCountry* countrySelector;
  MenuItemButton* nextButton;
};
