/*
 * Holds the countries with a point for each, and translates between three numberings: table index,
 * selector position and text key. rebuildCountrySortOrder fills the map from position to index,
 * which countryAtPosition then reads. Names go by table index, so a position must pass through
 * countrySortOrder before it reaches countryNameKey. countryToLocation turns an entry's degrees
 * into a direction on the globe.
 */
#include "career/CountryTable.h"

#include <numbers>
#include <string_view>
#include <utility>

#include "generated/TextKey.h"
#include "render/Global.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

}  // namespace

// The order of the rows is part of the data: countryNameKey adds a row's index to a text key, so a
// row moved or inserted here needs the texts moved alike. Adding or renaming a code also shifts
// the sorted positions that a saved configuration holds. COUNTRY_COUNT must match the number of
// rows, since a missing row would leave a null code for the sort to read.
const std::array<Country, COUNTRY_COUNT> countryTable = {{
    {u"--", 0.00f, 0.00f},     {u"AF", 34.46f, 69.18f},    {u"AL", 41.30f, 19.81f},    {u"DZ", 36.70f, 3.13f},
    {u"AS", -13.73f, 170.71f}, {u"AD", 42.51f, 1.53f},     {u"AO", -7.16f, 13.25f},    {u"AI", 18.25f, -62.83f},
    {u"AQ", -80.00f, 0.00f},   {u"AG", 17.33f, -60.20f},   {u"AR", -35.50f, -60.00f},  {u"AM", 40.16f, 44.51f},
    {u"AW", 12.53f, -69.96f},  {u"AU", -34.75f, 149.13f},  {u"AT", 48.20f, 16.36f},    {u"AZ", 40.48f, 49.93f},
    {u"BS", 25.08f, -76.66f},  {u"BH", 26.16f, 50.50f},    {u"BD", 23.71f, 90.43f},    {u"BB", 13.08f, -58.50f},
    {u"BY", 53.86f, 27.50f},   {u"BE", 50.85f, 4.35f},     {u"BZ", 17.30f, -87.50f},   {u"BJ", 6.38f, 2.70f},
    {u"BM", 32.33f, -63.25f},  {u"BT", 27.51f, 89.75f},    {u"BO", -15.66f, -67.83f},  {u"BA", 43.86f, 18.43f},
    {u"BW", -22.00f, 24.00f},  {u"BV", -53.56f, 3.40f},    {u"BR", -14.21f, -46.08f},  {u"IO", -6.00f, 72.00f},
    {u"BN", 4.86f, 115.00f},   {u"BG", 42.75f, 23.33f},    {u"BF", 12.25f, -0.50f},    {u"BI", -2.73f, 29.30f},
    {u"KH", 11.55f, 104.91f},  {u"CM", 3.83f, 11.58f},     {u"CA", 45.45f, -74.30f},   {u"CV", 15.03f, -22.43f},
    {u"KY", 19.33f, -80.60f},  {u"CF", 4.38f, 18.58f},     {u"TD", 12.16f, 14.98f},    {u"CL", -32.60f, -69.33f},
    {u"CN", 39.91f, 116.33f},  {u"CX", -9.50f, 105.66f},   {u"CC", -11.50f, 96.83f},   {u"CO", 4.56f, -74.00f},
    {u"KM", -10.33f, 43.26f},  {u"CG", -3.85f, 15.20f},    {u"CD", -3.66f, 15.25f},    {u"CK", -20.76f, -158.23f},
    {u"CR", 9.91f, -83.96f},   {u"CI", 6.81f, -4.71f},     {u"HR", 45.83f, 15.96f},    {u"CU", 23.13f, -81.63f},
    {u"CY", 35.16f, 33.41f},   {u"CZ", 50.08f, 14.36f},    {u"DK", 56.00f, 10.00f},    {u"DJ", 11.13f, 42.33f},
    {u"DM", 15.33f, -60.60f},  {u"DO", 19.00f, -69.33f},   {u"TP", -7.51f, 125.56f},   {u"EC", 0.25f, -77.41f},
    {u"EG", 30.01f, 31.23f},   {u"SV", 13.66f, -88.83f},   {u"GQ", 3.75f, 8.83f},      {u"ER", 15.31f, 38.91f},
    {u"EE", 59.36f, 24.80f},   {u"ET", 9.03f, 38.70f},     {u"FK", -50.33f, -58.15f},  {u"FO", 62.08f, -5.06f},
    {u"FJ", -17.90f, 178.50f}, {u"FI", 60.25f, 25.05f},    {u"FR", 48.83f, 2.33f},     {u"FX", 48.83f, 2.33f},
    {u"GF", 5.08f, -51.70f},   {u"PF", -16.46f, -148.43f}, {u"TF", -43.00f, 67.00f},   {u"GA", 0.41f, 9.43f},
    {u"GM", 13.46f, -15.33f},  {u"GE", 41.71f, 44.83f},    {u"DE", 52.50f, 13.41f},    {u"GH", 5.58f, 0.10f},
    {u"GI", 37.33f, -4.65f},   {u"GR", 37.96f, 23.76f},    {u"GL", 64.16f, -50.41f},   {u"GD", 12.11f, -60.33f},
    {u"GP", 16.00f, -60.26f},  {u"GU", 13.46f, 144.78f},   {u"GT", 14.66f, -89.63f},   {u"GN", 9.48f, -12.18f},
    {u"GW", 11.75f, -14.25f},  {u"GY", 6.83f, -57.80f},    {u"HT", 18.66f, -71.66f},   {u"HM", -53.00f, 74.00f},
    {u"VA", 41.90f, 12.45f},   {u"HN", 14.08f, -86.76f},   {u"HK", 22.25f, 114.16f},   {u"HU", 47.48f, 19.08f},
    {u"IS", 64.16f, -20.05f},  {u"IN", 28.61f, 77.21f},    {u"ID", -5.85f, 106.81f},   {u"IR", 35.73f, 51.50f},
    {u"IQ", 33.33f, 44.50f},   {u"IE", 53.35f, -5.75f},    {u"IL", 32.18f, 35.16f},    {u"IT", 41.90f, 12.48f},
    {u"JM", 18.00f, -75.16f},  {u"JP", 36.00f, 138.00f},   {u"JO", 31.95f, 35.86f},    {u"KZ", 51.16f, 71.50f},
    {u"KE", -0.71f, 36.80f},   {u"KI", 1.50f, 173.00f},    {u"KP", 39.15f, 125.50f},   {u"KR", 36.51f, 127.50f},
    {u"KW", 29.50f, 48.00f},   {u"KG", 42.90f, 74.76f},    {u"LA", 17.96f, 102.60f},   {u"LV", 56.88f, 24.13f},
    {u"LB", 33.88f, 35.51f},   {u"LS", -28.70f, 27.50f},   {u"LR", 6.30f, -9.21f},     {u"LY", 32.81f, 13.11f},
    {u"LI", 47.13f, 9.51f},    {u"LT", 54.63f, 25.31f},    {u"LU", 49.61f, 6.15f},     {u"MO", 22.20f, 113.55f},
    {u"MK", 42.01f, 21.43f},   {u"MG", -17.08f, 47.51f},   {u"MW", -14.00f, 33.80f},   {u"MY", 3.15f, 101.68f},
    {u"MV", 4.00f, 73.46f},    {u"ML", 12.56f, -6.08f},    {u"MT", 35.90f, 14.51f},    {u"MH", 9.00f, 168.00f},
    {u"MQ", 14.60f, -60.96f},  {u"MR", 20.00f, -12.00f},   {u"MU", -19.71f, 57.55f},   {u"YT", -11.20f, 45.23f},
    {u"MX", 19.33f, -98.83f},  {u"FM", 6.91f, 158.15f},    {u"MD", 47.03f, 28.83f},    {u"MC", 43.73f, 7.40f},
    {u"MN", 46.00f, 105.00f},  {u"MS", 16.75f, -61.80f},   {u"MA", 32.00f, -5.00f},    {u"MZ", -24.03f, 32.53f},
    {u"MM", 16.75f, 96.33f},   {u"NA", -21.41f, 17.06f},   {u"NR", 0.53f, 166.91f},    {u"NP", 27.75f, 85.33f},
    {u"NL", 52.38f, 4.90f},    {u"AN", 12.08f, -69.00f},   {u"NC", -21.71f, 166.50f},  {u"NZ", -40.68f, 174.76f},
    {u"NI", 12.10f, -85.66f},  {u"NE", 13.45f, 2.10f},     {u"NG", 9.08f, 7.53f},      {u"NU", -18.96f, -168.96f},
    {u"NF", -29.00f, 167.95f}, {u"MP", 15.20f, 145.75f},   {u"NO", 59.91f, 10.75f},    {u"OM", 23.61f, 58.60f},
    {u"PK", 33.66f, 73.16f},   {u"PW", 7.33f, 134.46f},    {u"PA", 9.00f, -78.58f},    {u"PG", -8.60f, 147.13f},
    {u"PY", -24.83f, -56.50f}, {u"PE", -12.00f, -77.00f},  {u"PH", 14.66f, 121.05f},   {u"PN", -24.93f, -129.90f},
    {u"PL", 52.21f, 21.00f},   {u"PT", 38.70f, -8.83f},    {u"PR", 18.46f, -65.88f},   {u"QA", 25.25f, 51.58f},
    {u"RE", -20.90f, 55.60f},  {u"RO", 44.45f, 26.16f},    {u"RU", 55.75f, 37.58f},    {u"RW", -0.01f, 30.06f},
    {u"KN", 17.28f, -61.28f},  {u"LC", 14.03f, -59.03f},   {u"VC", 13.16f, -60.83f},   {u"WS", -12.16f, -170.16f},
    {u"SM", 43.91f, 12.50f},   {u"ST", 0.16f, 6.65f},      {u"SA", 24.68f, 46.70f},    {u"SN", 14.56f, -16.51f},
    {u"SC", -3.41f, 55.66f},   {u"SL", 8.50f, -12.71f},    {u"SG", 1.36f, 103.80f},    {u"SK", 48.16f, 17.11f},
    {u"SI", 46.06f, 14.55f},   {u"SB", -8.55f, 159.95f},   {u"SO", 2.03f, 45.41f},     {u"ZA", -24.26f, 28.20f},
    {u"GS", -53.50f, -37.00f}, {u"ES", 40.41f, -2.25f},    {u"LK", 7.00f, 81.00f},     {u"SH", -14.05f, -4.30f},
    {u"PM", 46.83f, -55.66f},  {u"SD", 15.51f, 32.58f},    {u"SR", 5.83f, -54.83f},    {u"SJ", 78.00f, 20.00f},
    {u"SZ", -25.70f, 31.10f},  {u"SE", 59.33f, 18.05f},    {u"CH", 46.95f, 7.46f},     {u"SY", 33.50f, 36.30f},
    {u"TW", 23.50f, 121.00f},  {u"TJ", 38.55f, 68.80f},    {u"TZ", -5.86f, 35.75f},    {u"TH", 13.75f, 100.58f},
    {u"TG", 6.15f, 1.33f},     {u"TK", -9.00f, -172.00f},  {u"TO", -20.83f, -174.00f}, {u"TT", 11.00f, -61.00f},
    {u"TN", 36.83f, 10.18f},   {u"TR", 39.95f, 32.90f},    {u"TM", 38.00f, 57.83f},    {u"TC", 21.75f, -70.41f},
    {u"TV", -7.48f, 179.21f},  {u"UG", 0.33f, 32.50f},     {u"UA", 50.50f, 30.46f},    {u"AE", 24.46f, 54.36f},
    {u"GB", 51.60f, 0.08f},    {u"US", 40.51f, -76.96f},   {u"UM", 18.35f, -63.06f},   {u"UY", -33.16f, -55.81f},
    {u"UZ", 41.33f, 69.16f},   {u"VU", -16.25f, 168.30f},  {u"VE", 10.50f, -65.08f},   {u"VN", 21.08f, 105.91f},
    {u"VG", 18.50f, -63.50f},  {u"VI", 18.33f, -63.16f},   {u"WF", -12.70f, -175.80f}, {u"EH", 24.50f, -13.00f},
    {u"YE", 15.00f, 48.00f},   {u"RS", 44.83f, 20.61f},    {u"ME", 42.27f, 19.28f},    {u"ZM", -14.53f, 28.26f},
    {u"ZW", -16.28f, 31.03f},
}};

std::array<std::int32_t, COUNTRY_COUNT> countrySortOrder{};

// The sort moves indices and leaves countryTable itself untouched. It makes 28,680 comparisons
// (239 + 238 + ... + 1) on each call.
void rebuildCountrySortOrder() {
  // Starting from the identity makes a repeated call give the same order, and gives the swaps 241
  // different indices to work on; with the initial zeros every code would read "--" and nothing
  // would move.
  for (std::int32_t i = 0; i < COUNTRY_COUNT; ++i) countrySortOrder[i] = i;
  // Looks up through countrySortOrder, so it sees the swaps already made. The string_view makes <
  // compare the letters; bare pointers would compare addresses.
  const auto code = [](std::int32_t position) {
    return std::u16string_view(countryTable[countrySortOrder[position]].code);
  };
  // Position 240 is left alone: once 1..239 hold the smallest codes in order, it holds the largest.
  for (std::int32_t p = 1; p < COUNTRY_COUNT - 1; ++p) {
    // In the first pass "AF" stands at position 1 and "AD" at 5, so they change places; the second
    // pass then finds "AE" for position 2 and the third "AF" for position 3.
    std::int32_t smallest = p;
    for (std::int32_t q = p + 1; q < COUNTRY_COUNT; ++q)
      if (code(q) < code(smallest)) smallest = q;
    // When p already holds the smallest code this swaps it with itself, which changes nothing.
    // Otherwise the displaced index stays in the unsorted part and is looked at again by later
    // passes.
    std::swap(countrySortOrder[p], countrySortOrder[smallest]);
  }
}

const Country& countryAtPosition(std::int32_t position) {
  // Checked before the array access, which has no bounds check of its own; -1 and 241 both give
  // "--".
  if (position < 0 || position >= COUNTRY_COUNT) return countryTable[0];
  return countryTable[countrySortOrder[position]];
}

// Takes a table index, not a selector position: for position 1 ("AD") the caller passes 5, the
// value of countrySortOrder[1]. The index is not checked.
std::int32_t countryNameKey(std::int32_t index) { return COUNTRYNONE + index; }

Vector3f countryToLocation(const Country& country) {
  // Dividing by 90 first gives a share of a quarter turn: 45 degrees north is 0.5 times pi/2,
  // about 0.785, and south comes out negative.
  const float latitude = country.latitude / 90.0f * (PI / 2.0f);
  // Here a half turn is the unit: 90 degrees east is 0.5 times pi, about 1.571.
  const float longitude = country.longitude / 180.0f * PI;
  // Longitude goes first here, while Country lists latitude first; swapped arguments would still
  // compile.
  return longLatToDirection(longitude, latitude);
}
