#pragma once
// The remote calls of the weapons that keep their shots alive: the chain weapons' start and stop of
// held fire, and the laser's, the lightning gun's and the plasma gun's copies of the weapon's fire
// and power-level calls. Every one runs its body on the server and on every client and is never
// sent by a client. The copies keep their places in the class array, which numbers every class on
// the wire; nothing sends them, since the weapon's senders always use the base classes.

#include "core/RuntimeClass.h"
#include "net/RPC.h"
#include "player/WeaponCalls.h"

class WeaponChain;

// No arguments: the chain shots become active (the start) or inactive (the stop).
class WeaponChainCall : public RPC {
 public:
  explicit WeaponChainCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  WeaponChain& weapon() const;
};

class WeaponChainFireStartRpc : public WeaponChainCall {
  XAF_DECLARE_CLASS(WeaponChainFireStartRpc)

 public:
  explicit WeaponChainFireStartRpc(XafBase* target = nullptr) : WeaponChainCall(target) {}
  void execute() override;
};

class WeaponChainFireStopRpc : public WeaponChainCall {
  XAF_DECLARE_CLASS(WeaponChainFireStopRpc)

 public:
  explicit WeaponChainFireStopRpc(XafBase* target = nullptr) : WeaponChainCall(target) {}
  void execute() override;
};

class WeaponLaserFireRpc : public WeaponFireRpc {
  XAF_DECLARE_CLASS(WeaponLaserFireRpc)

 public:
  using WeaponFireRpc::WeaponFireRpc;
};

class WeaponLaserSetPowerLevelRpc : public WeaponSetPowerLevelRpc {
  XAF_DECLARE_CLASS(WeaponLaserSetPowerLevelRpc)

 public:
  using WeaponSetPowerLevelRpc::WeaponSetPowerLevelRpc;
};

class WeaponLightningSetPowerLevelRpc : public WeaponSetPowerLevelRpc {
  XAF_DECLARE_CLASS(WeaponLightningSetPowerLevelRpc)

 public:
  using WeaponSetPowerLevelRpc::WeaponSetPowerLevelRpc;
};

class WeaponPlasmaSetPowerLevelRpc : public WeaponSetPowerLevelRpc {
  XAF_DECLARE_CLASS(WeaponPlasmaSetPowerLevelRpc)

 public:
  using WeaponSetPowerLevelRpc::WeaponSetPowerLevelRpc;
};
