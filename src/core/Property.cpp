/*
 * Holds what the property kinds share: the filtered walk over child properties, the name:value
 * description and the number formats for text. The walk casts each child to Property unchecked, so
 * only properties may be added as children.
 */
#include "core/Property.h"

#include "core/ChildIterator.h"
#include "core/Packet.h"
#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(Property, XafBase)

void Property::netSerialize(Packet& packet) {
  // The packet's filter flags 1 and 2 leave out the children carrying the same property flags.
  const std::int32_t skipped = static_cast<std::int32_t>(packet.getFlags() & (PACKET_FILTER_1 | PACKET_FILTER_2));
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    auto* child = static_cast<Property*>(it.current);
    if (!(child->flags & skipped)) child->netSerialize(packet);
  }
}

UString Property::describe() { return formatString(u"%s:%s", name, toString()); }

UString Property::formatTrimmed(double value) {
  UString text = formatString(u"%.9lf", value);
  // Infinity and NaN print without a point and are returned as they are.
  if (text.find(u'.') == UString::npos) return text;
  while (text.back() == u'0') text.pop_back();
  // 2.000000000 is trimmed to "2." and gets one zero back, while 1.500000000 ends as 1.5.
  if (text.back() == u'.') text.push_back(u'0');
  return text;
}

UString Property::formatHexWord(std::uint32_t value) { return formatString(u"%08x", value); }

bool Property::parseHexWord(std::u16string_view text, std::uint32_t& value) {
  // Parsing into a local keeps the caller's value intact on failure: "ff" stores 255, "zz" changes
  // nothing.
  unsigned parsed = 0;
  if (scanString(text, u"%x", &parsed) != 1) return false;
  value = parsed;
  return true;
}
