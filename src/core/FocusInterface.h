#pragma once
// What engine objects get of the pointer-focus manager, which sends them their focus events and
// is named in every event record: the focus, and moving it. The runtime's FocusManager
// implements it.

class XafBase;

class FocusInterface {
 public:
  virtual ~FocusInterface() = default;

  // Moves the focus: focus lost to the old focus, focus gained to the new one (null: no focus).
  virtual void setFocus(XafBase* object) = 0;
  // The object the last press chose; null for none.
  virtual XafBase* getFocus() const = 0;
};
