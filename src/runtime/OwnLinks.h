#pragma once
// The web addresses the program hands to the browser before it ends: the maker's website, the
// on-line help and the world-wide tables. Menu link items take their addresses from here, and hand
// on only these (and the documentation's).

#include <string_view>

#include "core/UString.h"

inline constexpr char16_t OWN_WEBSITE_URL[] = u"https://www.tollervane.example/";
inline constexpr char16_t OWN_HELP_URL[] = u"https://www.tollervane.example/qx7/help/";
inline constexpr char16_t OWN_TABLES_URL[] = u"https://www.tollervane.example/qx7/tables/";

// The address of the documentation file "readme.htm" in the executable's folder.
UString readmeLink();

// True for the documentation's address, for one of the addresses above, or a page below one of them written only in the
// characters of a plain address (letters, digits and - . _ ~ / ? = & % + #): nothing that could be read as an option, a
// second argument or another scheme. Pages below the web service's base (the engine's "webService" setting,
// XafNetwork::getWebServiceBase) count too; an empty base adds nothing.
bool isOwnLink(std::u16string_view url, std::u16string_view webServiceBase = {});

// True when the address's host is the reserved ".example" domain, which no browser reaches: the
// program's addresses name it until the real host is chosen, and a link to such a page opens the
// documentation instead.
bool isPlaceholderLink(std::u16string_view url);
