#pragma once
// A named, flagged view of one member variable of an object. An object lists its members as a tree
// of properties (its addPropertiesTo); each property serialises its member through a packet,
// prints it as text, parses it from text and describes itself as "name:value". Child properties
// are the property's children. A property never owns the member it views.

#include <cstdint>
#include <string_view>

#include "core/UString.h"
#include "core/XafBase.h"

// Property flags.
enum PropertyFlags : std::int32_t {
  // Never serialised by a container; skipped by a packet with filter flag 1.
  PROPERTY_SKIP_FILTER1 = 0x1,
  // Never serialised by a container; skipped by a packet with filter flag 2.
  PROPERTY_SKIP_FILTER2 = 0x2,
  // A floating-point value travels as a 16-bit float.
  PROPERTY_FLOAT16 = 0x4,
  // A pointer travels as the name of a registered resource.
  PROPERTY_RESOURCE = 0x20,
  // An integer travels as an unsigned variable-length integer.
  PROPERTY_UNSIGNED = 0x40,
  // A pointer travels as its raw 32-bit value in packets with filter flag 2.
  PROPERTY_RAW_POINTER = 0x100,
  // Skipped when the packet is read.
  PROPERTY_WRITE_ONLY = 0x200,
  // Skipped when the packet is written.
  PROPERTY_READ_ONLY = 0x400,
};

class Property : public XafBase {
  XAF_DECLARE_CLASS(Property)

 public:
  Property(std::u16string_view name, std::int32_t flags) : flags(flags), name(name) {}

  // Walks the child properties, leaving out those the packet's filter flags exclude; serialises
  // nothing itself.
  void netSerialize(Packet& packet) override;

  // The member through the packet; nothing here.
  virtual void serialize(Packet& /*packet*/) {}
  // The value as text; empty here.
  virtual UString toString() { return UString(); }
  // Sets the value from text; nothing here.
  virtual void fromString(std::u16string_view /*text*/) {}
  // "name:value".
  virtual UString describe();

  std::int32_t flags;
  UString name;

 protected:
  // "%.9lf" without trailing zeros, keeping one digit after the point: 1.5, 2.0, 0.100000001.
  static UString formatTrimmed(double value);
  // A 32-bit word as "%08x".
  static UString formatHexWord(std::uint32_t value);
  // Parses text with "%x" into value; false (value untouched) when nothing is parsed.
  static bool parseHexWord(std::u16string_view text, std::uint32_t& value);
};
