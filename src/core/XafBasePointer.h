#pragma once
// An engine object holding one plain (not watched) pointer to another, created by name.

#include "core/XafBase.h"

class XafBasePointer : public XafBase {
  XAF_DECLARE_CLASS(XafBasePointer)

 public:
  XafBasePointer() = default;

  // The base fields, then pObject as an object pointer.
  void serializeFields(Packet& packet) override;
  // The engine object's properties, then "pObject".
  void addPropertiesTo(PropertyContainer* container) override;

  XafBase* pObject = nullptr;
};
