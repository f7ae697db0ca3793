/*
 * Turns the command-line words into a MasterServerOptions, starting from the defaults and
 * overwriting one field per option, so a repeated option keeps its last value. parse walks the
 * arguments once, takes the word after an option as its value and hands it to number and endpoint,
 * which give nothing for text they cannot accept whole. The first fault ends the walk with a
 * message and no options.
 */
#include "master/MasterServerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/TextUtils.h"

namespace {

// The whole text as a finite number.
std::optional<double> number(const std::string& value) {
  if (value.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double result = std::strtod(value.c_str(), &end);
  // Stopping short of the terminator refuses "30s", errno refuses "1e999", and isfinite is needed
  // because strtod also reads "inf" and "nan".
  if (errno != 0 || *end != '\0' || !std::isfinite(result)) return std::nullopt;
  return result;
}

// "A.B.C.D:PORT" or "localhost:PORT", without a name lookup.
std::optional<NetAddress> endpoint(const std::string& value) {
  const std::size_t colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const std::string host = value.substr(0, colon);
  const std::string port = value.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // At most five digits get here, so strtol cannot overflow; 99999 still passes and falls to the
  // range check.
  const long portNumber = std::strtol(port.c_str(), nullptr, 10);
  if (portNumber > 65535) return std::nullopt;
  if (host != "localhost") {
    unsigned parts[4];
    char tail = 0;
    // The %c matches only when something follows the fourth part, which makes the count 5:
    // "1.2.3.4567" reads 456, then '7'. The character check refuses the blanks and signs that %u
    // would accept.
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4 ||
        host.find_first_not_of("0123456789.") != std::string::npos)
      return std::nullopt;
    for (unsigned part : parts)
      if (part > 255) return std::nullopt;
  }
  return NetAddress::resolve(static_cast<std::uint16_t>(portNumber), fromUtf8(host));
}

}  // namespace

std::optional<MasterServerOptions> MasterServerOptions::parse(const std::vector<std::string>& arguments,
                                                              std::string& error) {
  MasterServerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help" || name == "-h") {
      // Help does not end the walk, so a faulty argument after it still makes parse fail.
      options.bHelp = true;
      continue;
    }
    const bool bKnown = name == "--listen" || name == "--interval" || name == "--min-version" || name == "--max-games";
    if (!bKnown) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    const std::optional<double> n = number(value);
    if (name == "--listen") {
      const std::optional<NetAddress> address = endpoint(value);
      if (!address) {
        error = "--listen wants ADDR:PORT with a dotted IPv4 address, not " + value;
        return std::nullopt;
      }
      options.listen = *address;
    } else if (name == "--interval") {
      // The game waits this long between heartbeats; a game waiting for a match sees its partner
      // only on one, so a day is a generous ceiling.
      if (!n || *n < 1.0 || *n > 86400.0) {
        error = "--interval wants seconds from 1 to 86400, not " + value;
        return std::nullopt;
      }
      options.settings.interval = *n;
    } else if (name == "--min-version") {
      if (!n || *n < 0.0) {
        error = "--min-version wants a version number, not " + value;
        return std::nullopt;
      }
      options.settings.minVersion = *n;
    } else {
      // Only --max-games is left here, since bKnown lets four names in; a fifth needs its own
      // branch above.
      if (!n || *n < 1.0 || *n > 1000000.0 || *n != std::floor(*n)) {
        error = "--max-games wants a whole number from 1 to 1000000, not " + value;
        return std::nullopt;
      }
      options.settings.maxGames = static_cast<std::int32_t>(*n);
    }
  }
  return options;
}
