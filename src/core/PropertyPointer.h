#pragma once
// A property over a pointer to an engine object. It travels as the object's UID, as a resource
// name with PROPERTY_RESOURCE, or raw with PROPERTY_RAW_POINTER in packets with filter flag 2.
// Every change of the pointer goes through setPointer. PropertyPointerTo<T> binds a T* member.

#include "core/Property.h"

class PropertyPointer : public Property {
  XAF_DECLARE_CLASS(PropertyPointer)

 public:
  PropertyPointer(std::u16string_view name, std::int32_t flags, const RuntimeClass* expectedClass)
      : Property(name, flags), expectedClass(expectedClass) {}

  void serialize(Packet& packet) override;
  // The object's resource name; without one "NULL" for null and the address in hexadecimal.
  UString toString() override;
  // A resource name sets the pointer to that resource, a hexadecimal 0 to null; any other text
  // leaves it as it is.
  void fromString(std::u16string_view text) override;
  // "name:NULL", or the name, the object's class name and its UID.
  UString describe() override;

  // Stores an object into the member; an object of the wrong type leaves the member as it is.
  virtual void setPointer(XafBase* object) = 0;
  virtual XafBase* getPointer() const = 0;

  // The class the member is meant to point at.
  const RuntimeClass* expectedClass;
};

template <typename T>
class PropertyPointerTo : public PropertyPointer {
 public:
  PropertyPointerTo(std::u16string_view name, std::int32_t flags, T** member,
                    const RuntimeClass* expectedClass = &T::staticClass())
      : PropertyPointer(name, flags, expectedClass), member(member) {}

  void setPointer(XafBase* object) override {
    if (!object) {
      *member = nullptr;
    } else if (T* typed = dynamic_cast<T*>(object)) {
      *member = typed;
    }
  }
  XafBase* getPointer() const override { return *member; }

  T** member;
};
