#pragma once
// The keys the network roles read, taken from the input service: its modifier combination and a
// key's state at this poll and the one before.

#include "net/NetInput.h"

class XafInput;

class XafNetInput final : public NetInput {
 public:
  explicit XafNetInput(const XafInput& input) : input(input) {}

  int getModifierState() const override;
  bool isKeyDown(int keyCode) const override;
  bool wasKeyDown(int keyCode) const override;

 private:
  const XafInput& input;
};
