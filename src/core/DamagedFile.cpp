/*
 * Keeps later saves from writing over a user file that did not load, by renaming it or by telling
 * the caller not to save.
 */
#include "core/DamagedFile.h"

#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"

namespace {

// How many "<file>.damaged" names are tried before a damaged file is left where it is.
constexpr int MAX_DAMAGED_COPIES = 100;

}  // namespace

bool setDamagedFileAside(const UString& path, std::u16string_view description, std::u16string_view contents) {
  // The first free name wins: the first copy is "<path>.damaged", the next "<path>.damaged.2".
  for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy) {
    const UString aside = copy == 1 ? path + u".damaged" : path + formatString(u".damaged.%d", copy);
    if (pathExists(aside)) continue;
    if (renameFile(path, aside)) {
      XAF_LOG(formatString(u"WARNING: The %s %s is damaged or of another version and was not loaded; it is kept as %s.",
                           UString(description), path, aside));
      return true;
    }
    // A refused rename ends the search at once; only names already taken lead to another try.
    break;
  }
  XAF_LOG(
      formatString(u"WARNING: The %s %s is damaged or of another version and was not loaded; it could not be "
                   u"set aside, so this run does not save the %s over it.",
                   UString(description), path, UString(contents)));
  return false;
}

bool reportUnreadableFile(const UString& path, std::u16string_view description, std::u16string_view contents) {
  // A path with nothing at it, or one that fileExists accepts, is not this case and gives false
  // without a warning.
  if (!pathExists(path) || fileExists(path)) return false;
  XAF_LOG(
      formatString(u"WARNING: The %s %s cannot be read; it is left as it is, and this run does not save the %s "
                   u"over it.",
                   UString(description), path, UString(contents)));
  return true;
}
