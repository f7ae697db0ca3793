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
