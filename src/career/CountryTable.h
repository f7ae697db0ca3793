#pragma once
// The countries a player can name as their location: the fixed table of 241 two-letter codes with
// the latitude and longitude of a point inside each (its capital, mostly), and the order in which
// the country selector lists them. Entry 0, "--", is "not specified" and lies at (0, 0).
//
// A country's name is text key COUNTRYNONE + its table index. The configuration keeps a position in
// the sort order, not a table index: position 1 is "AD", while table entry 1 is "AF".

#include <array>
#include <cstdint>

#include "core/Vector3f.h"

struct Country {
  const char16_t* code;  // ISO 3166-1 alpha-2, upper case; "--" for none
  float latitude;        // degrees, north positive
  float longitude;       // degrees, east positive
};

inline constexpr std::int32_t COUNTRY_COUNT = 241;

// The table, in its fixed order.
extern const std::array<Country, COUNTRY_COUNT> countryTable;

// Table indices by position in the selector: 0 stays at 0 ("--"), then the others by code. Every
// country selector rebuilds it when it is made; until the first one, every position holds 0.
extern std::array<std::int32_t, COUNTRY_COUNT> countrySortOrder;

// Fills the order with 0..240, then selection-sorts positions 1 to 239 by code (compared as UTF-16
// units): the smallest code of positions p..240 is swapped into p.
void rebuildCountrySortOrder();

// The table entry at a position of the sort order; positions outside 0..240 give entry 0.
const Country& countryAtPosition(std::int32_t position);
// The text key of the name of table entry index.
std::int32_t countryNameKey(std::int32_t index);

// The unit direction of a country's point: its latitude and longitude turned into radians in
// floats, then longLatToDirection. "--" gives (0, 0, -1).
Vector3f countryToLocation(const Country& country);
