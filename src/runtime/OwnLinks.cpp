#include "runtime/OwnLinks.h"

#include "core/PlatformUtils.h"

namespace {

bool isPlainAddressCharacter(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"-._~/?=&%+#").find(c) != std::u16string_view::npos;
}

}  // namespace

UString readmeLink() { return u"file://" + getExecutableFolder() + u"readme.htm"; }

bool isOwnLink(std::u16string_view url, std::u16string_view webServiceBase) {
  // The documentation beside the program, never one in the current directory.
  if (url == std::u16string_view(readmeLink())) return true;
  // Below the web service means below its folder: "http://host:1/x" must not admit
  // "http://host:10/" nor "http://host:1/xy".
  const UString serviceFolder = webServiceBase.empty() ? UString() : UString(webServiceBase) + u"/";
  for (std::u16string_view own : {std::u16string_view(OWN_WEBSITE_URL), std::u16string_view(OWN_HELP_URL),
                                  std::u16string_view(OWN_TABLES_URL), std::u16string_view(serviceFolder)}) {
    if (own.empty() || !url.starts_with(own)) continue;
    std::u16string_view rest = url.substr(own.size());
    bool plain = true;
    for (char16_t c : rest) plain = plain && isPlainAddressCharacter(c);
    // "/.." could climb out of the folder the address names.
    if (plain && rest.find(u"..") == std::u16string_view::npos) return true;
  }
  return false;
}

bool isPlaceholderLink(std::u16string_view url) {
  const std::size_t scheme = url.find(u"://");
  if (scheme == std::u16string_view::npos) return false;
  std::u16string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of(u"/:?#"));
  // A trailing dot names the same host.
  if (host.ends_with(u'.')) host.remove_suffix(1);
  std::u16string lower(host);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower == u"example" || lower.ends_with(u".example");
}
